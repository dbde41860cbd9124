// The tournament runner with the fake engine: the record and the analysis
// comments of each game, the engines kept or replaced between games, games
// ended by engine faults, files that cannot be read or written, and a run
// resumed after a result that could not be saved.
#include "engines/engio.h"
#include "engines/first_answer_wait.h"
#include "game/chess_game.h"
#include "tests/engines/engine_receiver.h"
#include "tests/manager/console_fixtures.h"
#include "tests/manager/runner_fixture.h"
#include "tests/support/peer_programs.h"
#include "tests/support/permission_bound.h"
#include "tests/support/process_group.h"
#include "tests/support/test_time.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <regex>
#include <sstream>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <thread>

namespace torvane_test {
namespace {

using namespace std::chrono_literals;

// Each move of a recorded game in coordinates, followed by its comment in
// braces when it has one; the manager's move time, "[%time N]" with N a
// whole number of milliseconds, is shown as "[%time]".
Lines moves_with_comments(const std::string& pgn_text)
{
    ChessGame game(pgn_text);
    game.goto_start();
    Lines moves;
    while (!game.forward().empty()) {
        std::string comment = game.get_comment();
        const std::size_t time = comment.find("[%time ");
        if (time != std::string::npos) {
            const std::size_t end = comment.find_first_not_of("0123456789", time + 7);
            if (end != std::string::npos && end > time + 7 && comment[end] == ']')
                comment.erase(time + 6, end - time - 6);
        }
        moves.push_back(game.last_move().to_string() + (comment.empty() ? "" : " {" + comment + "}"));
    }
    return moves;
}

// A fake engine that sends analysis before its first move only, as an
// engine does that plays its later moves from its own book.
std::string analysing_once(const std::string& dir, const std::string& moves)
{
    const std::string path = dir + "/once";
    // The shell reads its input a byte at a time, so each line goes on at once.
    std::ofstream(path) << "#!/bin/sh\nexport TORVANE_FAKE_MOVES=" << quoted(moves) << "\n"
                        << quoted(ConsoleSession::fake_engine()) << " | while IFS= read -r line; do\n"
                           "    case $line in info*) [ -n \"$seen\" ] && continue; seen=1;; esac\n"
                           "    printf '%s\\n' \"$line\"\ndone\n";
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path;
}

// An xboard version 1 engine without edit mode cannot take the set position
// of game 1: it loses that game in words, in its comment and on standard
// error, and the move it found in the position it held is neither judged nor
// played, in that game or the next, which it plays from the standard
// position started afresh (its first move again). So does one that says so
// in other words, as gnuchess does, in game 3. One that ends at its refusal,
// seen by the runner before its driver has read the refusal, loses games 4
// and 5 by that refusal too: it is not kept for game 5, which it would end
// in. So do engines whose refusal leaves a parenthesis open, of edit mode
// (game 6) and of "setboard" (game 7). The words of a refusal that hold
// control bytes and bytes that are no UTF-8 (game 8) reach no terminal raw.
TEST(TournamentRunner, AnEngineThatCannotTakeItsPositionLosesInWords)
{
    RunnerDir dir;
    const auto without_edit = [&dir](const std::string& name, const std::string& mode,
                                     std::map<std::string, std::string> more = {}) {
        more["TORVANE_FAKE_MODE"] = mode;
        return scripted_fake_engine(dir.path(), name, "e2e4 d2d4 g1f3", "fake_engine", more);
    };
    const std::string sorry = "(sorry :-(): ";
    write_engines_cfg(dir.path(),
                      {{"NoEdit", without_edit("noedit", "no_edit"), "xboard_v1"},
                       {"Player", scripted_fake_engine(dir.path(), "player", "d7d5"), "uci"},
                       {"GnuEdit", without_edit("gnuedit", "edit_errors"), "xboard_v1"},
                       {"HoiEdit", without_edit("hoiedit", "edit_ends,burst", {{"TORVANE_FAKE_DELAY_MS", "0"}}),
                        "xboard_v1"},
                       {"SorryEdit", without_edit("sorryedit", "no_edit", {{"TORVANE_FAKE_REFUSAL", "Illegal move " + sorry}}),
                        "xboard_v1"},
                       {"SorryBoard", without_edit("sorryboard", "no_edit", {{"TORVANE_FAKE_REFUSAL", "Error " + sorry},
                                                                            {"TORVANE_FAKE_REFUSED", "setboard"}}),
                        "xboard_v2"},
                       {"Garish", without_edit("garish", "no_edit", {{"TORVANE_FAKE_REFUSAL", "Illegal move (\x1b[31mno\xff): "}}),
                        "xboard_v1"}});
    const std::string suite = dir.path() + "/suite.epd";
    std::ofstream(suite) << "rnbqkbnr/pppp1ppp/8/4p3/8/5N2/PPPPPPPP/RNBQKB1R w KQkq -\n"
                            "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -\n";
    write_tournament(dir.path(), {.event = "Refused", .level = "fixed_depth 1", .suite = suite,
                                  .participants = {"NoEdit", "Player", "GnuEdit", "HoiEdit", "SorryEdit", "SorryBoard",
                                                   "Garish"},
                                  .games = {{"1", 1, 1, 2}, {"2", 2, 1, 2}, {"3", 1, 3, 2}, {"4", 1, 4, 2},
                                            {"5", 1, 4, 2}, {"6", 1, 5, 2}, {"7", 1, 6, 2}, {"8", 1, 7, 2}}});

    const RunnerDir::Run run = dir.run("Refused");
    ASSERT_EQ(run.status, 0) << run.errors;
    // Player has no second move: it loses game 2 by "(none)".
    EXPECT_EQ(run.lines, (Lines{"1\tNoEdit\tPlayer\t0-1", "2\tNoEdit\tPlayer\t1-0", "3\tGnuEdit\tPlayer\t0-1",
                                "4\tHoiEdit\tPlayer\t0-1", "5\tHoiEdit\tPlayer\t0-1", "6\tSorryEdit\tPlayer\t0-1",
                                "7\tSorryBoard\tPlayer\t0-1", "8\tGarish\tPlayer\t0-1"}));
    const std::string position = "rnbqkbnr/pppp1ppp/8/4p3/8/5N2/PPPPPPPP/RNBQKB1R w KQkq - 0 1";
    for (const std::string& told :
         {"NoEdit cannot take the position " + position + " (it answered \"Illegal move: edit\")",
          "GnuEdit cannot take the position " + position +
              " (it answered \"tellusererror command 'edit' not implemented\")",
          "game 4: HoiEdit cannot take the position " + position +
              " (it answered \"Error (command not implemented): edit\")",
          std::string("game 5: HoiEdit cannot take the position"),
          "game 6: SorryEdit cannot take the position " + position + " (it answered \"Illegal move " + sorry + "edit\")",
          "game 7: SorryBoard cannot take the position " + position + " (it answered \"Error " + sorry + "setboard " +
              position + "\")",
          "game 8: Garish cannot take the position " + position + " (it answered \"Illegal move ( [31mno ): edit\")"})
        EXPECT_NE(run.errors.find(told), std::string::npos) << run.errors;
    EXPECT_EQ(run.errors.find_first_of("\x1b\xff"), std::string::npos) << run.errors;
    // No move of the position it held was judged, and no end was a crash.
    EXPECT_EQ(run.errors.find("illegal move"), std::string::npos) << run.errors;
    EXPECT_EQ(run.errors.find("crashed"), std::string::npos) << run.errors;
    const Lines games = pgn_games(dir.path() + "/Refused.pgn");
    ASSERT_EQ(games.size(), 8u);
    EXPECT_NE(games[0].find("{engine cannot take this position: Illegal move: edit} 0-1"), std::string::npos)
        << games[0];
    std::string third_game = games[2];
    std::replace(third_game.begin(), third_game.end(), '\n', ' ');
    EXPECT_NE(third_game.find("{engine cannot take this position: tellusererror command 'edit' not implemented} 0-1"),
              std::string::npos)
        << games[2];
    for (const std::string& game : {games[3], games[4]})
        EXPECT_NE(game.find("{engine cannot take this position: Error (command not implemented): edit} 0-1"),
                  std::string::npos)
            << game;
    EXPECT_NE(games[5].find("{engine cannot take this position: Illegal move " + sorry + "edit} 0-1"),
              std::string::npos)
        << games[5];
    std::string seventh_game = games[6];
    std::replace(seventh_game.begin(), seventh_game.end(), '\n', ' ');
    EXPECT_NE(seventh_game.find("{engine cannot take this position: Error " + sorry + "setboard " + position + "} 0-1"),
              std::string::npos)
        << games[6];
    Lines played;
    for (const std::string& move : moves_with_comments(games[1]))
        played.push_back(move.substr(0, move.find(' ')));
    EXPECT_EQ(played, (Lines{"e2e4", "d7d5", "d2d4"}));
}

// From a Chess960 start, an engine that cannot be told of Chess960 (a UCI
// engine without the option, an xboard engine) is named on standard error
// before its first such game of the run, and once only; one with the option
// is not named, nor is any engine before a game from the standard start.
TEST(TournamentRunner, EnginesThatCannotBeToldOfChess960AreNamedBeforeTheirGame)
{
    RunnerDir dir;
    const auto engine = [&dir](const std::string& name, const std::string& modes) {
        return scripted_fake_engine(dir.path(), name, "c1a3", "fake_engine", {{"TORVANE_FAKE_MODE", modes}});
    };
    write_engines_cfg(dir.path(), {{"Plain", engine("plain", ""), "uci"},
                                   {"Told", engine("told", "chess960"), "uci"},
                                   {"Board", engine("board", ""), "xboard_v2"}});
    const std::string suite = dir.path() + "/suite.epd";
    std::ofstream(suite) << "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -\n"
                            "4rkr1/4p1p1/8/8/8/8/8/1RB3KR w HB -\n";
    write_tournament(dir.path(), {.event = "Variant", .level = "fixed_depth 1", .suite = suite,
                                  .participants = {"Plain", "Told", "Board"},
                                  .games = {{"1", 1, 1, 3}, {"2", 2, 2, 1}, {"3", 2, 1, 2}, {"4", 2, 3, 2}}});

    const RunnerDir::Run run = dir.run("Variant");
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(run.lines.size(), 4u);
    const std::string words = " may not play this game: it starts from a Chess960 position, which the engine cannot "
                              "be told of (";
    const Lines told = {"tournament-runner: game 2: Plain" + words + "it has no UCI_Chess960 option)",
                        "tournament-runner: game 4: Board" + words + "an xboard engine is put into no variant)"};
    Lines named;
    std::istringstream errors(run.errors);
    for (std::string line; std::getline(errors, line);) {
        if (line.find("Chess960") != std::string::npos) {
            named.push_back(line);
        }
    }
    EXPECT_EQ(named, told) << run.errors;
}

// Fool's mate, 1.f3 e5 2.g4 Qh4#, in every game: engine 1 is White and UCI,
// engine 2 Black and xboard, both reporting 1.5 s of thought; engines 3 and 4
// send no analysis, engine 5 only before its first move, engines 6 and 7
// three lines per search. Games 1 and 2 have the same pairing; games 3 to 5
// others. The table names the opening after
// 1.f3 "Gedult's opening" (A00) and no later position of the game.
TEST(TournamentRunner, RecordsEachGameWithTheAnalysisOfItsOwnEngines)
{
    RunnerDir dir;
    const std::string white_moves = "f2f3 g2g4 f2f3 g2g4", black_moves = "e7e5 d8h4 e7e5 d8h4";
    const auto engine = [&dir](const std::string& name, const std::string& moves, const std::string& variable,
                               const std::string& value) {
        return scripted_fake_engine(dir.path(), name, moves, "fake_engine", {{variable, value}});
    };
    write_engines_cfg(dir.path(), {{"E1", engine("e1", white_moves, "TORVANE_FAKE_THINK_MS", "1500"), "uci"},
                                   {"E2", engine("e2", black_moves, "TORVANE_FAKE_THINK_MS", "1500"), "xboard_v2"},
                                   {"E3", engine("e3", "f2f3 g2g4", "TORVANE_FAKE_MODE", "quiet"), "uci"},
                                   {"E4", engine("e4", "e7e5 d8h4", "TORVANE_FAKE_MODE", "quiet"), "xboard_v2"},
                                   {"E5", analysing_once(dir.path(), "f2f3 g2g4"), "uci"},
                                   {"E6", engine("e6", "f2f3 g2g4", "TORVANE_FAKE_MODE", "multipv"), "uci"},
                                   {"E7", engine("e7", "e7e5 d8h4", "TORVANE_FAKE_MODE", "multipv"), "uci"}});
    write_tournament(dir.path(), {.event = "Fools", .level = "fixed_depth 1",
                                  .participants = {"E1", "E2", "E3", "E4", "E5", "E6", "E7"},
                                  .games = {{"1", 0, 1, 2}, {"2", 0, 1, 2}, {"3", 0, 3, 4}, {"4", 0, 5, 4},
                                            {"5", 0, 6, 7}}});

    const RunnerDir::Run run = dir.run("Fools");
    ASSERT_EQ(run.status, 0) << run.errors;
    const Lines expected = {"1\tE1\tE2\t0-1", "2\tE1\tE2\t0-1", "3\tE3\tE4\t0-1", "4\tE5\tE4\t0-1",
                            "5\tE6\tE7\t0-1"};
    EXPECT_EQ(run.lines, expected);
    EXPECT_EQ(trn_games(dir.read("tournaments/Fools.trn")), expected);

    // Both protocols report the thinking time in the same unit: 1.5 s.
    // The manager's move time ends each move's comment; the result's own
    // comment follows the last move's.
    const std::string white = "[%eval 0.12][%emt 0:0:2][%acn 100][%nps 100000][%depth 1][%time]";
    const std::string black = "[%eval -0.12][%emt 0:0:2][%acn 100][%nps 66][%depth 1][%time]";
    const std::string first_line = "[%eval 0.12][%acn 100][%nps 100000][%depth 1][%time]";
    const std::string first_line_black = "[%eval -0.12][%acn 100][%nps 100000][%depth 1][%time]";
    const Lines analysed = {"f2f3 {" + white + "}", "e7e5 {" + black + "}", "g2g4 {" + white + "}",
                            "d8h4 {" + black + " Black mates}"};
    const Lines moves[] = {
        analysed,
        analysed,
        // No analysis from either engine: no move carries any of game 2's.
        {"f2f3 {[%time]}", "e7e5 {[%time]}", "g2g4 {[%time]}", "d8h4 {[%time] Black mates}"},
        // The second move without analysis does not repeat the first one's.
        {"f2f3 {[%eval 0.12][%acn 100][%nps 100000][%depth 1][%time]}", "e7e5 {[%time]}", "g2g4 {[%time]}",
         "d8h4 {[%time] Black mates}"},
        // Three lines per search, the line played first: its score is the move's.
        {"f2f3 {" + first_line + "}", "e7e5 {" + first_line_black + "}", "g2g4 {" + first_line + "}",
         "d8h4 {" + first_line_black + " Black mates}"},
    };
    const char* const players[] = {"E1 E2", "E1 E2", "E3 E4", "E5 E4", "E6 E7"};
    const Lines games = pgn_games(dir.path() + "/Fools.pgn");
    ASSERT_EQ(games.size(), 5u);
    for (std::size_t i = 0; i < games.size(); ++i) {
        const ChessGame game(games[i]);
        EXPECT_EQ(game.get_tag("White") + " " + game.get_tag("Black") + " " + game.get_tag("Result") + " " +
                      game.get_tag("Round"),
                  players[i] + std::string(" 0-1 ") + std::to_string(i + 1));
        EXPECT_EQ(game.get_tag("TimeControl"), "fixed_depth 1");
        EXPECT_EQ(game.get_tag("ECO") + " " + game.get_tag("Opening"), "A00 Gedult's opening");
        EXPECT_EQ(moves_with_comments(games[i]), moves[i]) << i + 1;
    }
}

// Each game ends by a fault of one engine, or before any move: an unreadable
// move text (with a colour change of the terminal and bytes that are no
// UTF-8 in it, which reach no terminal), a crash, no move while a minute is left on the clock, and an
// opening that is already mate.
TEST(TournamentRunner, GamesEndedByEngineFaultsAndByTheOpeningItself)
{
    RunnerDir dir;
    // Each game starts its engines anew, so each script starts anew too.
    write_engines_cfg(dir.path(), {{"Garbled", scripted_fake_engine(dir.path(), "garbled", "z9\x1b[31mz9\xff"), "uci"},
                                   {"Player", scripted_fake_engine(dir.path(), "player", "e2e4"), "uci"},
                                   {"Crasher", ConsoleSession::fake_engine("fake_engine_crash_on_go"), "uci"},
                                   {"Empty", ConsoleSession::fake_engine("fake_engine_none"), "uci"}});
    // The second opening is the position after Fool's mate.
    const std::string suite = dir.path() + "/suite.epd";
    std::ofstream(suite) << "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -\n"
                            "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq -\n";
    write_tournament(dir.path(), {.event = "Faults", .level = "sudden_death 0 1:00 0", .suite = suite,
                                  .participants = {"Garbled", "Player", "Crasher", "Empty"},
                                  .games = {{"1", 1, 1, 2}, {"2", 1, 2, 3}, {"3", 1, 2, 4}, {"4", 2, 2, 1}}});

    const RunnerDir::Run run = dir.run("Faults");
    ASSERT_EQ(run.status, 0) << run.errors;
    const Lines expected = {"1\tGarbled\tPlayer\t0-1", "2\tPlayer\tCrasher\t1-0", "3\tPlayer\tEmpty\t1-0",
                            "4\tPlayer\tGarbled\t0-1"};
    EXPECT_EQ(run.lines, expected);
    EXPECT_EQ(trn_games(dir.read("tournaments/Faults.trn")), expected);
    // In words, not the code's.
    EXPECT_NE(run.errors.find("tournament-runner: game 1: Garbled lost by the illegal move z9 [31mz9  in the position "
                              "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"),
              std::string::npos)
        << run.errors;
    EXPECT_EQ(run.errors.find_first_of("\x1b\xff"), std::string::npos) << run.errors;
    EXPECT_EQ(run.errors.find("::"), std::string::npos) << run.errors;
    // An answer without a move, once, in words: no dump of the game.
    const std::string no_move = "tournament-runner: game 3: Empty lost by giving no move (\"(none)\") in the position "
                                "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1\n";
    EXPECT_NE(run.errors.find(no_move), std::string::npos) << run.errors;
    EXPECT_EQ(run.errors.find("(none)"), run.errors.rfind("(none)")) << run.errors;
    EXPECT_EQ(run.errors.find("Current game"), std::string::npos) << run.errors;
    // The crash is told, with how the engine ended, on standard error and in
    // the game's comment.
    const std::string crash = "it ended with status 3 after \"go wtime ";
    EXPECT_NE(run.errors.find("tournament-runner: game 2: Crasher crashed: " + crash), std::string::npos)
        << run.errors;

    const Lines games = pgn_games(dir.path() + "/Faults.pgn");
    ASSERT_EQ(games.size(), 4u);
    std::string second_game;
    for (const char c : games[1])
        second_game += c == '\n' ? ' ' : c;
    EXPECT_NE(second_game.find("{engine failure: " + crash), std::string::npos) << games[1];
    const Lines moves[] = {{}, {"e2e4"}, {"e2e4"}, {}};
    for (std::size_t i = 0; i < games.size(); ++i) {
        Lines played;
        for (const std::string& move : moves_with_comments(games[i])) {
            played.push_back(move.substr(0, move.find(' ')));
        }
        EXPECT_EQ(played, moves[i]) << games[i];
    }
    EXPECT_EQ(ChessGame(games[3]).get_tag("FEN"), "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 0 1");
}

// An engine that answers "uci" and "isready" but never a search (hold), as
// Black to mate in one: it loses at every level about 20 s after its move
// time or clock ran out, or, at a depth or node count, 20 s after its silent
// go, never as late as a second 20 s; so does one that locks up after its
// first analysis line (stall), in either protocol, and one that reports its
// search at once and then idles 25 s, answering "isready" meanwhile (steady).
// An engine that keeps a core busy for 25 s without printing or reading
// anything (busy) mates, whether it reported its search (UCI) or not
// (xboard). One whose mate comes 1.5 s after its clock ran out loses on time,
// though its increment would put the clock back above 0. The rows run side by
// side.
TEST(TournamentRunner, ASilentEngineLosesAtEveryLevelAndALongHonestSearchIsNotCut)
{
    const struct {
        std::string level;
        std::string mode;
        std::string protocol;
        std::string ending;
        std::string delay = "25000";
    } cases[] = {
        {"fixed_movetime 100", "hold", "uci", "{time} 1-0"},
        {"fixed_depth 5", "hold", "uci", "{engine failure} 1-0"},
        {"fixed_nodes 1000", "hold", "uci", "{engine failure} 1-0"},
        {"sudden_death 0 0:01 0", "hold", "uci", "{time} 1-0"},
        {"fixed_depth 5", "hold", "xboard_v2", "{engine failure} 1-0"},
        {"fixed_depth 5", "stall", "uci", "{engine failure} 1-0"},
        {"fixed_depth 5", "stall", "xboard_v2", "{engine failure} 1-0"},
        {"fixed_depth 5", "steady", "uci", "{engine failure} 1-0"},
        {"fixed_depth 5", "busy", "uci", "Black mates} 0-1"},
        {"fixed_nodes 1000", "busy,quiet", "xboard_v2", "Black mates} 0-1"},
        {"sudden_death 0 0:02 2", "steady", "uci", "{time} 1-0", "3500"},
    };
    // Every file is written before any runner starts: a script still open
    // for writing in this process when a runner is forked could not be run.
    RunnerDir dirs[std::size(cases)];
    for (std::size_t row = 0; row < std::size(cases); ++row) {
        const std::string& dir = dirs[row].path();
        const std::map<std::string, std::string> mode = {{"TORVANE_FAKE_MODE", cases[row].mode},
                                                         {"TORVANE_FAKE_DELAY_MS", cases[row].delay}};
        write_engines_cfg(dir, {{"W", scripted_fake_engine(dir, "w", ""), "uci"},
                                {"T", scripted_fake_engine(dir, "t", "d8h4", "fake_engine", mode), cases[row].protocol}});
        std::ofstream(dir + "/suite.epd") << "rnbqkbnr/pppp1ppp/8/4p3/6P1/5P2/PPPPP2P/RNBQKBNR b KQkq -\n";
        write_tournament(dir, {.event = "Silent", .level = cases[row].level, .suite = dir + "/suite.epd",
                               .participants = {"W", "T"}, .games = {{"1", 1, 1, 2}}});
    }
    std::vector<std::future<void>> rows;
    for (std::size_t row = 0; row < std::size(cases); ++row) {
        rows.push_back(std::async(std::launch::async, [&test = cases[row], &dir = dirs[row]] {
            const auto began = std::chrono::steady_clock::now();
            const RunnerDir::Run run = dir.run("Silent", 60s);
            EXPECT_LT(std::chrono::steady_clock::now() - began, scaled_below(35s, 2 * 20s)) << test.level;
            EXPECT_EQ(run.status, 0) << run.errors;
            // Blanks and line ends alike as one blank, without std::regex: the
            // rows run on threads of their own, where ThreadSanitizer reports
            // the locale's character cache that libstdc++'s regex fills.
            std::string pgn;
            for (const char c : dir.read("Silent.pgn")) {
                if (!std::isspace(static_cast<unsigned char>(c)))
                    pgn += c;
                else if (!pgn.ends_with(' '))
                    pgn += ' ';
            }
            EXPECT_NE(pgn.find(test.ending), std::string::npos) << test.level << " " << test.protocol << "\n" << pgn;
        }));
    }
    for (auto& row : rows) {
        row.get();
    }
}

// An engine that floods analysis lines, searching or not: the run ends once
// its last result is saved.
TEST(TournamentRunner, AFloodingEngineDoesNotKeepTheRunGoing)
{
    RunnerDir dir;
    const std::string flood = scripted_fake_engine(dir.path(), "flood", "f2f3 g2g4", "fake_engine_flood");
    write_engines_cfg(dir.path(), {{"Flood", flood, "uci"},
                                   {"Mater", scripted_fake_engine(dir.path(), "mater", "e7e5 d8h4"), "uci"}});
    write_tournament(dir.path(), {.event = "Flooded", .level = "fixed_depth 1", .participants = {"Flood", "Mater"},
                                  .games = {{"1", 0, 1, 2}}});
    const RunnerDir::Run run = dir.run("Flooded", 20s);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.lines, Lines{"1\tFlood\tMater\t0-1"});
}

// A game the user played in the window under the event's name.
void append_hand_game(const RunnerDir& dir, const std::string& event)
{
    std::ofstream(dir.path() + "/" + event + ".pgn", std::ios::app)
        << "[Event \"" << event << "\"]\n[Site \"?\"]\n[Date \"2026.01.01\"]\n[Round \"?\"]\n[White \"Human\"]\n"
        << "[Black \"B\"]\n[Result \"0-1\"]\n\n1. f3 e5 2. g4 Qh4# 0-1\n\n";
}

// A match of Fool's mates between white (W unless named) and B, saved as
// "<file_name>.trn" (its event's name when empty); white's engine runs the
// shell commands given when it starts.
void fools_mate(const RunnerDir& dir, const std::string& event, const std::string& file_name,
                std::vector<TournamentFile::Game> games = {{"1", 0, 1, 2}, {"2", 0, 1, 2}},
                std::optional<std::uintmax_t> pgn_size = {}, const std::string& white = "W",
                const std::string& white_commands = "")
{
    write_engines_cfg(dir.path(), {{white, scripted_fake_engine(dir.path(), "w", "f2f3 g2g4", "fake_engine", {},
                                                                white_commands),
                                    "uci"},
                                   {"B", scripted_fake_engine(dir.path(), "b", "e7e5 d8h4"), "uci"}});
    write_tournament(dir.path(), {.event = event, .level = "fixed_depth 1", .participants = {white, "B"},
                                  .games = games, .pgn_size = pgn_size},
                     file_name);
}

// Every file of the directory but the runner's output, by its path, with
// what it holds.
std::map<std::string, std::string> files_of(const RunnerDir& dir)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(
             dir.path(), std::filesystem::directory_options::skip_permission_denied)) {
        const std::string path = entry.path().string().substr(dir.path().size() + 1);
        if (path.rfind(".runner-", 0) != 0) {
            files[path] = entry.is_regular_file() ? dir.read(path) : "";
        }
    }
    return files;
}

