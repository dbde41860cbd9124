#include "tournament/tournament_results_file.h"

#include "tournament/tournament_load_error.h"

void load_tournament_from_its_file(Tournament& tournament, const std::string& name)
{
    tournament.load(name);
    const std::string own = Tournament::trimmed_name(name);
    const std::string event = tournament.get_event();
    if (event == own) {
        return;
    }
    std::string reason = "its event line names another tournament, \"" + event + "\", whose file is \"" + event +
                         ".trn\": played, its results would be saved over that file. To play it";
    if (Tournament::is_valid_event_name(own)) {
        reason += " as \"" + own + "\", change its event line to \"event " + own + "\"; to play it";
    }
    reason += " as \"" + event + "\", rename it to \"" + event + ".trn\"";
    throw TournamentLoadError(reason);
}
