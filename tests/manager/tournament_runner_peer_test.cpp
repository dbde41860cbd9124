// A short match of stockfish (UCI) against fairymax (xboard) through the
// tournament runner, its PGN file read back by the project's reader and by
// pgn-extract.
#include "game/chess_game.h"
#include "tests/manager/console_fixtures.h"
#include "tests/manager/runner_fixture.h"
#include "tests/support/peer_programs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace torvane_test {
namespace {

using namespace std::chrono_literals;

using Lines = std::vector<std::string>;

// Every comment command ("[%eval 0.35]", ...) of a PGN text, in order.
Lines comment_commands(const std::string& text)
{
    Lines commands;
    for (std::size_t start = text.find("[%"); start != std::string::npos; start = text.find("[%", start + 1)) {
        commands.push_back(text.substr(start, text.find(']', start) - start + 1));
    }
    return commands;
}

// The value of "[%NAME VALUE]" in a comment; "" when it has none.
std::string command_value(const std::string& comment, const std::string& name)
{
    const std::size_t start = comment.find("[%" + name + " ");
    if (start == std::string::npos) {
        return "";
    }
    const std::size_t value = start + name.size() + 3;
    return comment.substr(value, comment.find(']', value) - value);
}

bool is_number(const std::string& text, double low, double high)
{
    std::istringstream in(text);
    double value = 0;
    return in >> value && in.eof() && value >= low && value <= high;
}

TEST(TournamentRunnerPeer, MatchOfStockfishAndFairymaxAtAFixedMoveTime)
{
    RunnerDir dir;
    write_engines_cfg(dir.path(), {{"Stockfish", peer_program("stockfish"), "uci"},
                                   {"Fairymax", peer_program("fairymax"), "xboard_v2"}});
    TournamentFile tournament;
    tournament.event = "Peers";
    tournament.level = "fixed_movetime 50";
    tournament.participants = {"Stockfish", "Fairymax"};
    tournament.games = {{"1", 0, 1, 2}, {"2", 0, 2, 1}};
    write_tournament(dir.path(), tournament);

    const RunnerDir::Run run = dir.run("Peers", 120s);
    ASSERT_EQ(run.status, 0) << run.errors;
    const Lines played = trn_games(dir.read("tournaments/Peers.trn"));
    EXPECT_EQ(run.lines, played);
    ASSERT_EQ(played.size(), 2u);

    const std::string pgn_path = dir.path() + "/Peers.pgn";
    const Lines games = pgn_games(pgn_path);
    ASSERT_EQ(games.size(), 2u);
    for (std::size_t i = 0; i < games.size(); ++i) {
        ChessGame game(games[i]);
        EXPECT_EQ(std::to_string(i + 1) + "\t" + game.get_tag("White") + "\t" + game.get_tag("Black") + "\t" +
                      game.get_tag("Result"),
                  played[i]);
        game.goto_start();
        int moves = 0;
        while (!game.forward().empty()) {
            ++moves;
            const std::string comment = game.get_comment();
            const std::string eval = command_value(comment, "eval");
            // Pawns, or "#" and moves to mate; xboard engines give mates as huge scores.
            EXPECT_TRUE(is_number(eval.empty() || eval[0] != '#' ? eval : eval.substr(1), -1e6, 1e6)) << comment;
            EXPECT_TRUE(is_number(command_value(comment, "depth"), 1, 255)) << comment;
            EXPECT_TRUE(is_number(command_value(comment, "acn"), 1, 1e12)) << comment;
        }
        EXPECT_GT(moves, 4);
    }

    // pgn-extract reads both games and keeps every comment command whole.
    const std::string ours = dir.read("Peers.pgn");
    const std::string extracted = run_command(quoted(peer_program("pgn-extract")) + " -s -w100000 " + quoted(pgn_path) + " 2>/dev/null");
    EXPECT_EQ(comment_commands(extracted), comment_commands(ours));
    std::size_t count = 0;
    for (std::size_t at = extracted.find("[Event \"Peers\"]"); at != std::string::npos;
         at = extracted.find("[Event \"Peers\"]", at + 1)) {
        ++count;
    }
    EXPECT_EQ(count, 2u);
}

// Engines whose words hold results, comment commands and a "%" where a line
// of the PGN text may begin: last words before a crash, a refusal of the
// position that names a result (also of one with Black to move, before any
// move), a move named "1-0" and one of 10,000 letters. The event's
// file held a game added by hand, without a line end. Each game is scored
// alike in the runner's list, the .trn and the PGN's result tag as the
// project's reader and pgn-extract read it, the project's reader replays
// every game, no engine word is read as a comment command, each game begins
// on a line of its own, and no line is longer than 255 characters or begins
// with "%".
TEST(TournamentRunnerPeer, AnEnginesWordsInItsGamesTextStayWords)
{
    RunnerDir dir;
    // A shell engine that answers its input lines as the cases given say.
    const auto engine = [&dir](const std::string& name, const std::string& cases) {
        const std::string path = dir.path() + "/" + name;
        std::ofstream(path) << "#!/bin/sh\nwhile read -r line; do\n  case $line in\n" << cases << "  esac\ndone\n";
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        return path;
    };
    const std::string uci = "    uci) echo uciok;;\n    isready) echo readyok;;\n";
    std::string percents;
    for (int i = 0; i < 60; ++i) {
        percents += " %";
    }
    write_engines_cfg(
        dir.path(),
        {{"Player", scripted_fake_engine(dir.path(), "player", "d2d4"), "uci"},
         {"Ender",
          engine("ender", uci + "    go*) echo 'info string [%eval 99] [%emt 9:9:9] [%clk 0:00:01]'\n"
                                "         echo 'info string" + percents + "'; exit 3;;\n"),
          "uci"},
         {"Refuser", engine("refuser", "    edit) echo 'Illegal move (a game ended 1-0 first): edit';;\n"), "xboard_v1"},
         {"Namer", engine("namer", uci + "    go*) echo 'bestmove 1-0';;\n"), "uci"},
         {"Longword", engine("longword", uci + "    go*) echo 'bestmove " + std::string(10000, 'w') + "';;\n"), "uci"}});
    std::ofstream(dir.path() + "/suite.epd") << "rnbqkbnr/pppp1ppp/8/4p3/8/5N2/PPPPPPPP/RNBQKB1R w KQkq -\n"
                                                "rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq -\n";
    write_tournament(dir.path(), {.event = "Words", .level = "fixed_depth 1", .suite = dir.path() + "/suite.epd",
                                  .participants = {"Player", "Ender", "Refuser", "Namer", "Longword"},
                                  .games = {{"1", 1, 1, 2}, {"2", 1, 3, 1}, {"3", 1, 4, 1}, {"4", 2, 1, 3}, {"5", 1, 5, 1}}});
    std::ofstream(dir.path() + "/Words.pgn") << "[Event \"By hand\"]\n[Result \"1-0\"]\n\n1. e4 1-0";

    const RunnerDir::Run run = dir.run("Words");
    ASSERT_EQ(run.status, 0) << run.errors;
    const Lines expected = {"1\tPlayer\tEnder\t1-0", "2\tRefuser\tPlayer\t0-1", "3\tNamer\tPlayer\t0-1",
                            "4\tPlayer\tRefuser\t1-0", "5\tLongword\tPlayer\t0-1"};
    EXPECT_EQ(run.lines, expected);
    EXPECT_EQ(trn_games(dir.read("tournaments/Words.trn")), expected);
    const std::string pgn_path = dir.path() + "/Words.pgn";
    Lines games = pgn_games(pgn_path);
    ASSERT_EQ(games.size(), expected.size() + 1) << dir.read("Words.pgn");
    games.erase(games.begin());
    const std::string extracted =
        run_command(quoted(peer_program("pgn-extract")) + " -s -w100000 " + quoted(pgn_path) + " 2>&1");
    EXPECT_EQ(extracted.rfind("[Event \"By hand\"]\n", 0), 0u) << extracted;
    std::size_t at = extracted.find("[Event \"Words\"]");
    for (std::size_t i = 0; i < games.size(); ++i) {
        const std::string result = expected[i].substr(expected[i].rfind('\t') + 1);
        EXPECT_EQ(ChessGame(games[i]).get_tag("Result"), result) << games[i];
        EXPECT_NO_THROW(ChessGame(games[i]).goto_end()) << games[i];
        at = extracted.find("[Result \"", at);
        ASSERT_NE(at, std::string::npos) << extracted;
        EXPECT_EQ(extracted.substr(at, 10 + result.size()), "[Result \"" + result + "\"") << extracted;
        ++at;
    }
    EXPECT_EQ(extracted.find("[Result \"", at), std::string::npos) << extracted;
    for (const char* command : {"[%clk", "[%emt 9", "[%eval 99"}) {
        EXPECT_EQ(extracted.find(command), std::string::npos) << extracted;
    }
    // Each game the run appends follows an empty line, as the export format
    // parts games, though the file ended inside a line.
    const std::string text = dir.read("Words.pgn");
    for (std::size_t game = text.find("[Event \"Words\"]"); game != std::string::npos;
         game = text.find("[Event \"Words\"]", game + 1)) {
        EXPECT_EQ(text.substr(game - 2, 2), "\n\n") << text.substr(0, game + 20);
    }
    std::istringstream written(text);
    for (std::string line; std::getline(written, line);) {
        EXPECT_LE(line.size(), 255u) << line;
        EXPECT_NE(line.rfind('%', 0), 0u) << line;
        // Each game begins on a line of its own.
        EXPECT_LT(line.find("[Event ") + 1, 2u) << line;
    }
}

// Each engine is told the position its game keeps, the text of the game's
// "FEN" tag, whatever the suite's line held: castling rights without rooks
// to back them once reached Stockfish, which crashed, and the game was
// scored as its failure. A Chess960 start whose king stands off the e-file
// is written with the rooks' files, as every other one.
TEST(TournamentRunnerPeer, StockfishIsToldThePositionOfItsGamesFenTag)
{
    RunnerDir dir;
    write_engines_cfg(dir.path(), {{"Stockfish A", peer_program("stockfish"), "uci"},
                                   {"Stockfish B", peer_program("stockfish"), "uci"}});
    std::ofstream(dir.path() + "/odd.epd") << "4k3/8/8/8/8/8/8/4K3 w KQ - id \"x\";\n"
                                              "rkbnnbqr/pppppppp/8/8/8/8/PPPPPPPP/RKBNNBQR w KQkq -\n";
    TournamentFile tournament{.event = "Odd", .level = "fixed_depth 3", .suite = dir.path() + "/odd.epd",
                              .participants = {"Stockfish A", "Stockfish B"}};
    tournament.games = {{"1", 1, 1, 2}, {"2", 2, 1, 2}};
    write_tournament(dir.path(), tournament);

    const RunnerDir::Run run = dir.run("Odd", 300s);
    ASSERT_EQ(run.status, 0) << run.errors;
    const Lines games = pgn_games(dir.path() + "/Odd.pgn");
    ASSERT_EQ(games.size(), 2u);
    EXPECT_EQ(ChessGame(games[0]).get_tag("FEN"), "4k3/8/8/8/8/8/8/4K3 w - - 0 1");
    EXPECT_EQ(ChessGame(games[0]).get_tag("Result"), "1/2-1/2") << games[0];
    EXPECT_EQ(ChessGame(games[1]).get_tag("FEN"), "rkbnnbqr/pppppppp/8/8/8/8/PPPPPPPP/RKBNNBQR w HAha - 0 1");
    for (const std::string& game : games) {
        EXPECT_EQ(game.find("engine failure"), std::string::npos) << game;
        EXPECT_EQ(game.find("illegal"), std::string::npos) << game;
    }
}

// Two Stockfish engines in their Chess960 mode from starts with the kings on
// the e-file and rooks in the corners: castling reaches each as the king
// taking its rook, so no game is lost by a move of a position it was not in.
// From a start whose castling letters name the rooks' files, where castling
// mates, pgn-extract reads the castling of the recorded game too.
TEST(TournamentRunnerPeer, Chess960MatchOfStockfishEnginesThatCastle)
{
    RunnerDir dir;
    const std::vector<std::string> chess960 = {"UCI_Chess960 value true"};
    write_engines_cfg(dir.path(), {{"Stockfish A", peer_program("stockfish"), "uci", chess960},
                                   {"Stockfish B", peer_program("stockfish"), "uci", chess960}});
    std::ofstream(dir.path() + "/starts.epd") <<
               "rnbbkqnr/pppppppp/8/8/8/8/PPPPPPPP/RNBBKQNR w HAha -\n"
               "rbbnkqnr/pppppppp/8/8/8/8/PPPPPPPP/RBBNKQNR w HAha -\n"
               "4rkr1/4p1p1/8/8/8/8/8/1RB3KR w HB -\n";
    TournamentFile tournament{.event = "Castles", .level = "fixed_depth 3", .suite = dir.path() + "/starts.epd",
                              .participants = {"Stockfish A", "Stockfish B"}};
    tournament.games = {{"1", 1, 1, 2}, {"2", 1, 2, 1}, {"3", 2, 1, 2}, {"4", 2, 2, 1}, {"5", 3, 1, 2}};
    write_tournament(dir.path(), tournament);

    const RunnerDir::Run run = dir.run("Castles", 300s);
    ASSERT_EQ(run.status, 0) << run.errors;
    const Lines games = pgn_games(dir.path() + "/Castles.pgn");
    ASSERT_EQ(games.size(), 5u);
    EXPECT_NE(games[4].find("1.O-O#"), std::string::npos) << games[4];
    const std::string extracted = run_command(quoted(peer_program("pgn-extract")) + " -s -w100000 " +
                                              quoted(dir.path() + "/Castles.pgn") + " 2>&1");
    EXPECT_EQ(extracted.find("forbidden"), std::string::npos) << extracted;
    EXPECT_NE(extracted.find("1. O-O#"), std::string::npos) << extracted;
    int castled = 0;
    for (const std::string& game : games) {
        EXPECT_EQ(game.find("illegal"), std::string::npos) << game;
        castled += game.find(".O-O") != std::string::npos;
    }
    EXPECT_GE(castled, 2);
}

// The same engines with nothing set in engines.cfg: the program tells each
// whether its game is Chess960, from a Chess960 start and from the standard
// one alike, so every castling is read as meant and no game is lost by an
// illegal move; where castling mates, it mates.
TEST(TournamentRunnerPeer, Chess960MatchOfStockfishEnginesToldOfTheirGames)
{
    RunnerDir dir;
    write_engines_cfg(dir.path(), {{"Stockfish A", peer_program("stockfish"), "uci"},
                                   {"Stockfish B", peer_program("stockfish"), "uci"}});
    std::ofstream(dir.path() + "/starts.epd") << "bqnb1rkr/pp3ppp/3ppn2/2p5/5P2/P2P4/NPP1P1PP/BQ1BNRKR w HFhf -\n"
                                                 "4rkr1/4p1p1/8/8/8/8/8/1RB3KR w HB -\n"
                                                 "4k3/8/8/8/8/8/8/4K2R w K -\n";
    TournamentFile tournament{.event = "Told", .level = "fixed_depth 8", .suite = dir.path() + "/starts.epd",
                              .participants = {"Stockfish A", "Stockfish B"}};
    tournament.games = {{"1", 1, 1, 2}, {"2", 1, 2, 1}, {"3", 2, 1, 2}, {"4", 3, 1, 2}};
    write_tournament(dir.path(), tournament);

    const RunnerDir::Run run = dir.run("Told", 300s);
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors.find("Chess960"), std::string::npos) << run.errors;
    const Lines games = pgn_games(dir.path() + "/Told.pgn");
    ASSERT_EQ(games.size(), 4u);
    EXPECT_NE(games[2].find("1.O-O#"), std::string::npos) << games[2];
    int castled = 0;
    for (const std::string& game : games) {
        EXPECT_EQ(game.find("illegal"), std::string::npos) << game;
        castled += game.find(".O-O") != std::string::npos || game.find("...O-O") != std::string::npos;
    }
    EXPECT_GE(castled, 3);
}

}
}