// The words of an engine's end with the line named as the last one sent to
// it left out ("status 3 after "uci"; ..." becomes "status 3; ...").
std::string without_line_sent(std::string words, const std::string& line)
{
    const std::string clause = " after \"" + line + "\"";
    for (auto at = words.find(clause); at != std::string::npos; at = words.find(clause, at)) {
        words.erase(at, clause.size());
    }
    return words;
}

// Cuts the file of the tournament saved as name at the end of the first
// occurrence of text.
void cut_after(const RunnerDir& dir, const std::string& name, const std::string& text)
{
    const std::string trn = "tournaments/" + name + ".trn";
    std::filesystem::resize_file(dir.path() + "/" + trn, dir.read(trn).find(text) + text.size());
}

// A tournament that cannot be read (damaged, cut short, a named pipe, or a
// copy whose event names another tournament's file), a PGN file that is a
// named pipe, an engine that is not installed, a PGN file that cannot be
// appended to, and a result that cannot be saved: the run reports, stops and
// says so in its exit status; a game is never recorded as played without its
// PGN. A file that cannot be read, or has nothing to play, leaves every file
// as it was: it is not written back, and no file is made under another name.
// A match whose opening suite is "<event>.pgn", which holds a game: named
// so, or as "openings.pgn" linked to it by a "symbolic" or a "hard" link.
void suite_of_its_own_games(const RunnerDir& dir, const std::string& event, const std::string& link)
{
    const std::string games = dir.path() + "/" + event + ".pgn";
    std::ofstream(games) << "[Event \"a\"]\n\n1. e4 *\n\n";
    std::string suite = games;
    if (!link.empty()) {
        suite = dir.path() + "/openings.pgn";
        if (link == "symbolic") {
            std::filesystem::create_symlink(games, suite);
        } else {
            std::filesystem::create_hard_link(games, suite);
        }
    }
    fools_mate(dir, event, "");
    write_tournament(dir.path(), {.event = event, .level = "fixed_depth 1", .suite = suite, .participants = {"W", "B"},
                                  .games = {{"1", 1, 1, 2}, {"2", 2, 1, 2}}});
}

