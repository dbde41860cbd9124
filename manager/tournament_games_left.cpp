/*
 * Reads a saved tournament as a run plays it, and words for the user why a tournament cannot be
 * played. read_tournament_to_play loads, checks the suite, then scores a leftover game, in that
 * order. The reason functions build sentences around the quoted event or name.
 */
#include "manager/tournament_games_left.h"

#include "manager/tournament_record.h"
#include "tournament/tournament_load_error.h"
#include "tournament/tournament_opening.h"
#include "tournament/tournament_results_file.h"

#include <stdexcept>

void read_tournament_to_play(Tournament& tournament, const std::string& name)
{
    load_tournament_from_its_file(tournament, name);
    // If the load or this check throws, no leftover game is scored.
    check_tournament_suite(tournament);
    TournamentRecord::score_game_appended(tournament);
}

std::string no_game_left_reason(const Tournament& tournament)
{
    // An unfinished tournament gets the empty reason, which means a game is left.
    if (!tournament.is_finished()) {
        return "";
    }
    const std::string event = '"' + tournament.get_event() + '"';
    // A finished tournament with no games at all is told apart from one whose games were all
    // played.
    if (tournament.get_games().empty()) {
        return event + " has no games. Make or load another tournament.";
    }
    return "Every game of " + event + " has been played. Make or load another tournament.";
}

std::string no_game_left_heading() { return "The tournament has no game left to play."; }

std::string no_tournament_reason() { return "Make a tournament with Tournament > New / Edit / Reset, or load one."; }

std::string no_tournament_heading() { return "No tournament loaded"; }

std::string unreadable_tournament_reason(const std::string& name, const std::exception& error)
{
    return "The tournament \"" + name + "\" cannot be read: " + load_fault_reason(error) +
           ".";
}

std::string refused_tournament_reason(const std::string& given, const std::exception& error)
{
    // An invalid_argument carries the reader's own message and is shown as it is; any other error
    // is reworded through unreadable_tournament_reason.
    if (dynamic_cast<const std::invalid_argument*>(&error)) {
        return error.what();
    }
    return unreadable_tournament_reason(given, error);
}

std::string not_started_heading() { return "Tournament not started"; }
