#include "manager/tournament_claim.h"

#include "manager/tournament_games_left.h"
#include "manager/tournament_record.h"

namespace {

// The event's name in double quotes; built by appending, as GCC 12 warns
// wrongly about a string inserted in front of a temporary one at -O3.
std::string quoted(const std::string& event)
{
    std::string text = "\"";
    text += event;
    text += '"';
    return text;
}

}

std::string claim_tournament_to_play(Tournament& tournament, const std::string& name, TournamentLock& lock)
{
    read_tournament_to_play(tournament, name);
    switch (lock.claim(tournament.save_path())) {
    case TournamentLock::Claim::held:
        // Read again under the lock: what is played is what the file holds
        // now, as no other program changes it while the lock is held.
        read_tournament_to_play(tournament, name);
        // The games go to the event's PGN file: what cannot take them is
        // told before a game is played, not after the first one. With no
        // game left, nothing goes there.
        if (tournament.is_finished()) {
            return "";
        }
        if (const std::string unfit = TournamentRecord::unfit_pgn_file(tournament); !unfit.empty()) {
            return quoted(tournament.pgn_file()) + ", where the games of " + quoted(tournament.get_event()) +
                   " go, cannot take them: " + unfit + ". Nothing was played.";
        }
        return "";
    case TournamentLock::Claim::held_elsewhere:
        return played_elsewhere_reason(tournament);
    case TournamentLock::Claim::failed:
        break;
    }
    return unlockable_reason(tournament.get_event(), lock, "Nothing was played.");
}

std::string played_elsewhere_reason(const Tournament& tournament)
{
    return played_elsewhere_refusal(tournament.get_event(),
                                    "Nothing was played; start it again once that program has stopped.");
}

std::string played_elsewhere_refusal(const std::string& event, const std::string& outcome)
{
    return quoted(event) + " is being played by another program. " + outcome;
}

std::string unlockable_reason(const std::string& event, const TournamentLock& lock, const std::string& outcome)
{
    return quoted(event) + " cannot be locked against other programs: " + lock.fault() + ". " + outcome;
}