TEST(TournamentRunner, FilesThatCannotBeReadOrWrittenAndMissingEnginesStopTheRun)
{
    const struct {
        std::string name;
        std::function<void(const RunnerDir&)> set_up;
        std::string error;
        // What else the files hold afterwards; checked when given.
        std::function<void(const RunnerDir&)> check;
        // Whether the directory holds the same files afterwards.
        bool untouched = false;
        int status = 1;
        // Whether the runner is bound by the files' permissions as an
        // ordinary user's program is, also when the test runs as root.
        bool bound_by_permissions = false;
    } cases[] = {
        {"Nowhere", [](const RunnerDir&) {},
         "tournament-runner: The tournament \"Nowhere\" cannot be read: ./tournaments/Nowhere.trn doesn't exist. "
         "Nothing was played.",
         nullptr},
        // Cut short in its last game line: game 2 would count as played.
        {"Cut",
         [&](const RunnerDir& dir) {
             fools_mate(dir, "Cut", "");
             const std::string trn = dir.path() + "/tournaments/Cut.trn";
             std::filesystem::resize_file(trn, dir.read("tournaments/Cut.trn").rfind("result=") + 7);
         },
         "The tournament \"Cut\" cannot be read: its last line, a game, has no line end",
         [](const RunnerDir& dir) { EXPECT_FALSE(std::filesystem::exists(dir.path() + "/Cut.pgn")); }},
        {"Uninstalled",
         [&](const RunnerDir& dir) {
             fools_mate(dir, "Uninstalled", "");
             write_engines_cfg(dir.path(), {});
         },
         "loading W failed: no engine is installed under that name\n", nullptr},
        // No engines.cfg, or one that may not be read: named, with why.
        {"No Engines",
         [&](const RunnerDir& dir) {
             fools_mate(dir, "No Engines", "");
             std::filesystem::remove(dir.path() + "/engines.cfg");
         },
         "loading W failed: no engine is installed under that name: ./engines.cfg doesn't exist\n", nullptr},
        {"Sealed Engines",
         [&](const RunnerDir& dir) {
             fools_mate(dir, "Sealed Engines", "");
             std::filesystem::permissions(dir.path() + "/engines.cfg", std::filesystem::perms::none);
         },
         "loading W failed: no engine is installed under that name: ./engines.cfg cannot be read: permission "
         "denied\n",
         nullptr, false, 1, true},
        {"Folder Engines",
         [&](const RunnerDir& dir) {
             fools_mate(dir, "Folder Engines", "");
             std::filesystem::remove(dir.path() + "/engines.cfg");
             std::filesystem::create_directory(dir.path() + "/engines.cfg");
         },
         "loading W failed: no engine is installed under that name: ./engines.cfg cannot be read: it is a folder, "
         "not a file\n",
         nullptr},
        // Engines that do not start are reported as the window reports them.
        {"Missing",
         [&](const RunnerDir& dir) {
             fools_mate(dir, "Missing", "");
             write_engines_cfg(dir.path(), {{"W", dir.path() + "/nowhere", "uci"},
                                            {"B", scripted_fake_engine(dir.path(), "b", "e7e5 d8h4"), "uci"}});
         },
         "loading W failed: there is no such file\n", nullptr},
        {"Crashing",
         [&](const RunnerDir& dir) {
             fools_mate(dir, "Crashing", "", {{"1", 0, 1, 2}, {"2", 0, 1, 2}}, {}, "W",
                        "echo 'cannot open nets/big.nnue' >&2; exit 3\n");
         },
         "loading W failed: it ended with status 3; its error output ends \"cannot open nets/big.nnue\"", nullptr},
        // The PGN file is opened for every game without waiting and judged by
        // what was opened: a folder, a named pipe (never waited on), a link
        // to a device or to a missing file (never made through the link),
        // put there once the run has begun, takes no game. The FIFO, named
        // like a temporary file, must not stop the save before the first
        // game.
        {"Blocked",
         [&](const RunnerDir& dir) {
             fools_mate(dir, "Blocked", "", {{"1", 0, 1, 2}, {"2", 0, 1, 2}}, {}, "W", "mkdir Blocked.pgn\n");
             ASSERT_EQ(::mkfifo((dir.path() + "/tournaments/.save.tmpFIFO00").c_str(), 0600), 0);
         },
         "tournament-runner: The game could not be appended to \"Blocked.pgn\": it is a folder, not a file; it is "
         "played again when the tournament is resumed.",
         nullptr},
        {"Piped Later",
         [&](const RunnerDir& dir) {
             fools_mate(dir, "Piped Later", "", {{"1", 0, 1, 2}, {"2", 0, 1, 2}}, {}, "W",
                        "mkfifo new.tmp && mv -T new.tmp 'Piped Later.pgn'\n");
         },
         "The game could not be appended to \"Piped Later.pgn\": it is a named pipe (FIFO), not a file;", nullptr},
        {"Nulled",
         [&](const RunnerDir& dir) {
             fools_mate(dir, "Nulled", "", {{"1", 0, 1, 2}, {"2", 0, 1, 2}}, {}, "W", "ln -s /dev/null Nulled.pgn\n");
         },
         "The game could not be appended to \"Nulled.pgn\": it is a device, not a file;", nullptr},
        {"Dangling",
         [&](const RunnerDir& dir) {
             fools_mate(dir, "Dangling", "", {{"1", 0, 1, 2}, {"2", 0, 1, 2}}, {}, "W",
                        "ln -s Dangling.games Dangling.pgn\n");
         },
         "The game could not be appended to \"Dangling.pgn\": it is a link to a missing file "
         "(\"Dangling.games\"), not a file;",
         [](const RunnerDir& dir) { EXPECT_FALSE(std::filesystem::exists(dir.path() + "/Dangling.games")); }},
        // Emptied, cut inside its game, or deleted once the run has begun:
        // shorter than when the run saved the tournament before its first
        // game, the file takes no game, least of all onto a cut one.
        {"Emptied",
         [&](const RunnerDir& dir) {
             fools_mate(dir, "Emptied", "", {{"1", 0, 1, 2}, {"2", 0, 1, 2}}, {}, "W", ": >Emptied.pgn\n");
             append_hand_game(dir, "Emptied");
         },
         "The game could not be appended to \"Emptied.pgn\": it holds 0 bytes, where it held 130 bytes when the "
         "tournament was last saved: it was emptied, cut or replaced, and games on record are missing from it (put "
         "it back as it was, or delete the \"pgnsize\" line of \"./tournaments/Emptied.trn\" to go on without "
         "them); it is played again when the tournament is resumed.",
         [](const RunnerDir& dir) { EXPECT_EQ(dir.read("Emptied.pgn"), ""); }},
        {"Cut Inside",
         [&](const RunnerDir& dir) {
             fools_mate(dir, "Cut Inside", "", {{"1", 0, 1, 2}, {"2", 0, 1, 2}}, {}, "W",
                        "truncate -s 120 'Cut Inside.pgn'\n");
             append_hand_game(dir, "Cut Inside");
         },
         "The game could not be appended to \"Cut Inside.pgn\": it holds 120 bytes, where it held 133 bytes",
         [](const RunnerDir& dir) { EXPECT_EQ(std::filesystem::file_size(dir.path() + "/Cut Inside.pgn"), 120u); }},
        {"Deleted",
         [&](const RunnerDir& dir) {
             fools_mate(dir, "Deleted", "", {{"1", 0, 1, 2}, {"2", 0, 1, 2}}, {}, "W", "rm Deleted.pgn\n");
             append_hand_game(dir, "Deleted");
         },
         "The game could not be appended to \"Deleted.pgn\": it is gone, where it held 130 bytes when the "
         "tournament was last saved, and so are the games on record in it",
         [](const RunnerDir& dir) { EXPECT_FALSE(std::filesystem::exists(dir.path() + "/Deleted.pgn")); }},
        // Found shorter than the file records before the run: nothing is
        // played.
        {"Shorter",
         [&](const RunnerDir& dir) {
             fools_mate(dir, "Shorter", "", {{"1", 0, 1, 2, "0-1"}, {"2", 0, 1, 2}}, 500);
             append_hand_game(dir, "Shorter");
         },
         "tournament-runner: \"Shorter.pgn\", where the games of \"Shorter\" go, cannot take them: it holds 130 bytes, "
         "where it held 500 bytes when the tournament was last saved",
         nullptr, true},
        // A working folder in which the PGN file cannot be made: found
        // before the first game, as an ordinary user finds it.
        {"Unwritable",
         [&](const RunnerDir& dir) {
             fools_mate(dir, "Unwritable", "");
             // The runner's outputs, which the test's shell opens there.
             for (const char* output : {"/.runner-out", "/.runner-err"}) {
                 std::ofstream(dir.path() + output);
                 std::filesystem::permissions(dir.path() + output, std::filesystem::perms::all);
             }
             std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_read |
                                                          std::filesystem::perms::owner_exec);
         },
         "tournament-runner: \"Unwritable.pgn\", where the games of \"Unwritable\" go, cannot take them: it cannot "
         "be made in the working folder: permission denied. Nothing was played.",
         [](const RunnerDir& dir) { std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all); },
         true, 1, true},
        // Found so before the run, it plays nothing.
        {"Dangling Start",
         [&](const RunnerDir& dir) {
             fools_mate(dir, "Dangling Start", "");
             std::filesystem::create_directory_symlink("games/Dangling Start.pgn",
                                                       dir.path() + "/Dangling Start.pgn");
         },
         "tournament-runner: \"Dangling Start.pgn\", where the games of \"Dangling Start\" go, cannot take them: it "
         "is a link to a missing file (\"games/Dangling Start.pgn\"), not a file. Nothing was played.",
         nullptr, true},
        // Cut at the line end before its last game, or inside the word "game".
        {"Short",
         [&](const RunnerDir& dir) {
             fools_mate(dir, "Short", "");
             std::string text = dir.read("tournaments/Short.trn");
             text = text.substr(0, text.rfind("game ")).replace(text.find("iterations 1"), 12, "iterations 2");
             std::ofstream(dir.path() + "/tournaments/Short.trn") << text;
         },
         "cannot be read: it holds 1 game where its type, participants and iterations call for 2: the file is cut "
         "short",
         nullptr},
        {"Cut Word",
         [&](const RunnerDir& dir) {
             fools_mate(dir, "Cut Word", "");
             std::filesystem::resize_file(dir.path() + "/tournaments/Cut Word.trn",
                                          dir.read("tournaments/Cut Word.trn").rfind("game ") + 3);
         },
         "cannot be read: its last line, \"gam\", has no line end: the file is cut short", nullptr},
        // Its lock file cannot be opened: the message names it.
        {"Unlockable",
         [&](const RunnerDir& dir) {
             fools_mate(dir, "Unlockable", "");
             std::filesystem::create_directories(dir.path() + "/tournaments/.Unlockable.trn.lock");
         },
         "tournament-runner: \"Unlockable\" cannot be locked against other programs: the lock file "
         "./tournaments/.Unlockable.trn.lock cannot be opened: is a directory. Nothing was played.",
         nullptr},
        // A renamed earlier tournament beside the one its event names, and a
        // backup copy of a played tournament whose own file a crash cut: the
        // copy is refused, and neither file of the event is written.
        {"T old",
         [&](const RunnerDir& dir) {
             fools_mate(dir, "T", "T old");
             fools_mate(dir, "T", "", {{"1", 0, 2, 1, "1-0"}, {"2", 0, 1, 2}});
         },
         "cannot be read: its event line names another tournament, \"T\", whose file is \"T.trn\": played, its "
         "results would be saved over that file. To play it as \"T old\", change its event line to \"event T old\". "
         "\"T.trn\" is there already, with 1 of 2 games played; renamed to it, this file would replace those "
         "results",
         nullptr, true},
        {"T backup",
         [&](const RunnerDir& dir) {
             fools_mate(dir, "T", "T backup");
             fools_mate(dir, "T", "", {{"1", 0, 1, 2, "0-1"}, {"2", 0, 1, 2, "0-1"}});
             std::ofstream(dir.path() + "/T.pgn") << "games of T";
             cut_after(dir, "T", "iterations 1");
         },
         "cannot be read: its event line names another tournament, \"T\", whose file is \"T.trn\": played, its "
         "results would be saved over that file. To play it as \"T backup\", change its event line to "
         "\"event T backup\". \"T.trn\" is there already, and cannot be read; renamed to it, this file would "
         "replace it",
         nullptr, true},
        // A copy saved after game 1 whose own file is gone, where the PGN file
        // holds games played since: renamed, it would play them again.
        {"T copy",
         [&](const RunnerDir& dir) {
             fools_mate(dir, "T", "T copy", {{"1", 0, 1, 2, "0-1"}, {"2", 0, 1, 2}}, 0);
             std::ofstream(dir.path() + "/T.pgn") << "games of T";
         },
         "To play it as \"T copy\", change its event line to \"event T copy\". \"T.pgn\" holds games that this file "
         "does not count: played as \"T\", it would record them again",
         nullptr, true},
        // A copy whose event's files are not there: renaming it is the way
        // to play it under its event.
        {"T moved", [&](const RunnerDir& dir) { fools_mate(dir, "T", "T moved"); },
         "To play it as \"T moved\", change its event line to \"event T moved\"; to play it as \"T\", rename it to "
         "\"T.trn\"",
         nullptr, true},
        // The file cannot be saved before the first game, so nothing is
        // played: it links to a folder whose path leaves no room for the
        // name of a temporary file, though its own name and its lock
        // file's fit (a short name makes that file's name shorter than a
        // temporary file's).
        {"Un",
         [&](const RunnerDir& dir) {
             fools_mate(dir, "Un", "");
             std::string folder = dir.path();
             while (folder.size() < 4081) {
                 folder += "/" + std::string(std::min<std::size_t>(200, 4081 - folder.size() - 1), 'd');
             }
             std::filesystem::create_directories(folder);
             std::filesystem::rename(dir.path() + "/tournaments/Un.trn", folder + "/Un.trn");
             std::filesystem::create_symlink(folder + "/Un.trn", dir.path() + "/tournaments/Un.trn");
         },
         "tournament-runner: The tournament file ./tournaments/Un.trn could not be written: file name too long. The "
         "tournament has not started: no game was played.",
         [](const RunnerDir& dir) { EXPECT_FALSE(std::filesystem::exists(dir.path() + "/Un.pgn")); }},
        // Named pipes in the place of the tournament's file or of its PGN
        // file: refused at once, never waited on, also where the run reads
        // the PGN file for a game a stopped run left unscored (the file
        // records its length).
        {"Piped",
         [&](const RunnerDir& dir) {
             fools_mate(dir, "Piped", "");
             std::filesystem::remove(dir.path() + "/tournaments/Piped.trn");
             ASSERT_EQ(::mkfifo((dir.path() + "/tournaments/Piped.trn").c_str(), 0600), 0);
         },
         "cannot be read: it is a named pipe (FIFO), not a file: a tournament is read from a plain file only", nullptr,
         true},
        {"Piped Games",
         [&](const RunnerDir& dir) {
             fools_mate(dir, "Piped Games", "", {{"1", 0, 1, 2}, {"2", 0, 1, 2}}, 0);
             ASSERT_EQ(::mkfifo((dir.path() + "/Piped Games.pgn").c_str(), 0600), 0);
         },
         "tournament-runner: \"Piped Games.pgn\", where the games of \"Piped Games\" go, cannot take them: it is a "
         "named pipe (FIFO), not a file. Nothing was played.",
         nullptr, true},
        // An opening suite moved away, or named with a changed letter: its
        // games are not played from other openings.
        {"Gone Suite",
         [&](const RunnerDir& dir) {
             fools_mate(dir, "Gone Suite", "");
             write_tournament(dir.path(), {.event = "Gone Suite", .level = "fixed_depth 1",
                                           .suite = dir.path() + "/gone.epd", .participants = {"W", "B"},
                                           .games = {{"1", 1, 1, 2}, {"2", 2, 1, 2}}});
         },
         "/gone.epd\" cannot be opened (no such file or directory), and its games are played from the suite's "
         "openings only. Nothing was played.",
         nullptr, true},
        {"Changed Suite",
         [&](const RunnerDir& dir) {
             fools_mate(dir, "Changed Suite", "");
             std::ofstream(dir.path() + "/suite.epd") << "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -\n";
             write_tournament(dir.path(), {.event = "Changed Suite", .level = "fixed_depth 1",
                                           .suite = dir.path() + "/suite.edd", .participants = {"W", "B"},
                                           .games = {{"1", 1, 1, 2}, {"2", 2, 1, 2}}});
         },
         "/suite.edd\" is neither a \".pgn\" nor an \".epd\" file, and its games are played from the suite's "
         "openings only. Nothing was played.",
         nullptr, true},
        // A PGN file whose last game is cut inside a comment that runs over
        // lines, its length on record no longer checked: nothing is appended
        // inside that comment; the game ended as told, the games go on after it.
        {"Open Comment",
         [&](const RunnerDir& dir) {
             fools_mate(dir, "Open Comment", "");
             std::ofstream(dir.path() + "/Open Comment.pgn")
                 << "[Event \"Open Comment\"]\n\n1. e4 {the engine could not\nreach its lic";
         },
         "tournament-runner: \"Open Comment.pgn\", where the games of \"Open Comment\" go, cannot take them: its last "
         "game is cut inside a comment (a \"{\" without its \"}\"), so that a game appended after it would be read as "
         "part of it: end that game (close what is open, then add \"*\" on a line of its own), and the games go on "
         "after it. Nothing was played.",
         [](const RunnerDir& dir) {
             std::ofstream(dir.path() + "/Open Comment.pgn", std::ios::app) << "}\n*\n";
             const RunnerDir::Run run = dir.run("Open Comment");
             EXPECT_EQ(run.status, 0) << run.errors;
             EXPECT_EQ(pgn_games(dir.path() + "/Open Comment.pgn").size(), 3U);
         },
         true},
        // A tournaments folder that may not be searched, and a file that may
        // not be read: named in full, with the system's reason.
        {"Sealed",
         [&](const RunnerDir& dir) {
             fools_mate(dir, "Sealed", "");
             std::filesystem::permissions(dir.path() + "/tournaments", std::filesystem::perms::none);
         },
         "tournament-runner: The tournament \"Sealed\" cannot be read: the folder ./tournaments/ that holds it cannot "
         "be searched: permission denied. Nothing was played.",
         [](const RunnerDir& dir) {
             std::filesystem::permissions(dir.path() + "/tournaments", std::filesystem::perms::owner_all);
         },
         false, 1, true},
        {"Unreadable",
         [&](const RunnerDir& dir) {
             fools_mate(dir, "Unreadable", "");
             std::filesystem::permissions(dir.path() + "/tournaments/Unreadable.trn", std::filesystem::perms::none);
         },
         "tournament-runner: The tournament \"Unreadable\" cannot be read: its file ./tournaments/Unreadable.trn "
         "cannot be opened: permission denied. Nothing was played.",
         nullptr, true, 1, true},
        // An opening suite that is the file the games go to, by its name,
        // through a symbolic link or a hard link: never written into.
        {"Own Games", [&](const RunnerDir& dir) { suite_of_its_own_games(dir, "Own Games", ""); },
         "/Own Games.pgn\" is \"Own Games.pgn\", the file its games are appended to, and a suite is never written "
         "into: choose another suite, or copy this one under another name and choose the copy. Nothing was played.",
         nullptr, true},
        {"Linked Games", [&](const RunnerDir& dir) { suite_of_its_own_games(dir, "Linked Games", "symbolic"); },
         "/openings.pgn\" is \"Linked Games.pgn\", the file its games are appended to", nullptr, true},
        {"Hard Games", [&](const RunnerDir& dir) { suite_of_its_own_games(dir, "Hard Games", "hard"); },
         "/openings.pgn\" is \"Hard Games.pgn\", the file its games are appended to", nullptr, true},
        // Cut inside its time control, or right after the word "event".
        {"Cut Level", [&](const RunnerDir& dir) {
             fools_mate(dir, "Cut Level", "");
             cut_after(dir, "Cut Level", "level fix");
         }, "cannot be read: its last line, \"level fix\", has no line end: the file is cut short", nullptr, true},
        {"Cut Event", [&](const RunnerDir& dir) {
             fools_mate(dir, "Cut Event", "");
             cut_after(dir, "Cut Event", "\nevent");
         }, "cannot be read: its last line, \"event\", has no line end: the file is cut short", nullptr, true},
        // Cut in its header: after "iterations 1", or after "version 1.15";
        // or zeroed from its middle on.
        {"Header", [&](const RunnerDir& dir) {
             fools_mate(dir, "Header", "");
             cut_after(dir, "Header", "iterations 1");
         }, "cannot be read: it has no \"participant\" line, which every tournament has", nullptr, true},
        {"Version", [&](const RunnerDir& dir) {
             fools_mate(dir, "Version", "");
             cut_after(dir, "Version", "version 1.15");
         }, "cannot be read: it has no \"event\" line, which every tournament has", nullptr, true},
        {"Zeroed", [&](const RunnerDir& dir) {
             fools_mate(dir, "Zeroed", "");
             const std::string text = dir.read("tournaments/Zeroed.trn");
             std::ofstream(dir.path() + "/tournaments/Zeroed.trn")
                 << text.substr(0, 40) << std::string(text.size() - 40, '\0');
         }, "cannot be read: it holds NUL bytes: the file is damaged", nullptr, true},
        // An event that ends in a blank, which is another file's name, and
        // a name given with one, whose file names the tournament without it.
        {"Blank", [&](const RunnerDir& dir) { fools_mate(dir, "Blank ", "Blank"); },
         "cannot be read: its event line names another tournament, \"Blank \", whose file is \"Blank .trn\"",
         nullptr, true},
        {"Foo ", [&](const RunnerDir& dir) {
             fools_mate(dir, "Foo", "");
             fools_mate(dir, "Foo", "Foo ");
         }, "The tournament \"Foo \" cannot be read: its event line names another tournament, \"Foo\"", nullptr,
         true},
        // An event longer than its lock file's name allows, which an older
        // version saved: told how to go on.
        {std::string(250, 'L'), [&](const RunnerDir& dir) { fools_mate(dir, std::string(250, 'L'), ""); },
         "or be longer than 245 bytes): to play it, rename the file to a name that keeps these rules, NAME.trn, and "
         "change its event line to \"event NAME\". Nothing was played.",
         nullptr, true},
        // The same with games played: the advice names its PGN file too,
        // and followed, the tournament plays on from there.
        {std::string(250, 'P'),
         [&](const RunnerDir& dir) {
             const std::string event(250, 'P');
             append_hand_game(dir, event);
             fools_mate(dir, event, "", {{"1", 0, 1, 2, "0-1"}, {"2", 0, 1, 2}},
                        std::filesystem::file_size(dir.path() + "/" + event + ".pgn"));
         },
         "NAME.trn, and change its event line to \"event NAME\"; rename \"" + std::string(250, 'P') +
             ".pgn\" in the working folder, which holds its games, to \"NAME.pgn\" too. Nothing was played.",
         [](const RunnerDir& dir) {
             const std::string event(250, 'P');
             std::string text = dir.read("tournaments/" + event + ".trn");
             text.replace(text.find("event " + event), 6 + event.size(), "event Short");
             std::ofstream(dir.path() + "/tournaments/Short.trn") << text;
             std::filesystem::remove(dir.path() + "/tournaments/" + event + ".trn");
             std::filesystem::rename(dir.path() + "/" + event + ".pgn", dir.path() + "/Short.pgn");
             const RunnerDir::Run run = dir.run("Short");
             EXPECT_EQ(run.status, 0) << run.errors;
             EXPECT_EQ(run.lines, Lines{"2\tW\tB\t0-1"});
             EXPECT_EQ(pgn_games(dir.path() + "/Short.pgn").size(), 2U);
         },
         true},
        // A file name whose letter and accent are two characters (NFD),
        // beside an event line where they are one (NFC): told, as the two
        // look the same.
        {"Mu\xCC\x88hle", [&](const RunnerDir& dir) { fools_mate(dir, "M\xC3\xBChle", "Mu\xCC\x88hle"); },
         "The two names look the same but are spelled in different Unicode forms", nullptr, true},
        // Nothing left to play: nothing is written.
        {"Finished", [&](const RunnerDir& dir) {
             fools_mate(dir, "Finished", "", {{"1", 0, 1, 2, "0-1"}, {"2", 0, 1, 2, "1-0"}});
         }, "", nullptr, true, 0},
        // Its PGN file moved away once every game was played: nothing is to
        // go there.
        {"Archived", [&](const RunnerDir& dir) {
             fools_mate(dir, "Archived", "", {{"1", 0, 1, 2, "0-1"}, {"2", 0, 1, 2, "1-0"}}, 500);
         }, "", nullptr, true, 0},
    };
    for (const auto& test : cases) {
        RunnerDir dir;
        test.set_up(dir);
        const std::string trn_before = dir.read("tournaments/" + test.name + ".trn");
        const std::map<std::string, std::string> files_before = files_of(dir);
        RunnerDir::Run run{};
        if (test.bound_by_permissions) {
            EXPECT_EQ(run_bound_by_permissions([&] { run = dir.run(test.name); }), "") << test.name;
        } else {
            run = dir.run(test.name);
        }
        EXPECT_EQ(run.status, test.status) << test.name;
        if (test.untouched) {
            // But for the tournament's own lock file, which stays behind.
            std::map<std::string, std::string> files_after = files_of(dir);
            files_after.erase("tournaments/." + test.name + ".trn.lock");
            EXPECT_EQ(files_after, files_before) << test.name;
        }
        EXPECT_TRUE(run.lines.empty()) << test.name;
        // An engine that ends at once may end before "uci" is written to it:
        // the words then rightly name no line sent.
        EXPECT_NE(without_line_sent(run.errors, "uci").find(in_full(test.error, dir.path())), std::string::npos)
            << run.errors;
        // No game is recorded as played without its PGN.
        EXPECT_EQ(trn_games(dir.read("tournaments/" + test.name + ".trn")), trn_games(trn_before)) << test.name;
        if (test.check) {
            test.check(dir);
        }
    }
}

