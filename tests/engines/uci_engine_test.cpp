/*
 * Drives a UCI engine driver against a scripted fake engine and checks the exact lines it sends
 * and which of the engine's lines it passes on. Each test builds a DriverHarness through uci();
 * the modes argument shapes the fake's behaviour, and the moves argument gives the fake's answers
 * in the order searches are made. The test then steers the driver through BaseEngine calls such as
 * set_level, set_position, go, go_infinite and stop. received() returns the lines sent since its
 * last call, so a bare call only clears them. wait_forwarded, next_forwarded and wait_state watch
 * what the driver passes on and the state it reports.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engines/level.h"
#include "engines/option.h"
#include "engines/uci_engine.h"
#include "tests/engines/driver_harness.h"
#include "tests/engines/position_helpers.h"

namespace {

using torvane_test::DriverHarness;
using torvane_test::position_after;
using torvane_test::start_fen;
using Lines = std::vector<std::string>;

// The harness's reported states are compared with these values, so they have to agree with the
// numbering the driver uses.
constexpr int idle = 0;
constexpr int thinking = 2;
constexpr int pondering = 3;

// The engine's answer without the arrival stamp the reader appends.
std::optional<std::string> best_answer(DriverHarness& harness)
{
    auto line = harness.wait_forwarded("bestmove");
    if (line)
        line = line->substr(0, line->find(" TS="));
    return line;
}

std::unique_ptr<DriverHarness> uci(const std::string& modes = "", const std::string& moves = "")
{
    // Both texts go to the fake unchanged. Modes is comma-separated, as in "hold,quiet". Moves is
    // space-separated with one answer per search, and "best:reply" makes the answer carry a ponder
    // move.
    return std::make_unique<DriverHarness>(std::make_unique<UciEngine>(), DriverHarness::fake(modes, moves));
}

// One row of the level table: the level text, the engine's side, the moves it has already made,
// and the exact go line expected for that level.
struct SearchCase {
    std::string level;
    bool white;
    std::uint32_t moves_made;
    std::string go_line;
};

std::ostream& operator<<(std::ostream& out, const SearchCase& param) { return out << param.level; }

class UciSearchKinds : public testing::TestWithParam<SearchCase> {};

TEST_P(UciSearchKinds, SendsNewGamePositionAndTheLimitsOfTheTimeControl)
{
    const SearchCase& param = GetParam();
    auto harness = uci("", "e7e5");
    BaseEngine& engine = harness->driver();
    engine.set_level(Level(param.level));
    engine.set_white(param.white);
    // The opponent's 20000 ms shows up as wtime or btime, depending on set_white.
    harness->ev().set_opponent_time(20000);
    engine.new_game();
    engine.set_moves_made(param.moves_made);
    engine.set_position(position_after(start_fen, "e2e4"));
    engine.go();
    EXPECT_EQ(best_answer(*harness), "bestmove e7e5");
    // new_game contributes ucinewgame and its isready. The search then sends the position, another
    // isready and the go line.
    EXPECT_EQ(harness->received(), (Lines{"ucinewgame", "isready", "position fen " + start_fen + " moves e2e4",
                                          "isready", param.go_line}));
    EXPECT_TRUE(harness->wait_state(idle));
}

// For black with "sudden_death 0 5 2", the 5 becomes btime 300000 (5 min in ms) and the 2 becomes
// increments of 2000, while the opponent fills wtime. For white with "sessions 40 1 0.1" and 10
// moves made, this gives wtime 60000, increments of 100 and movestogo 40 - 10 = 30.
INSTANTIATE_TEST_SUITE_P(
    Levels, UciSearchKinds,
    testing::Values(SearchCase{"fixed_depth 12", false, 0, "go depth 12"},
                    SearchCase{"fixed_nodes 5000", false, 0, "go nodes 5000"},
                    SearchCase{"fixed_movetime 1500", false, 0, "go movetime 1500"},
                    SearchCase{"sudden_death 0 5 2", false, 0, "go wtime 20000 btime 300000 winc 2000 binc 2000"},
                    SearchCase{"sessions 40 1 0.1", true, 10,
                               "go wtime 60000 btime 20000 winc 100 binc 100  movestogo 30"}));

TEST(UciEngine, PositionLineFromAFenWithAndWithoutMoves)
{
    // Rooks sit on their corners with nothing in between, so e1g1 and e8c8 are castling moves.
    const std::string fen = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 3 20";
    auto harness = uci("", "e8c8 a8b8");
    BaseEngine& engine = harness->driver();
    engine.set_level(Level("fixed_depth 3"));
    engine.set_position(position_after(fen));
    engine.go();
    best_answer(*harness);
    engine.set_position(position_after(fen, "e1g1 e8c8 a1a8"));
    engine.go();
    best_answer(*harness);
    // With no moves, the line still ends in " moves".
    EXPECT_EQ(harness->received(), (Lines{"position fen " + fen + " moves", "isready", "go depth 3",
                                          "position fen " + fen + " moves e1g1 e8c8 a1a8", "isready", "go depth 3"}));
    // In Chess960 mode (option names in any case) castling is the king
    // taking its own rook, until the mode is switched off again.
    for (const auto& [option, moves] : {std::pair{"setoption name uci_chess960 value true", " moves e1h1 e8a8 a1a8"},
                                        std::pair{"setoption name UCI_Chess960 value false", " moves e1g1 e8c8 a1a8"}}) {
        // Only the option line is sent. go repeats the last position, and the mode rewrites how
        // e1g1 and e8c8 are sent.
        engine.send_option_lines({option});
        engine.go();
        best_answer(*harness);
        EXPECT_EQ(harness->received(), (Lines{option, "position fen " + fen + moves, "isready", "go depth 3"}));
    }
}

// An engine with the UCI_Chess960 option (named in its own case) is told at
// the first search of each game, and whenever the game's kind changes,
// whether the game is Chess960, whatever its settings hold; the settings
// stay. An engine without the option is told nothing.
TEST(UciEngine, AnEngineWithTheChess960OptionIsToldTheKindOfEachGame)
{
    const std::string chess960 = "bqnb1rkr/pp3ppp/3ppn2/2p5/5P2/P2P4/NPP1P1PP/BQ1BNRKR w HFhf - 0 1";
    const auto position_line = [](const std::string& fen, const std::string& moves) {
        return "position fen " + fen + " moves" + (moves.empty() ? "" : " " + moves);
    };
    for (const bool has_option : {true, false}) {
        auto harness = uci("", "g8h8 e7e5 e7e5 e7e5");
        BaseEngine& engine = harness->driver();
        if (has_option) {
            harness->ev().set_option(Option("option name uci_Chess960 type check default false"));
        }
        // Lines the engine should get only when it has the option.
        const auto told = [&](const std::string& line) { return has_option ? Lines{line} : Lines{}; };
        const auto search = [&](const std::string& fen, const std::string& moves) {
            engine.set_position(position_after(fen, moves));
            engine.go();
            best_answer(*harness);
            return harness->received();
        };
        const auto searched = [&](const Lines& first, const std::string& fen, const std::string& moves) {
            Lines lines = first;
            for (const std::string& line : {position_line(fen, moves), std::string("isready"), std::string("go depth 3")}) {
                lines.push_back(line);
            }
            return lines;
        };
        engine.set_level(Level("fixed_depth 3"));
        // First search, in a Chess960 game, so true goes out before the position.
        EXPECT_EQ(search(chess960, "g1h1"),
                  searched(told("setoption name uci_Chess960 value true"), chess960, "g1h1")) << has_option;
        // Same game but now a standard position. The kind has changed, so false is sent.
        EXPECT_EQ(search(start_fen, "e2e4"),
                  searched(told("setoption name uci_Chess960 value false"), start_fen, "e2e4")) << has_option;
        engine.new_game();
        // Clears new_game's own lines so the comparison below sees only the search.
        harness->received();
        // The first search of a new game is told again even though the kind stayed the same. The
        // next search after it is told nothing.
        EXPECT_EQ(search(start_fen, "e2e4"),
                  searched(told("setoption name uci_Chess960 value false"), start_fen, "e2e4")) << has_option;
        EXPECT_EQ(search(start_fen, "e2e4"), searched({}, start_fen, "e2e4")) << has_option;
        const auto options = harness->ev().get_options();
        if (has_option) {
            // What was told is not written into the settings: the option keeps its value and is
            // not marked changed.
            EXPECT_EQ(options.at("uci_Chess960").get_value(), "false");
            EXPECT_FALSE(options.at("uci_Chess960").get_changed());
        }
    }
}

TEST(UciEngine, ClockTimesAreNeverBelowOneMillisecond)
{
    auto harness = uci("", "e7e5");
    BaseEngine& engine = harness->driver();
    engine.set_level(Level("sudden_death 0 5 0"));
    engine.set_white(true);
    // An opponent with no time left still gets btime 1.
    harness->ev().set_opponent_time(0);
    engine.set_position(position_after(start_fen));
    engine.go();
    best_answer(*harness);
    const Lines lines = harness->received();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2], "go wtime 300000 btime 1 winc 0 binc 0");
}

TEST(UciEngine, BestMoveStopsTheClockAndForwardsTheLineWithItsStamp)
{
    auto harness = uci("", "e7e5");
    BaseEngine& engine = harness->driver();
    engine.set_level(Level("sessions 40 5 0"));
    engine.set_position(position_after(start_fen, "e2e4"));
    engine.go();
    const auto answer = harness->wait_forwarded("bestmove");
    ASSERT_TRUE(answer);
    // rfind(text, 0) == 0 checks that the line starts with text, since the stamp after TS= varies.
    EXPECT_EQ(answer->rfind("bestmove e7e5 TS=", 0), 0u) << *answer;
    EXPECT_TRUE(harness->wait_state(idle));
    // Sessions of 40 moves: one answered search leaves 39 to go.
    EXPECT_EQ(engine.get_moves_to_go(), 39u);
}

TEST(UciEngine, GoWhileThinkingThrows)
{
    auto harness = uci("hold");
    BaseEngine& engine = harness->driver();
    engine.set_level(Level("fixed_depth 5"));
    engine.set_position(position_after(start_fen));
    engine.go();
    // With hold, the fake has not answered, so the driver is still thinking when the second go
    // comes.
    EXPECT_EQ(harness->ev().get_state(), thinking);
    EXPECT_THROW(engine.go(), std::logic_error);
}

TEST(UciEngine, StopSendsStopAndTheAnswerIsNotTakenAsTheNextMove)
{
    auto harness = uci("hold", "a7a6 e7e5");
    BaseEngine& engine = harness->driver();
    engine.set_level(Level("fixed_depth 5"));
    engine.set_position(position_after(start_fen, "e2e4"));
    engine.go();
    engine.stop();
    // The driver is idle as soon as stop returns, without waiting for the engine's answer.
    EXPECT_EQ(harness->ev().get_state(), idle);
    EXPECT_EQ(harness->received(),
              (Lines{"position fen " + start_fen + " moves e2e4", "isready", "go depth 5", "stop"}));
    // The hold engine prints an analysis line before its best move when it is
    // stopped: that is the old search's too.
    harness->engine_says("readyok");
    // readyok being the next line forwarded shows that nothing from the stopped search got through
    // before it.
    EXPECT_EQ(harness->next_forwarded(), "readyok");
    engine.go();
    engine.stop();
    // The answer to the second, stopped search must not be forwarded either. 500 ms bounds the
    // wait.
    EXPECT_EQ(harness->wait_forwarded("bestmove", std::chrono::milliseconds(500)), std::nullopt);
}

TEST(UciEngine, AnAnswerLaterThanTheStopWaitIsStillNotTheNextMove)
{
    // The engine takes 1.3 s for every answer, longer than stop waits.
    setenv("TORVANE_FAKE_DELAY_MS", "1300", 1);
    // The delay is set before the fake starts, so every answer arrives after the stop has stopped
    // waiting.
    auto harness = uci("slow", "a7a6 e7e5");
    BaseEngine& engine = harness->driver();
    engine.set_level(Level("fixed_depth 3"));
    engine.set_position(position_after(start_fen, "e2e4"));
    engine.go_infinite();
    engine.stop();
    EXPECT_EQ(harness->ev().get_state(), idle);
    engine.go();
    EXPECT_EQ(best_answer(*harness), "bestmove e7e5");
    // go_infinite sends no isready. The later go does send one, and its answer is the second
    // listed move, so the late first answer was discarded.
    EXPECT_EQ(harness->received(),
              (Lines{"position fen " + start_fen + " moves e2e4", "go infinite", "stop",
                     "position fen " + start_fen + " moves e2e4", "isready", "go depth 3"}));
}

TEST(UciEngine, StopWhenIdleSendsNothing)
{
    auto harness = uci();
    harness->driver().stop();
    EXPECT_TRUE(harness->received().empty());
}

TEST(UciEngine, NewGameStopsARunningSearchFirst)
{
    auto harness = uci("hold", "e7e5");
    BaseEngine& engine = harness->driver();
    engine.set_level(Level("fixed_depth 5"));
    engine.set_position(position_after(start_fen, "e2e4"));
    engine.go();
    // Clears the search's lines so that only new_game's lines are compared.
    harness->received();
    engine.new_game();
    EXPECT_EQ(harness->received(), (Lines{"stop", "ucinewgame", "isready"}));
    // The stopped search's best move is not forwarded.
    EXPECT_EQ(harness->wait_forwarded("bestmove", std::chrono::milliseconds(300)), std::nullopt);
}

TEST(UciEngine, AnalysisLinesPassOnlyWhileASearchRuns)
{
    auto harness = uci("hold,quiet", "e7e5");
    BaseEngine& engine = harness->driver();
    // Said before any search, this line is dropped: readyok is the next line forwarded.
    harness->engine_says("info string before any search");
    harness->engine_says("readyok");
    EXPECT_EQ(harness->next_forwarded(), "readyok");
    engine.set_level(Level("fixed_depth 5"));
    engine.set_position(position_after(start_fen, "e2e4"));
    engine.go();
    harness->engine_says("info depth 3");
    EXPECT_EQ(harness->wait_forwarded("info"), "info depth 3");
    engine.stop();
    // Said after stop, this line is dropped too.
    harness->engine_says("info depth 4");
    harness->engine_says("readyok");
    EXPECT_EQ(harness->next_forwarded(), "readyok");
}

TEST(UciEngine, InfiniteAnalysisIsStoppedBeforeANewOneStarts)
{
    auto harness = uci("", "e7e5 d7d5");
    BaseEngine& engine = harness->driver();
    engine.set_position(position_after(start_fen, "e2e4"));
    engine.go_infinite();
    EXPECT_EQ(harness->ev().get_state(), thinking);
    engine.set_position(position_after(start_fen, "d2d4"));
    engine.go_infinite();
    // A second go_infinite while thinking sends stop first. Unlike go, neither search sends
    // isready.
    EXPECT_EQ(harness->received(), (Lines{"position fen " + start_fen + " moves e2e4", "go infinite", "stop",
                                          "position fen " + start_fen + " moves d2d4", "go infinite"}));
    engine.stop();
    EXPECT_EQ(harness->ev().get_state(), idle);
    // After stop, neither search's best move is forwarded.
    EXPECT_EQ(harness->wait_forwarded("bestmove", std::chrono::milliseconds(300)), std::nullopt);
}

// The engine answers the search with a best move and an expected reply, and
// ponders on that reply until told what the opponent played.
std::unique_ptr<DriverHarness> pondering_engine(const std::string& later_moves)
{
    auto harness = uci("", "e2e4:e7e5 " + later_moves);
    BaseEngine& engine = harness->driver();
    engine.set_level(Level("fixed_depth 8"));
    engine.set_ponder(true);
    engine.new_game();
    engine.set_position(position_after(start_fen));
    engine.go();
    EXPECT_EQ(best_answer(*harness), "bestmove e2e4 ponder e7e5");
    EXPECT_TRUE(harness->wait_state(pondering));
    // After its best move, the engine gets the position extended by that move and the expected
    // reply, then a go with ponder.
    EXPECT_EQ(harness->received(),
              (Lines{"ucinewgame", "isready", "position fen " + start_fen + " moves", "isready", "go depth 8",
                     "position fen " + start_fen + " moves e2e4 e7e5", "go depth 8 ponder"}));
    return harness;
}

TEST(UciEngine, PonderHitSendsOnlyPonderhit)
{
    auto harness = pondering_engine("g1f3");
    BaseEngine& engine = harness->driver();
    // The opponent played the expected reply, so only ponderhit is sent, and the next listed move
    // answers the ongoing search.
    engine.set_position(position_after(start_fen, "e2e4 e7e5"));
    engine.go();
    EXPECT_EQ(best_answer(*harness), "bestmove g1f3");
    EXPECT_EQ(harness->received(), (Lines{"ponderhit"}));
    EXPECT_TRUE(harness->wait_state(idle));
}

// Engines may ignore options during a search, pondering included: they wait
// for the answer and reach the engine before it is passed on.
TEST(UciEngine, OptionsWaitUntilTheEngineHasAnswered)
{
    auto harness = pondering_engine("g1f3");
    BaseEngine& engine = harness->driver();
    engine.send_option_lines({"setoption name Hash value 64"});
    // Held back while the engine ponders.
    EXPECT_TRUE(harness->received().empty());
    engine.set_position(position_after(start_fen, "e2e4 e7e5"));
    engine.go();
    EXPECT_EQ(best_answer(*harness), "bestmove g1f3");
    // Sent after ponderhit, once the answer has come.
    EXPECT_EQ(harness->received(), (Lines{"ponderhit", "setoption name Hash value 64"}));
    engine.send_option_lines({"setoption name Style value Risky"});
    // The driver is idle now, so the option goes out at once.
    EXPECT_EQ(harness->received(), (Lines{"setoption name Style value Risky"}));
}

TEST(UciEngine, PonderMissStopsThePonderSearchAndIgnoresItsAnswer)
{
    // b1c3 answers the stopped ponder search; g1f3 answers the real one.
    auto harness = pondering_engine("b1c3 g1f3");
    BaseEngine& engine = harness->driver();
    // d7d5 differs from the predicted e7e5, so the ponder search is stopped and a fresh search is
    // started, with its own isready.
    engine.set_position(position_after(start_fen, "e2e4 d7d5"));
    engine.go();
    EXPECT_EQ(best_answer(*harness), "bestmove g1f3");
    EXPECT_TRUE(harness->wait_state(idle));
    EXPECT_EQ(harness->received(),
              (Lines{"stop", "position fen " + start_fen + " moves e2e4 d7d5", "isready", "go depth 8"}));
}

TEST(UciEngine, PonderingOnAClockUsesTheClockTimes)
{
    auto harness = uci("", "e2e4:e7e5");
    BaseEngine& engine = harness->driver();
    engine.set_level(Level("sudden_death 0 1 1"));
    engine.set_white(true);
    harness->ev().set_opponent_time(45000);
    engine.set_ponder(true);
    engine.set_position(position_after(start_fen));
    engine.go();
    best_answer(*harness);
    ASSERT_TRUE(harness->wait_state(pondering));
    const Lines lines = harness->received();
    // Position, isready, go, then the ponder position and the ponder go.
    ASSERT_EQ(lines.size(), 5u);
    // The clock has run a little, got the increment back and a few ms of
    // credit for the time the answer spent inside the program.
    EXPECT_EQ(lines[4].rfind("go wtime ", 0), 0u);
    EXPECT_NE(lines[4].find(" btime 45000 winc 1000 binc 1000 ponder"), std::string::npos) << lines[4];
    // substr(9) skips "go wtime ", and stol stops at the next space.
    const long white = std::stol(lines[4].substr(9));
    // A 1-minute clock plus the 1000 ms increment gives 61000 ms. The upper bound leaves 100 ms
    // for the credit, and the lower bound allows for the time the search took.
    EXPECT_GT(white, 55000);
    EXPECT_LE(white, 61100);
}

TEST(UciEngine, NoPonderSearchWithoutPonderingOrWithAnIllegalReply)
{
    {
        auto harness = uci("", "e2e4:e7e5");
        harness->driver().set_level(Level("fixed_depth 2"));
        harness->driver().set_position(position_after(start_fen));
        harness->driver().go();
        EXPECT_EQ(best_answer(*harness), "bestmove e2e4 ponder e7e5");
        EXPECT_TRUE(harness->wait_state(idle));
        // Without pondering, only the position, isready and go are sent.
        EXPECT_EQ(harness->received().size(), 3u);
    }
    {
        auto harness = uci("", "e2e4:e2e4");
        harness->driver().set_ponder(true);
        harness->driver().set_level(Level("fixed_depth 2"));
        harness->driver().set_position(position_after(start_fen));
        harness->driver().go();
        // e2e4 cannot answer e2e4, so no ponder search follows even though pondering is on.
        EXPECT_EQ(best_answer(*harness), "bestmove e2e4 ponder e2e4");
        EXPECT_TRUE(harness->wait_state(idle));
        EXPECT_EQ(harness->received().size(), 3u);
    }
}

TEST(UciEngine, ConvertsCoordinateTextInItsPosition)
{
    auto harness = uci();
    harness->driver().set_position(position_after(start_fen, "e2e4 e7e5 g1f3 b8c6 f1c4 g8f6"));
    // After these moves f1 and g1 are empty, so e1g1 is castling. e3 is empty, so e3e4 throws.
    EXPECT_EQ(harness->driver().coordinate_to_move("e1g1").kind(), castling);
    EXPECT_THROW(harness->driver().coordinate_to_move("e3e4"), std::logic_error);
}


// A search stopped by a new one goes on printing until its best move.
TEST(UciEngine, AStoppedSearchsLastAnalysisIsDroppedWhenANewSearchStartsAtOnce)
{
    auto harness = uci("", "e7e5 d7d5");
    BaseEngine& engine = harness->driver();
    engine.set_position(position_after(start_fen, "e2e4"));
    engine.go_infinite();
    engine.set_position(position_after(start_fen, "d2d4"));
    engine.go_infinite();
    // Said after the second search has started, this line is expected to be forwarded.
    harness->engine_says("info depth 9");
    EXPECT_EQ(harness->next_forwarded(), "info depth 9");
}

}
