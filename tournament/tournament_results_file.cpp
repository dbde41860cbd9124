#include "tournament/tournament_results_file.h"

#include "tournament/tournament_load_error.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include <glib.h>

namespace {

// What stands in the way of renaming the file of tournament to the file of
// its event: "" when nothing does. A file of that name is another
// tournament's (or the same one's, further on): renamed over, its results
// would be lost. A PGN file of the event longer than this file recorded holds
// games played after its save, which would be played and recorded again.
std::string rename_obstacle(const Tournament& tournament)
{
    const std::string event = tournament.get_event();
    const std::string file = "\"" + event + ".trn\"";
    std::error_code missing;
    if (std::filesystem::exists(std::filesystem::symlink_status(tournament.save_path(), missing))) {
        Tournament there;
        try {
            there.load(event);
        } catch (const std::exception&) {
            return file + " is there already, and cannot be read; renamed to it, this file would replace it";
        }
        const std::vector<TournamentGame> games = there.get_games();
        const auto played = std::count_if(games.begin(), games.end(), [](const TournamentGame& game) {
            return !game.is_unplayed();
        });
        return file + " is there already, with " + std::to_string(played) + " of " + std::to_string(games.size()) +
               " games played; renamed to it, this file would replace those results";
    }
    const std::uintmax_t pgn_size = std::filesystem::file_size(tournament.pgn_file(), missing);
    if (!missing && pgn_size > tournament.get_pgn_size().value_or(0)) {
        const std::string pgn_file = tournament.pgn_file();
        return "\"" + pgn_file + "\" holds games that this file does not count: played as \"" + event +
               "\", it would record them again";
    }
    return "";
}

// Whether two different names are the same text in different Unicode forms
// (a letter and its accent as one character or as two): they look alike.
bool same_text_in_other_form(const std::string& one, const std::string& other)
{
    const auto composed = [](const std::string& text) {
        gchar* normal = g_utf8_normalize(text.c_str(), static_cast<gssize>(text.size()), G_NORMALIZE_NFC);
        std::string result = normal ? normal : "";
        g_free(normal);
        return result;
    };
    const std::string first = composed(one);
    return !first.empty() && first == composed(other);
}

}

void load_tournament_from_its_file(Tournament& tournament, const std::string& name)
{
    tournament.load(name);
    const std::string own = tournament.saved_name(name);
    const std::string event = tournament.get_event();
    if (event == own) {
        return;
    }
    std::string reason = "its event line names another tournament, \"" + event + "\", whose file is \"" + event +
                         ".trn\": played, its results would be saved over that file. ";
    if (same_text_in_other_form(own, event)) {
        reason += "The two names look the same but are spelled in different Unicode forms (a letter and its accent "
                  "as one character in one, as two in the other). ";
    }
    reason += "To play it";
    if (Tournament::is_valid_event_name(own)) {
        reason += " as \"" + own + "\", change its event line to \"event " + own + "\"";
    }
    if (const std::string obstacle = rename_obstacle(tournament); !obstacle.empty()) {
        if (!Tournament::is_valid_event_name(own)) {
            reason += ", give it a name of its own and change its event line to that name";
        }
        reason += ". " + obstacle;
    } else {
        reason += (Tournament::is_valid_event_name(own) ? "; to play it" : "") + std::string(" as \"") + event +
                  "\", rename it to \"" + event + ".trn\"";
    }
    throw TournamentLoadError(reason);
}