// The runner takes the tournament's name as written (a name that ends in a
// blank: the resumed runs), or its file named in another form; a file of
// another folder, named by a path or as a file of the working folder beside
// the tournament's own, is refused as a wrong command line in words that
// name it, and plays nothing. A tournaments folder that cannot be made is
// told, and so is the command line.
TEST(TournamentRunner, TheTournamentsFileNamesItToo)
{
    RunnerDir dir;
    fools_mate(dir, "Done", "", {{"1", 0, 1, 2, "0-1"}, {"2", 0, 1, 2, "1-0"}});
    // A name that begins with "-" follows "--", where no word is an option.
    fools_mate(dir, "-dash", "", {{"1", 0, 1, 2, "0-1"}});
    for (const std::vector<std::string>& given :
         {std::vector<std::string>{"Done.trn"}, {"tournaments/Done"}, {"./tournaments/Done.trn"},
          {dir.path() + "/tournaments/Done.trn"}, {"--", "-dash"}, {"--", "-dash.trn"}, {"tournaments/-dash"},
          {"--", "--"}}) {
        if (given.back() == "--") {
            fools_mate(dir, "--", "", {{"1", 0, 1, 2, "0-1"}});
        }
        const RunnerDir::Run run = dir.run(given);
        EXPECT_EQ(run.status, 0) << given.back() << ": " << run.errors;
        EXPECT_EQ(run.errors, "") << given.back();
    }
    fools_mate(dir, "T", "", {{"1", 0, 1, 2}});
    std::filesystem::copy_file(dir.path() + "/tournaments/T.trn", dir.path() + "/T.trn");
    std::filesystem::create_directories(dir.path() + "/copies");
    std::filesystem::copy_file(dir.path() + "/tournaments/T.trn", dir.path() + "/copies/T.trn");
    const std::string not_there = ", which is not in the tournaments folder " + dir.path() +
                                  "/tournaments/: a tournament is played only from its file there. Give the "
                                  "tournament's name, \"T\", to play the one saved there.\n";
    const std::string usage = "usage: tournament-runner NAME   (plays the tournament saved as NAME.trn in the folder " +
                              dir.path() +
                              "/tournaments/; NAME.trn, or a path from here to that file, names it too; a NAME that "
                              "begins with \"-\" follows \"--\")";
    const std::string folder_named = " and no tournament: give the name of a tournament saved in the tournaments "
                                     "folder " + dir.path() + "/tournaments/ (its file's name without \".trn\").\n";
    const struct {
        std::vector<std::string> given;
        int status;
        std::string errors;
        Lines output = {};
    } refused[] = {
        {{"./T.trn"}, 2, "tournament-runner: \"./T.trn\" names " + dir.path() + "/T.trn" + not_there},
        {{"T.trn"}, 2, "tournament-runner: \"T.trn\" names " + dir.path() + "/T.trn" + not_there},
        {{"copies/T"}, 2, "tournament-runner: \"copies/T\" names " + dir.path() + "/copies/T.trn" + not_there},
        {{"tournaments/"}, 2,
         "tournament-runner: \"tournaments/\" names a folder, " + dir.path() + "/tournaments/," + folder_named},
        {{"copies/.."}, 2, "tournament-runner: \"copies/..\" names a folder, " + dir.path() + "/," + folder_named},
        {{"tournaments"}, 2,
         "tournament-runner: \"tournaments\" names a folder, " + dir.path() + "/tournaments," + folder_named},
        {{dir.path() + "/copies"}, 2,
         "tournament-runner: \"" + dir.path() + "/copies\" names a folder, " + dir.path() + "/copies," + folder_named},
        {{"x/"}, 2, "tournament-runner: \"x/\" names " + dir.path() + "/x/, which does not exist," + folder_named},
        // Taken as written: no blank is dropped.
        {{" T"}, 1,
         "tournament-runner: The tournament \" T\" cannot be read: ./tournaments/ T.trn doesn't exist. Nothing was "
         "played.\n"},
        {{""}, 2, "tournament-runner: no tournament was named\n" + usage + "\n"},
        {{}, 2, "tournament-runner: no tournament was named\n" + usage + "\n"},
        {{"T", "Done"}, 2,
         "tournament-runner: one tournament is played at a time: \"Done\" is one argument too many\n" + usage + "\n"},
        {{"--help"}, 0, "", {usage}},
        {{"-h", "T"}, 0, "", {usage}},
        {{"-dash"}, 2, "tournament-runner: unknown option \"-dash\"\n" + usage + "\n"},
        {{"--version", "--help"}, 2, "tournament-runner: unknown option \"--version\"\n" + usage + "\n"},
        {{"--", "--help"}, 1,
         "tournament-runner: The tournament \"--help\" cannot be read: ./tournaments/--help.trn doesn't exist. "
         "Nothing was played.\n"},
    };
    for (const auto& c : refused) {
        const std::string given = c.given.empty() ? "(none)" : c.given.front();
        const RunnerDir::Run run = dir.run(c.given);
        EXPECT_EQ(run.status, c.status) << given;
        EXPECT_EQ(run.errors, in_full(c.errors, dir.path())) << given;
        EXPECT_EQ(run.lines, c.output) << given;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/T.pgn"));

    RunnerDir unmade;
    std::ofstream(unmade.path() + "/tournaments") << "not a folder\n";
    const RunnerDir::Run run = unmade.run("T");
    EXPECT_EQ(run.status, 73);
    EXPECT_EQ(run.errors, "tournament-runner: The folder " + unmade.path() +
                              "/tournaments/ cannot be made: something that is no folder has its name. Started "
                              "outside /home, the program keeps engines.cfg and tournaments/ in the folder it is "
                              "started from: start it in a folder you can write, or below your home folder.\n");
}

// Game 1 of a two-game match loaded as file_name goes into "<event>.pgn",
// but its result cannot be saved: once the run has saved the event's ".trn"
// file before its first game, white's engine puts a directory in its place
// until the run has stopped; it runs the commands given too.
void first_result_unsaved(const RunnerDir& dir, const std::string& event, const std::string& file_name,
                          const std::string& white = "W", const std::string& white_commands = "",
                          std::optional<std::uintmax_t> pgn_size = 0)
{
    const std::string trn = "tournaments/" + event + ".trn";
    fools_mate(dir, event, file_name, {{"1", 0, 1, 2}, {"2", 0, 1, 2}}, pgn_size, white,
               commands_blocking_file(trn) + white_commands);
    const RunnerDir::Run run = dir.run(file_name);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.errors.find("tournament-runner: The tournament file " + dir.path() + "/" + trn +
                              " could not be written: is a directory. Game 1 is in \"" + event +
                              ".pgn\". The tournament has stopped; loaded again, it goes on from there.\n"
                              "tournament-runner: The tournament \"" + event + "\" cannot be read: it is a folder, "
                              "not a file: a tournament is read from a plain file only. The games finished in this "
                              "run cannot be listed.\n"),
              std::string::npos)
        << run.errors;
    std::filesystem::remove(dir.path() + "/" + trn);
    std::filesystem::rename(dir.path() + "/" + trn + ".aside", dir.path() + "/" + trn);
}

