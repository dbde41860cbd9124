#include "tournament/tournament_opening.h"

#include "tournament/plain_file.h"
#include "tournament/tournament_load_error.h"
#include "tournament/tournament_results_file.h"

#include <algorithm>

void set_up_tournament_opening(GuiBook& suite, ChessPosition& position, const TournamentGame& game,
                               const Tournament& tournament)
{
    const int count = suite.count();
    if (count <= 0) {
        return;
    }
    auto cycled = [count](int n) { return (n - 1) % count + 1; };
    if (game.get_opening() > 0) {
        // The schedule's own opening: with both colours, the two games of a
        // colour-reversed pair share it in every kind of schedule.
        suite.setup(position, cycled(game.get_opening()));
        return;
    }
    const int n = std::max(1, game.get_number());
    const bool random = tournament.get_randomorder();
    const bool both_colours = tournament.get_bothcolors();
    if (random && (!both_colours || n % 2 == 1)) {
        suite.setup_random(position);
    } else if (random) {
        suite.setup_again(position);
    } else if (!both_colours) {
        suite.setup(position, cycled(n));
    } else if (n == 1) {
        suite.setup_first(position);
    } else {
        suite.setup(position, cycled(n % 2 == 1 ? (n + 1) / 2 : n / 2));
    }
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
        fault = "cannot be opened (" + file.fault() + ")";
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
    if (!path.empty() && PlainFile(path, PlainFile::Use::read).is_open()) {
        suite->load(path);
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
