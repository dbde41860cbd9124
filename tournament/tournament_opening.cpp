#include "tournament/tournament_opening.h"

#include "game/suite_entry_error.h"
#include "tournament/plain_file.h"
#include "tournament/tournament_load_error.h"
#include "tournament/tournament_results_file.h"

#include <algorithm>

#include <sys/stat.h>

namespace {

// Why the suite's file could not be opened, as the end of a sentence.
std::string unopened_fault(const PlainFile& file) { return "cannot be opened (" + file.fault() + ")"; }

// Whether path leads to the file that was opened (a link, or a hard link,
// to it included).
bool is_same_file(const PlainFile& file, const std::string& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && status.st_dev == file.status().st_dev &&
           status.st_ino == file.status().st_ino;
}

// Sets up the game's entry of the suite, as set_up_tournament_opening
// chooses it; false when the suite's file no longer holds it.
bool set_up_entry(GuiBook& suite, ChessPosition& position, const TournamentGame& game, const Tournament& tournament)
{
    const int count = suite.count();
    auto cycled = [count](int n) { return (n - 1) % count + 1; };
    if (game.get_opening() > 0) {
        // The schedule's own opening: with both colours, the two games of a
        // colour-reversed pair share it in every kind of schedule.
        return suite.setup(position, cycled(game.get_opening()));
    }
    const int n = std::max(1, game.get_number());
    const bool random = tournament.get_randomorder();
    const bool both_colours = tournament.get_bothcolors();
    if (random && (!both_colours || n % 2 == 1)) {
        return suite.setup_random(position);
    }
    if (random) {
        return suite.setup_again(position);
    }
    if (!both_colours) {
        return suite.setup(position, cycled(n));
    }
    if (n == 1) {
        return suite.setup_first(position);
    }
    return suite.setup(position, cycled(n % 2 == 1 ? (n + 1) / 2 : n / 2));
}

}

OpeningFault set_up_tournament_opening(GuiBook& suite, ChessPosition& position, const TournamentGame& game,
                                       const Tournament& tournament)
{
    position.set_start_position();
    if (suite.count() <= 0) {
        return {};
    }
    const std::string put_back = "Put the suite back as it was";
    // Looked at as a PlainFile, and read through what was looked at, so that
    // a named pipe put in the suite's place is never opened by the reading.
    PlainFile file(suite.get_filename(), PlainFile::Use::read);
    if (!file.is_open()) {
        return {unopened_fault(file), put_back};
    }
    suite.read_next_from(file.release());
    try {
        if (!set_up_entry(suite, position, game, tournament)) {
            position.set_start_position();
            return {"holds fewer openings than when the run began", put_back};
        }
    } catch (const SuiteEntryError& error) {
        position.set_start_position();
        return {std::string("cannot give it its opening: its ") + error.what(), "Mend that entry of the suite"};
    }
    return {};
}

std::string unopened_game_text(int game_number, const std::string& suite, const OpeningFault& fault)
{
    return "Game " + std::to_string(game_number) + " was not played: its opening suite \"" + suite + "\" " +
           fault.why + ". " + fault.advice + "; the game is played when the tournament is resumed.";
}

void check_tournament_suite(const Tournament& tournament)
{
    const std::string path = tournament.get_openingbook();
    if (path.empty()) {
        return;
    }
    std::string fault;
    if (!GuiBook::is_suite_name(path)) {
        fault = "is neither a \".pgn\" nor an \".epd\" file";
    } else if (const PlainFile file(path, PlainFile::Use::read); !file.is_open()) {
        fault = unopened_fault(file);
    } else if (is_same_file(file, tournament.pgn_file())) {
        throw TournamentLoadError("its opening suite \"" + path + "\" is \"" + tournament.pgn_file() +
                                  "\", the file its games are appended to, and a suite is never written into: "
                                  "choose another suite, or copy this one under another name and choose the copy");
    } else if (tournament.get_nbr_openings() == 0) {
        fault = "holds no opening";
    } else {
        return;
    }
    throw TournamentLoadError("its opening suite \"" + path + "\" " + fault +
                              ", and its games are played from the suite's openings only");
}

void load_tournament_suite(const Tournament& tournament, std::optional<GuiBook>& suite)
{
    suite.emplace();
    // One that cannot be opened is told when the tournament is to be played
    // (check_tournament_suite); a named pipe in its place is never waited on.
    const std::string path = tournament.get_openingbook();
    if (PlainFile file(path, PlainFile::Use::read); !path.empty() && file.is_open()) {
        suite->load(file.release(), path);
    }
}

void load_tournament_with_suite(Tournament& tournament, std::optional<GuiBook>& suite, const std::string& name)
{
    try {
        load_tournament_from_its_file(tournament, name);
        load_tournament_suite(tournament, suite);
    } catch (...) {
        tournament.reset();
        tournament.set_event("");
        throw;
    }
}