// A run of a two-game match whose two-line opening suite the commands
// change once game 1 has begun (at W's start): game 2, which the suite can
// no longer give its opening, is not played, the run says why and stops;
// then the suite is put back.
void suite_changed_in_game_1(const RunnerDir& dir, const std::string& event, const std::string& commands,
                             const std::string& fault)
{
    const std::string suite = dir.path() + "/suite.epd";
    const std::string lines = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -\n"
                              "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w - -\n";
    std::ofstream(suite) << lines;
    fools_mate(dir, event, "", {}, {}, "W", commands);
    write_tournament(dir.path(), {.event = event, .level = "fixed_depth 1", .suite = suite, .participants = {"W", "B"},
                                  .games = {{"1", 1, 1, 2}, {"2", 2, 1, 2}}, .pgn_size = 0});
    const RunnerDir::Run run = dir.run(event);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.lines, Lines{"1\tW\tB\t0-1"});
    EXPECT_NE(run.errors.find("tournament-runner: Game 2 was not played: its opening suite \"" + suite + "\" " + fault +
                              ". Put the suite back as it was; the game is played when the tournament is resumed.\n"),
              std::string::npos)
        << run.errors;
    std::ofstream(suite) << lines;
}

// Earlier runs and the user leave games in the event's PGN file. Only game
// 1 of a run that could not save its result, which is the file's last game
// and starts at the length the ".trn" file recorded, is scored from the PGN
// file, and not listed as finished in this run; every other game of the
// tournament is played.
TEST(TournamentRunner, AResumedRunGoesOnFromTheSavedResultsAndScoresTheGameAppendedSinceTheLastSaveOnly)
{
    const Lines both_games = {"1\tW\tB\t0-1", "2\tW\tB\t0-1"};
    const struct {
        std::string name;
        std::string event;
        std::function<void(const RunnerDir&)> earlier_run;
        Lines lines;
        Lines rounds_in_pgn;
    } cases[] = {
        {"Saved Elsewhere", "Saved Elsewhere",
         [](const RunnerDir& dir) { first_result_unsaved(dir, "Saved Elsewhere", "Saved Elsewhere"); },
         {"2\tW\tB\t0-1"}, {"1", "2"}},
        // Quotes, which the PGN file holds escaped.
        {"Q\"x", "Q\"x", [](const RunnerDir& dir) { first_result_unsaved(dir, "Q\"x", "Q\"x"); },
         {"2\tW\tB\t0-1"}, {"1", "2"}},
        {"Named", "Named", [](const RunnerDir& dir) { first_result_unsaved(dir, "Named", "Named", "W\"h"); },
         {"2\tW\"h\tB\t0-1"}, {"1", "2"}},
        // A file without the PGN file's length, as one written by hand.
        {"No Size", "No Size",
         [](const RunnerDir& dir) { first_result_unsaved(dir, "No Size", "No Size", "W", "", std::nullopt); },
         {"2\tW\tB\t0-1"}, {"1", "2"}},
        // The game begins after the recorded length, not at it: a line was
        // added to the PGN file after the last save.
        {"Spaced", "Spaced",
         [](const RunnerDir& dir) { first_result_unsaved(dir, "Spaced", "Spaced", "W", "echo >>Spaced.pgn\n"); },
         both_games, {"1", "1", "2"}},
        // After a game of the user's that ends without its line end: the
        // empty line that its append put first is its own.
        {"Hand Ended", "Hand Ended",
         [](const RunnerDir& dir) {
             const std::string hand = "[Event \"Hand Ended\"]\n[Round \"?\"]\n\n1. f3 e5 2. g4 Qh4# 0-1";
             std::ofstream(dir.path() + "/Hand Ended.pgn") << hand;
             first_result_unsaved(dir, "Hand Ended", "Hand Ended", "W", "", hand.size());
         },
         {"2\tW\tB\t0-1"}, {"?", "1", "2"}},
        // Its append cut short after a whole move, before the termination marker.
        {"Cut Short", "Cut Short",
         [](const RunnerDir& dir) {
             first_result_unsaved(dir, "Cut Short", "Cut Short");
             const std::string pgn = dir.path() + "/Cut Short.pgn";
             std::filesystem::resize_file(pgn, std::filesystem::file_size(pgn) - std::string(" 0-1\n\n").size());
         },
         both_games, {"1", "1", "2"}},
        // A game appended after it.
        {"Followed", "Followed",
         [](const RunnerDir& dir) {
             first_result_unsaved(dir, "Followed", "Followed");
             append_hand_game(dir, "Followed");
         },
         both_games, {"1", "?", "1", "2"}},
        // The whole tournament was run, then scheduled afresh: with the PGN
        // file's length, or with 0 where no PGN file lay.
        {"Replaced", "Replaced",
         [](const RunnerDir& dir) {
             fools_mate(dir, "Replaced", "", {{"1", 0, 1, 2}}, 0);
             EXPECT_EQ(dir.run("Replaced").status, 0);
             const std::uintmax_t pgn_size = std::filesystem::file_size(dir.path() + "/Replaced.pgn");
             fools_mate(dir, "Replaced", "", {{"1", 0, 1, 2}}, pgn_size);
         },
         {"1\tW\tB\t0-1"}, {"1", "1"}},
        {"Afresh", "Afresh",
         [](const RunnerDir& dir) {
             fools_mate(dir, "Afresh", "", {{"1", 0, 1, 2}, {"2", 0, 1, 2}}, 0);
             EXPECT_EQ(dir.run("Afresh").status, 0);
             fools_mate(dir, "Afresh", "", {{"1", 0, 1, 2}, {"2", 0, 1, 2}}, 0);
         },
         both_games, {"1", "2", "1", "2"}},
        // The file's only game, at the recorded length, is not the game to play.
        {"By Hand", "By Hand",
         [](const RunnerDir& dir) {
             append_hand_game(dir, "By Hand");
             fools_mate(dir, "By Hand", "", {{"1", 0, 1, 2}, {"2", 0, 1, 2}}, 0);
         },
         both_games, {"?", "1", "2"}},
        // A name that ends in a blank, as earlier versions saved it: taken
        // as written.
        {"Blank ", "Blank ", [](const RunnerDir& dir) { fools_mate(dir, "Blank ", ""); }, both_games, {"1", "2"}},
        // Its opening suite deleted, or cut to one line, during game 1.
        {"Suite Gone", "Suite Gone",
         [](const RunnerDir& dir) {
             suite_changed_in_game_1(dir, "Suite Gone", "rm suite.epd\n",
                                     "cannot be opened (no such file or directory)");
         },
         {"2\tW\tB\t0-1"}, {"1", "2"}},
        {"Suite Cut", "Suite Cut",
         [](const RunnerDir& dir) {
             suite_changed_in_game_1(dir, "Suite Cut", "head -n 1 suite.epd >suite.cut && mv suite.cut suite.epd\n",
                                     "holds fewer openings than when the run began");
         },
         {"2\tW\tB\t0-1"}, {"1", "2"}},
        // A game line whose result is empty, as no version writes it: the
        // game is still to be played.
        {"Unscored", "Unscored",
         [](const RunnerDir& dir) { fools_mate(dir, "Unscored", "", {{"1", 0, 1, 2, "0-1"}, {"2", 0, 1, 2, ""}}); },
         {"2\tW\tB\t0-1"}, {"2"}},
    };
    for (const auto& test : cases) {
        RunnerDir dir;
        test.earlier_run(dir);
        const RunnerDir::Run run = dir.run(test.name);
        EXPECT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(run.lines, test.lines) << test.event;
        Lines rounds;
        for (const std::string& game : pgn_games(dir.path() + "/" + test.event + ".pgn")) {
            rounds.push_back(ChessGame(game).get_tag("Round"));
        }
        EXPECT_EQ(rounds, test.rounds_in_pgn) << test.event;
    }
}

// An entry of the suite that gives no position is never played from
// another one: the run stops before its game and names the entry.
TEST(TournamentRunner, ASuiteEntryThatCannotBeSetUpStopsTheRunBeforeItsGame)
{
    const std::string start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR";
    const std::string empty_game = "[Event \"a\"]\n\n*\n\n";
    const struct {
        std::string suite;
        std::string text;
        std::string entry;
    } cases[] = {
        {"cut.epd", start + " w KQkq -\n" + start + " w KQkq\n",
         "entry 2 (line 2, \"" + start + " w KQkq\") is cut short: a position needs four fields"},
        {"ranks.epd", start + " w KQkq -\n\n" + "rnbqkbnr/pppppppp/8/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -\n",
         "entry 2 (line 3, \"rnbqkbnr/pppppppp/8/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -\") is no position"},
        {"fen.epd", start + " w KQkq -\nrnbqkbnr/ppppzppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -\n",
         "entry 2 (line 2, \"rnbqkbnr/ppppzppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -\") is no position"},
        {"cut.pgn", empty_game + "[Event \"b\"]\n\n1. d4 d5 2. c", "entry 2 (\"1. d4 d5 2. c\") cannot be"},
        {"illegal.pgn", empty_game + "[Event \"b\"]\n\n1. e4 e5 2. Ke3 *\n",
         "entry 2 (\"1. e4 e5 2. Ke3 *\") cannot be played: 2. Ke3 is not a legal move"},
        // A side to move that is neither w nor b, the side not to move in
        // check, the kings side by side: no game reaches them.
        {"side.epd", start + " w KQkq -\n8/8/4k3/8/8/4K3/8/8 x - -\n",
         "entry 2 (line 2, \"8/8/4k3/8/8/4K3/8/8 x - -\") is no position: the side to move is \"x\", which is "
         "neither w (White) nor b (Black)"},
        {"check.epd", start + " w KQkq -\n4k3/8/8/8/8/8/4R3/4K3 w - -\n",
         "entry 2 (line 2, \"4k3/8/8/8/8/8/4R3/4K3 w - -\") is no position: Black stands in check with White to "
         "move, which no game can reach"},
        {"kings.epd", start + " w KQkq -\n8/8/8/4k3/4K3/8/8/8 w - -\n",
         "entry 2 (line 2, \"8/8/8/4k3/4K3/8/8/8 w - -\") is no position: the two kings stand side by side"},
        {"side.pgn", empty_game + "[Event \"b\"]\n[FEN \"8/8/4k3/8/8/4K3/8/8 x - - 0 1\"]\n\n1. Kd3 *\n",
         "entry 2 (\"1. Kd3 *\") cannot be read as a game, or its \"FEN\" tag is no position"},
    };
    for (const auto& test : cases) {
        RunnerDir dir;
        const std::string suite = dir.path() + "/" + test.suite;
        std::ofstream(suite) << test.text;
        fools_mate(dir, "T", "");
        write_tournament(dir.path(), {.event = "T", .level = "fixed_depth 1", .suite = suite,
                                      .participants = {"W", "B"}, .games = {{"1", 1, 1, 2}, {"2", 2, 1, 2}}});
        const RunnerDir::Run run = dir.run("T");
        EXPECT_EQ(run.status, 1) << test.suite;
        EXPECT_EQ(run.lines, Lines{"1\tW\tB\t0-1"}) << test.suite;
        EXPECT_NE(run.errors.find("tournament-runner: Game 2 was not played: its opening suite \"" + suite +
                                  "\" cannot give it its opening: its " + test.entry),
                  std::string::npos)
            << run.errors;
        EXPECT_NE(run.errors.find(". Mend that entry of the suite; the game is played when the tournament is "
                                  "resumed.\n"),
                  std::string::npos)
            << run.errors;
        EXPECT_EQ(pgn_games(dir.path() + "/T.pgn").size(), 1U) << test.suite;
    }
}

// A runner started on a tournament that another runner plays says so and
// plays nothing, also from another folder that links the same file, and
// each game is played once. A runner killed with kill -9
// leaves its tournament to the next one, which plays it.
TEST(TournamentRunner, ATournamentIsPlayedByOneProgramAtATime)
{
    RunnerDir dir;
    // White's engine, slow to answer, notes each start.
    const std::map<std::string, std::string> slow = {{"TORVANE_FAKE_DELAY_MS", "200"}};
    write_engines_cfg(dir.path(),
                      {{"W", scripted_fake_engine(dir.path(), "w", "f2f3 g2g4", "fake_engine_slow", slow, ": >started\n"),
                        "uci"},
                       {"B", scripted_fake_engine(dir.path(), "b", "e7e5 d8h4", "fake_engine_slow", slow), "uci"}});
    const auto start_playing = [&dir](const std::string& event) {
        write_tournament(dir.path(), {.event = event, .level = "fixed_depth 1", .participants = {"W", "B"},
                                      .games = {{"1", 0, 1, 2}, {"2", 0, 1, 2}}});
        std::filesystem::remove(dir.path() + "/started");
        const int pid = dir.start(event);
        const auto deadline = std::chrono::steady_clock::now() + scaled(std::chrono::seconds(30));
        while (!std::filesystem::exists(dir.path() + "/started") && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return pid;
    };
    const Lines both_games = {"1\tW\tB\t0-1", "2\tW\tB\t0-1"};

    const int first = start_playing("Once");
    const RunnerDir::Run second = dir.run("Once");
    EXPECT_EQ(second.status, 1);
    EXPECT_TRUE(second.lines.empty());
    EXPECT_NE(second.errors.find("tournament-runner: \"Once\" is being played by another program. Nothing was played"),
              std::string::npos)
        << second.errors;
    const RunnerDir::Run played = dir.finish(first);
    EXPECT_EQ(played.status, 0) << played.errors;
    EXPECT_EQ(played.lines, both_games);
    EXPECT_EQ(pgn_games(dir.path() + "/Once.pgn").size(), 2u);

    // The same file linked into another working folder's tournaments: its
    // lock is the file's, so a runner there is refused as well.
    const int linked = start_playing("Linked");
    RunnerDir other;
    std::filesystem::create_directories(other.path() + "/tournaments");
    std::filesystem::create_symlink(dir.path() + "/tournaments/Linked.trn", other.path() + "/tournaments/Linked.trn");
    const RunnerDir::Run elsewhere = other.run("Linked");
    EXPECT_EQ(elsewhere.status, 1);
    EXPECT_NE(elsewhere.errors.find("\"Linked\" is being played by another program. Nothing was played"),
              std::string::npos)
        << elsewhere.errors;
    EXPECT_EQ(dir.finish(linked).lines, both_games);
    EXPECT_FALSE(std::filesystem::exists(other.path() + "/Linked.pgn"));

    const int killed = start_playing("Killed");
    ::kill(killed, SIGKILL);
    EXPECT_EQ(dir.finish(killed).status, -1);
    const RunnerDir::Run after = dir.run("Killed");
    EXPECT_EQ(after.status, 0) << after.errors;
    EXPECT_EQ(after.lines, both_games);
}

// A full pipe that nobody reads, as a pager on its first page leaves it: its
// write end, on which a write waits as on any pipe, and its read end, which
// the caller closes once the writer has ended.
std::pair<int, int> full_unread_pipe()
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
        return {-1, -1};
    }
    for (const std::size_t size : {4096, 1}) {
        const std::string bytes(size, 'x');
        while (::write(ends[1], bytes.data(), size) > 0) {
        }
    }
    ::fcntl(ends[1], F_SETFL, 0);
    return {ends[1], ends[0]};
}

// Standard output nobody reads any more (a pipe whose reader is gone) or a
// full disk: the run plays on, as it writes there only at its end; the list
// is lost, which standard error says with the error's name, and the exit
// status tells why (SIGPIPE's, not a death by it; a failed write's). So does
// one that nobody reads (a pager on its first page), where the list waits to
// be written until Ctrl+C, once the runner sleeps in a write there: the
// runner then ends by the signal, within half a second and a slack. Every
// result is saved.
TEST(TournamentRunner, AClosedOrFullOutputLosesTheListOnly)
{
    const struct {
        RunnerLaunch launch;
        int status;
        const char* error;
        bool output_stalled = false;
    } cases[] = {{{.output_closed = true}, 128 + SIGPIPE, "Broken pipe"},
                 {{.output_full = true}, 74, "No space left on device"},
                 {{}, -1, "the output did not take all of it within half a second of the quit signal", true}};
    for (auto test : cases) {
        RunnerDir dir;
        fools_mate(dir, "Unlisted", "");
        const auto [stalled_end, unread_end] = test.output_stalled ? full_unread_pipe() : std::pair{-1, -1};
        test.launch.output = stalled_end;
        const int runner = dir.start("Unlisted", test.launch);
        if (stalled_end >= 0) {
            ::close(stalled_end);
            EXPECT_TRUE(eventually([&] { return blocked_writing_output(runner); }, 60s)) << test.error;
            EXPECT_LT(signal_until_ended(runner, SIGINT, true, 5s), scaled(1500ms));
        }
        const RunnerDir::Run run = dir.finish(runner);
        if (unread_end >= 0) {
            ::close(unread_end);
        }
        EXPECT_EQ(run.status, test.status) << run.errors;
        EXPECT_EQ(run.signal, test.output_stalled ? SIGINT : 0) << run.errors;
        EXPECT_NE(run.errors.find("tournament-runner: the list of the games finished in this run could not be written "
                                  "to standard output; their results are saved in the tournament (" +
                                  std::string(test.error) + ")\n"),
                  std::string::npos)
            << run.errors;
        EXPECT_EQ(trn_games(dir.read("tournaments/Unlisted.trn")), (Lines{"1\tW\tB\t0-1", "2\tW\tB\t0-1"}));
        EXPECT_EQ(pgn_games(dir.path() + "/Unlisted.pgn").size(), 2u);
    }
}

// A standard error that nobody reads (a pager on its first page) holds up
// no end: the runner that cannot start an engine says so there and ends by
// itself, half a second after the message could not be written, with its
// status.
TEST(TournamentRunner, AStandardErrorThatStandsStillHoldsUpNoEnd)
{
    RunnerDir dir;
    fools_mate(dir, "Unheard", "");
    write_engines_cfg(dir.path(), {});
    const auto [stalled_end, unread_end] = full_unread_pipe();
    ASSERT_GE(stalled_end, 0);
    const int runner = dir.start("Unheard", {.errors = stalled_end});
    ::close(stalled_end);
    const bool ended = eventually([&] { return !process_group_running(runner); }, 10s);
    if (!ended) {
        signal_until_ended(runner, SIGKILL, true, 5s);
    }
    const RunnerDir::Run run = dir.finish(runner);
    ::close(unread_end);
    EXPECT_TRUE(ended);
    EXPECT_EQ(run.status, 1);
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/Unheard.pgn"));
}

// Engines that write 100 kB on their error output at every search, which
// the runner passes on to its own, there a pipe that nobody reads (a pager
// on its first page): their moves are read as they come, so that the game
// ends in the mate, and the run ends by itself.
TEST(TournamentRunner, AnErrorOutputThatDoesNotMoveHoldsNoEngine)
{
    RunnerDir dir;
    const std::map<std::string, std::string> noisy = {{"TORVANE_FAKE_MODE", "noisy"}};
    write_engines_cfg(dir.path(), {{"W", scripted_fake_engine(dir.path(), "w", "f2f3 g2g4", "fake_engine", noisy), "uci"},
                                   {"B", scripted_fake_engine(dir.path(), "b", "e7e5 d8h4", "fake_engine", noisy), "uci"}});
    write_tournament(dir.path(), {.event = "Noisy", .level = "sudden_death 0 0:05 0", .participants = {"W", "B"},
                                  .games = {{"1", 0, 1, 2}}});
    const auto [stalled_end, unread_end] = full_unread_pipe();
    const int runner = dir.start("Noisy", {.errors = stalled_end});
    ::close(stalled_end);
    signal_until_ended(runner, 0, false, 60s);
    const RunnerDir::Run run = dir.finish(runner);
    ::close(unread_end);
    EXPECT_EQ(run.status, 0) << "the runner did not end by itself";
    EXPECT_EQ(trn_games(dir.read("tournaments/Noisy.trn")), Lines{"1\tW\tB\t0-1"});
}

// Each line on the runner's standard error begins a line, whatever its
// engines write there. White begins a line before its illegal move and ends
// it only on "quit", after the runner has told that move; or both engines
// write thousands of lines at every search and, side by side, at their quit,
// on a standard error read as it comes, or read slowly, where lines are left
// out behind it: whole lines only.
TEST(TournamentRunner, EachLineOnItsErrorOutputBeginsALineWhateverItsEnginesWrite)
{
    const struct {
        const char* row;
        const char* mode;
        const char* lines_a_write;
        bool read_slowly;
    } cases[] = {{"a line in two writes", "split_error", "0", false},
                 {"thousands of lines", "noisy,noisy_quit", "2000", false},
                 {"thousands of lines read slowly", "noisy,noisy_quit", "20000", true}};
    // A line of the fake engine's whole: "noise", two numbers and "x"s to 99
    // bytes, or the line split_error writes in two.
    const auto engine_line = [](const std::string& line) {
        std::istringstream words(line);
        std::string noise, xs, rest;
        long pid = 0, number = 0;
        return line == "error line begun and ended" ||
               (line.size() == 99 && words >> noise >> pid >> number >> xs && noise == "noise" &&
                xs.find_first_not_of('x') == std::string::npos && !(words >> rest));
    };
    for (const auto& test : cases) {
        RunnerDir dir;
        const std::map<std::string, std::string> environment = {{"TORVANE_FAKE_MODE", test.mode},
                                                                {"TORVANE_FAKE_NOISE_LINES", test.lines_a_write}};
        write_engines_cfg(dir.path(),
                          {{"W", scripted_fake_engine(dir.path(), "w", "f2f3 zz", "fake_engine", environment), "uci"},
                           {"B", scripted_fake_engine(dir.path(), "b", "e7e5", "fake_engine", environment), "uci"}});
        write_tournament(dir.path(), {.event = "Loud", .level = "sudden_death 0 0:30 0", .participants = {"W", "B"},
                                      .games = {{"1", 0, 1, 2}}});
        int ends[2] = {-1, -1};
        std::string errors;
        std::thread slow_reader;
        if (test.read_slowly) {
            ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
            slow_reader = std::thread([&errors, read_end = ends[0]] {
                char block[4096];
                for (ssize_t n; (n = ::read(read_end, block, sizeof block)) > 0;) {
                    errors.append(block, static_cast<std::size_t>(n));
                    std::this_thread::sleep_for(2ms);
                }
            });
        }
        const int runner = dir.start("Loud", {.errors = ends[1]});
        if (test.read_slowly) {
            ::close(ends[1]);
        }
        signal_until_ended(runner, 0, false, 60s);
        const RunnerDir::Run run = dir.finish(runner);
        if (test.read_slowly) {
            slow_reader.join();
            ::close(ends[0]);
        } else {
            errors = run.errors;
        }
        EXPECT_EQ(run.status, 0) << test.row;
        EXPECT_TRUE(errors.empty() || errors.ends_with("\n")) << test.row;
        std::istringstream lines(errors);
        for (std::string line; std::getline(lines, line);) {
            if (!line.starts_with("tournament-runner: ") && !engine_line(line)) {
                ADD_FAILURE() << test.row << ": a line that begins inside another: " << line.substr(0, 200);
                break;
            }
        }
        if (!test.read_slowly) {
            EXPECT_NE(errors.find("tournament-runner: game 1: W lost by the illegal move zz"), std::string::npos)
                << test.row;
        }
        if (std::string(test.mode) == "split_error") {
            EXPECT_NE(errors.find("error line begun and ended\n"), std::string::npos) << errors;
        }
    }
}

// Started with its standard output and error closed (">&- 2>&-"), the
// runner works as with them on /dev/null: what Black's engine writes on its
// error output, which the runner passes on, goes nowhere, and both games are
// played and saved.
TEST(TournamentRunner, ClosedOutputsAtTheStartChangeNothing)
{
    RunnerDir dir;
    fools_mate(dir, "Shut", "");
    scripted_fake_engine(dir.path(), "b", "e7e5 d8h4", "fake_engine", {}, "echo 'book not found' >&2\n");
    const int runner = dir.start("Shut", {.outputs_shut = true});
    signal_until_ended(runner, 0, false, std::chrono::seconds(60));
    EXPECT_EQ(dir.finish(runner).status, 0);
    EXPECT_EQ(trn_games(dir.read("tournaments/Shut.trn")), (Lines{"1\tW\tB\t0-1", "2\tW\tB\t0-1"}));
}

// Ctrl+Z (SIGTSTP to the runner's process group, as a terminal sends it),
// or a stop from outside that the runner cannot see (SIGSTOP to it alone, as
// a system monitor sends it: its engines run on), while White thinks on its
// first move, and the continue (fg, SIGCONT) after longer than White's whole
// time: the stop counts on no clock, so that White is not lost on time and
// the game ends as it would without the stop, in Black's mate. White's move
// keeps no time of the engine's own, which counted the stop ("time 7000" and
// its speed): its one time is the runner's.
TEST(TournamentRunner, CtrlZStopsTheEnginesWithTheRunnerAndCountsOnNoClock)
{
    const struct {
        int signal;
        bool to_group;
    } cases[] = {{SIGTSTP, true}, {SIGSTOP, false}};
    for (const auto& test : cases) {
        const std::string row = "signal " + std::to_string(test.signal);
        RunnerDir dir;
        const std::string searching = dir.path() + "/white-input";
        write_engines_cfg(dir.path(), {{"W",
                                        scripted_fake_engine(dir.path(), "w", "f2f3 g2g4", "fake_engine",
                                                             {{"TORVANE_FAKE_MODE", "steady"},
                                                              {"TORVANE_FAKE_DELAY_MS", "1000"},
                                                              {"TORVANE_FAKE_THINK_MS", "7000"},
                                                              {"TORVANE_FAKE_RECORD", searching}}),
                                        "uci"},
                                       {"B", scripted_fake_engine(dir.path(), "b", "e7e5 d8h4"), "uci"}});
        write_tournament(dir.path(), {.event = "Paused", .level = "sudden_death 0 0:05 0", .participants = {"W", "B"},
                                      .games = {{"1", 0, 1, 2}}});
        const int runner = dir.start("Paused");
        ASSERT_TRUE(eventually([&] { return dir.read("white-input").find("\ngo ") != std::string::npos; },
                               std::chrono::seconds(30)))
            << row;
        const std::vector<pid_t> engines = child_processes(runner);
        ASSERT_EQ(engines.size(), 2u) << row;
        ::kill(test.to_group ? -runner : runner, test.signal);
        EXPECT_TRUE(eventually(
            [&] {
                return process_stopped(runner) &&
                       (!test.to_group || std::all_of(engines.begin(), engines.end(), process_stopped));
            },
            std::chrono::seconds(5)))
            << row;
        // White's five seconds and the grace of half a second, on any machine.
        std::this_thread::sleep_for(6s);
        ::kill(test.to_group ? -runner : runner, SIGCONT);
        signal_until_ended(runner, 0, false, std::chrono::seconds(30));
        const RunnerDir::Run run = dir.finish(runner);
        EXPECT_EQ(run.status, 0) << row << run.errors;
        EXPECT_EQ(run.lines, (Lines{"1\tW\tB\t0-1"})) << row;
        const std::string pgn = dir.read("Paused.pgn");
        EXPECT_EQ(pgn.find("{time}"), std::string::npos) << row << pgn;
        const Lines moves = moves_with_comments(pgn);
        ASSERT_EQ(moves.size(), 4u) << row << pgn;
        EXPECT_EQ(moves.front(), "f2f3 {[%eval 0.12][%acn 100][%depth 1][%time]}") << row;
    }
}

// Ctrl+C (SIGINT to the runner's process group), SIGTERM, SIGHUP and
// Ctrl+\ (SIGQUIT to the group) while Black searches without end and ignores
// the end of its input (and, in the SIGTERM row, SIGTERM too), or while
// Black's wrapper still sleeps before its engine starts: the run stops as its
// end does, within the quit bound, with 128 and the signal as its exit
// status, and no process of either engine is left. The game under way is not
// recorded: the next run plays both games, each once. The runner ends by the
// signal itself (the shell's status 128 and the signal), leaving no core file
// where the system would write one. A signal ignored from
// the runner's start (SIGHUP under nohup, Ctrl+C meant for the script whose
// background job it is) changes nothing before that.
TEST(TournamentRunner, AQuitSignalEndsTheRunAndItsEnginesAndTheNextRunPlaysTheGameAgain)
{
    const struct {
        int signal;
        bool to_group;
        const char* black_mode;
        bool black_starting;
        int ignored = 0;
        // White ignores "quit" and SIGTERM too: the two are ended side by
        // side, within one quit bound.
        bool white_hung = false;
    } cases[] = {{SIGINT, true, "hang,hold", false},
                 {SIGTERM, false, "hang_hard,hold", false, 0, true},
                 {SIGTERM, false, "hang_hard,hold", false},
                 {SIGHUP, false, "hang,hold", false},
                 {SIGTERM, false, "", true},
                 {SIGQUIT, true, "hang,hold", false},
                 {SIGTERM, false, "hang,hold", false, SIGHUP},
                 {SIGTERM, false, "hang,hold", false, SIGINT}};
    for (const auto& test : cases) {
        const std::string row = std::to_string(test.signal) + (test.black_starting ? " starting" : "") +
                                " ignoring " + std::to_string(test.ignored) + (test.white_hung ? " white hung" : "");
        RunnerDir dir;
        fools_mate(dir, "Stopped", "", {{"1", 0, 1, 2}, {"2", 0, 1, 2}}, {}, "W",
                   test.white_hung ? "export TORVANE_FAKE_MODE=hang_hard\n" : "");
        const std::string searching = dir.path() + "/black-input";
        scripted_fake_engine(dir.path(), "b", "e7e5 d8h4", "fake_engine",
                             {{"TORVANE_FAKE_MODE", test.black_mode}, {"TORVANE_FAKE_RECORD", searching}},
                             test.black_starting ? "sleep 20\n" : "");
        const int runner = dir.start("Stopped", {.ignored_signal = test.ignored});
        ASSERT_TRUE(eventually(
            [&] {
                return test.black_starting ? child_processes(runner).size() == 2
                                           : dir.read("black-input").find("\ngo ") != std::string::npos;
            },
            std::chrono::seconds(30)))
            << row;
        const std::vector<pid_t> engines = child_processes(runner);
        if (test.ignored != 0) {
            ::kill(-runner, test.ignored);
            std::this_thread::sleep_for(1s);
            EXPECT_TRUE(process_group_running(runner)) << row;
            EXPECT_EQ(child_processes(runner), engines) << row;
        }
        const auto took = signal_until_ended(runner, test.signal, test.to_group, std::chrono::seconds(5));
        const RunnerDir::Run stopped = dir.finish(runner);
        EXPECT_EQ(stopped.signal, test.signal) << row << stopped.errors;
        EXPECT_FALSE(stopped.core_dumped) << row;
        // A run that waited out the starting engine's first answer would
        // take that wait: the bound stays below it however slow the build.
        if (test.white_hung) {
            // One after the other, the two would take two quit bounds.
            EXPECT_LT(took, Engio::quit_timeout + scaled_below(1500ms, Engio::quit_timeout)) << row;
        } else {
            EXPECT_LT(took, test.black_starting
                                ? scaled_below(std::chrono::milliseconds(3500), FirstAnswerWait::first_answer_wait)
                                : scaled(std::chrono::milliseconds(3500)))
                << row;
        }
        EXPECT_TRUE(stopped.lines.empty()) << row;
        EXPECT_EQ(engines.size(), 2u) << row;
        for (const pid_t engine : engines) {
            EXPECT_FALSE(group_left_running(engine)) << row;
        }

        scripted_fake_engine(dir.path(), "b", "e7e5 d8h4");
        const RunnerDir::Run resumed = dir.run("Stopped");
        EXPECT_EQ(resumed.status, 0) << row << resumed.errors;
        EXPECT_EQ(resumed.lines, (Lines{"1\tW\tB\t0-1", "2\tW\tB\t0-1"})) << row;
        EXPECT_EQ(pgn_games(dir.path() + "/Stopped.pgn").size(), 2u) << row;
    }
}

// Ctrl+C (SIGINT to the process group of a script that runs the runner in a
// loop, as a terminal sends it) stops the loop as it stops a loop over any
// program that Ctrl+C ends: the runner ends its engines and then ends by
// the signal, and the shell, seeing it so, ends too instead of running the
// loop's next command.
TEST(TournamentRunner, CtrlCInAShellLoopStopsTheLoop)
{
    RunnerDir dir;
    fools_mate(dir, "Looped", "");
    const std::string searching = dir.path() + "/black-input";
    scripted_fake_engine(dir.path(), "b", "e7e5 d8h4", "fake_engine",
                         {{"TORVANE_FAKE_MODE", "hang,hold"}, {"TORVANE_FAKE_RECORD", searching}});
    const int shell = dir.start("Looped", {.in_a_shell_loop = true});
    ASSERT_TRUE(eventually([&] { return dir.read("black-input").find("\ngo ") != std::string::npos; },
                           std::chrono::seconds(30)));
    signal_until_ended(shell, SIGINT, true, std::chrono::seconds(5));
    const RunnerDir::Run run = dir.finish(shell);
    EXPECT_EQ(run.signal, SIGINT) << run.errors;
    EXPECT_EQ(run.errors.find("Missing"), std::string::npos) << run.errors;
}

// Too few files allowed open to run (ulimit -n 4) are told in words, with
// the exit status 1, and nothing is played.
TEST(TournamentRunner, TooFewOpenFilesAreToldInWords)
{
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the sanitizers' checks open files of their own, which the limit leaves none for";
#endif
    RunnerDir dir;
    fools_mate(dir, "Cramped", "");
    const RunnerDir::Run run = dir.finish(dir.start("Cramped", {.open_files = 4}));
    EXPECT_EQ(run.status, 1) << run.errors;
    EXPECT_EQ(run.errors, "tournament-runner: the limit of open files (ulimit -n) is too low to run: no file is "
                          "left to watch for Ctrl+C\n");
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/Cramped.pgn"));
}

// An engine that cannot be started for want of processes (ulimit -u) is
// told once, in words, with the system's reason, and no line in the code's
// words comes before it. The limit is tried from one process up, under a
// user id that runs nothing else, which only root can take; below the
// engines' turn the runner's own threads do not start, above it the game is
// played.
TEST(TournamentRunner, AnEngineThatCannotStartForWantOfProcessesIsToldOnceInWords)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers start threads of their own at the end, which the limit leaves none for";
#endif
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can run the runner as a user whose processes are this run's alone";
    }
    RunnerDir dir;
    int told = 0;
    for (int limit = 1; limit <= 32; ++limit) {
        std::filesystem::remove(dir.path() + "/Crowded.pgn");
        fools_mate(dir, "Crowded", "");
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path())) {
            ASSERT_EQ(::lchown(entry.path().c_str(), runner_user, runner_user), 0) << entry.path();
        }
        ASSERT_EQ(::chown(dir.path().c_str(), runner_user, runner_user), 0);
        const int runner = dir.start("Crowded", {.processes = limit});
        if (!eventually([&] { return !process_group_running(runner); }, 30s)) {
            ADD_FAILURE() << limit << ": the runner did not end";
            signal_until_ended(runner, SIGKILL, true, 5s);
        }
        const RunnerDir::Run run = dir.finish(runner);
        if (run.status == 0) {
            break;
        }
        if (run.errors.find(" failed: ") == std::string::npos) {
            continue;
        }
        ++told;
        EXPECT_EQ(run.status, 1) << limit << ": " << run.errors;
        EXPECT_TRUE(std::regex_match(run.errors, std::regex("tournament-runner: loading [WB] failed: [^\n]*"
                                                            "Resource temporarily unavailable[^\n]*\n")))
            << limit << ": " << run.errors;
    }
    EXPECT_GT(told, 0) << "no limit stopped an engine's start";
}

}
}
