/*
 * Checks the chess clock's arithmetic and timing: the budget a time control sets, how booked moves
 * add increments and, at each session's end, a fresh session's time, how moves to go count down,
 * how an arrival stamp credits time, and how the stopwatch that start() runs draws on the budget
 * until move_done stops it. Copies, the text form, and booking and reading from two threads are
 * checked too. Each test sets the time control before it books moves. Timing tests bound their
 * results by steady_clock readings taken around the calls instead of expecting exact sleeps.
 */
#include "engines/chess_clock.h"
#include "tests/support/test_time.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <ostream>

namespace {

using torvane_test::scaled;
using namespace std::chrono_literals;

// Books the given number of moves with no thinking time and no stamp.
void book_moves(ChessClock& clock, int moves)
{
    // A stamp of 0 earns no arrival credit, so each booked move adds only its increment and any
    // session time.
    for (int i = 0; i < moves; ++i) {
        clock.move_done(0);
    }
}

TEST(ChessClock, TimeControlSetsTheFirstBudget)
{
    ChessClock clock;
    clock.set_time_control(Level("sessions 40 0:10 0.1"));
    // 0:10 is ten seconds, 10000 ms, and the 0.1 increment is 100 ms.
    EXPECT_EQ(clock.time_left_now(), 10000);
    EXPECT_EQ(clock.moves_to_go(), 40u);
    EXPECT_EQ(clock.increment(), 100u);
    // The text shows the increment in whole seconds, so 0.1 prints as 0.
    EXPECT_EQ(clock.to_string(), "40 0:10 0");
}

// One row: the level text, the moves made before booking, how many moves to book, and the expected
// time left, moves made in the session and time shown at the last move.
struct SessionCase {
    const char* level;
    std::uint32_t moves_before;
    int booked;
    std::int64_t time_left;
    std::uint32_t moves_made;
    // What the clock showed when the last move came: before its increment
    // and the session time that move earned.
    std::int64_t left_at_last_move;
};

// Names each row in the test output by its level and move counts.
void PrintTo(const SessionCase& c, std::ostream* out)
{
    *out << c.level << ", " << c.booked << " moves after " << c.moves_before;
}

class ChessClockSessions : public ::testing::TestWithParam<SessionCase> {};

TEST_P(ChessClockSessions, Budget)
{
    const SessionCase& c = GetParam();
    ChessClock clock;
    clock.set_time_control(Level(c.level));
    clock.set_moves_made(c.moves_before);
    book_moves(clock, c.booked);
    EXPECT_EQ(clock.time_left_now(), c.time_left);
    EXPECT_EQ(clock.get_moves_made(), c.moves_made);
    EXPECT_EQ(clock.time_left_at_move(), c.left_at_last_move);
}

// With 40 0:10 0.1, booking 40 moves adds 40 increments of 100 ms and, at the 40th, another 10000
// ms session: 10000 + 4000 + 10000 = 24000 ms. The session count wraps to 0. Just before that last
// move the clock showed 10000 + 39 * 100.
INSTANTIATE_TEST_SUITE_P(
    Examples, ChessClockSessions,
    ::testing::Values(
        // 40 moves: every increment and one more session.
        SessionCase{"sessions 40 0:10 0.1", 0, 40, 10000 + 40 * 100 + 10000, 0, 10000 + 3900},
        SessionCase{"sessions 40 0:10 0.1", 0, 39, 10000 + 3900, 39, 10000 + 3800},
        SessionCase{"sessions 40 0:10 0.1", 0, 80, 10000 + 80 * 100 + 2 * 10000, 0, 10000 + 7900 + 10000},
        SessionCase{"sessions 40 0:10 0.1", 0, 0, 10000, 0, 10000},
        // Sudden death: the session time is never added again.
        SessionCase{"sudden_death 0 1 2", 0, 100, 60000 + 100 * 2000, 100, 60000 + 99 * 2000},
        // A game starting after 45 opening moves is 5 moves into its session:
        // 35 more moves reach the session's end.
        SessionCase{"sessions 40 1 0", 45, 34, 60000, 39, 60000},
        SessionCase{"sessions 40 1 0", 45, 35, 120000, 0, 60000},
        SessionCase{"sessions 40 1 0", 80, 40, 120000, 0, 60000}));

TEST(ChessClock, MovesToGoCountsDownAndWrapsForSuddenDeath)
{
    ChessClock clock;
    clock.set_time_control(Level("sessions 40 0:10 0.1"));
    book_moves(clock, 39);
    // After 39 of 40 moves one is left. Setting 7 to go puts the count at 40 - 7 = 33 made.
    EXPECT_EQ(clock.moves_to_go(), 1u);
    clock.set_moves_to_go(7);
    EXPECT_EQ(clock.get_moves_made(), 33u);
    clock.set_time_control(Level("sudden_death 0 5 0"));
    book_moves(clock, 3);
    // moves_to_go is unsigned, so three moves booked under a 0-move sudden death read as -3 only
    // through a signed cast.
    EXPECT_EQ(static_cast<std::int32_t>(clock.moves_to_go()), -3);
}

TEST(ChessClock, ArrivalStampCreditsTheTimeSinceArrival)
{
    ChessClock clock;
    clock.set_time_control(Level("sessions 40 1 0"));
    const auto before = std::chrono::steady_clock::now();
    // timestamp_ms gives the clock's current time in milliseconds as text. A stamp 30 ms earlier
    // is a move that arrived 30 ms ago.
    std::uint64_t now = std::stoull(clock.timestamp_ms());
    clock.move_done(now - 30);
    std::int64_t credit = clock.time_left_now() - 60000;
    const auto between = std::chrono::ceil<std::chrono::milliseconds>(std::chrono::steady_clock::now() - before);
    // The credit is at least the 30 ms the stamp claims, and at most that plus the time the calls
    // took.
    EXPECT_GE(credit, 30);
    // The stamp is whole milliseconds, cut short by up to one.
    EXPECT_LE(credit, 30 + between.count() + 1);

    clock.restart();
    clock.move_done(0);
    EXPECT_EQ(clock.time_left_now(), 60000) << "no stamp, no credit";

    clock.restart();
    clock.move_done(0xffffffffULL);
    EXPECT_EQ(clock.time_left_now(), 60000) << "a stamp from before the wrap earns nothing";
}

TEST(ChessClock, ThinkingUsesTheBudgetAndStopsWithTheMove)
{
    ChessClock clock;
    clock.set_time_control(Level("sessions 40 1 0"));
    clock.restart();
    clock.start();
    auto deadline = std::chrono::steady_clock::now() + scaled(10s);
    // Polls instead of sleeping a fixed time, and gives up after a scaled 10 s, so a stalled
    // stopwatch fails the expectations below instead of hanging.
    while (clock.move_time() < 20 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_GE(clock.move_time(), 20);
    EXPECT_LE(clock.time_left_now(), 60000 - 20);
    // move_done stops the stopwatch. After the 5 ms sleep neither reading may change, and the
    // budget lost equals the move time exactly.
    clock.move_done(0);
    std::int64_t left = clock.time_left_now();
    std::int64_t spent = clock.move_time();
    std::this_thread::sleep_for(scaled(5ms).duration());
    EXPECT_EQ(clock.time_left_now(), left);
    EXPECT_EQ(clock.move_time(), spent);
    EXPECT_EQ(left, 60000 - spent);

    // Counted on from the earlier move, it would show at least spent + 5.
    const auto before = std::chrono::steady_clock::now();
    clock.start();
    const std::int64_t shown = clock.move_time();
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - before);
    EXPECT_LE(shown, waited.count() + 1) << "a new move starts from the total of the earlier ones";
}

TEST(ChessClock, CopyHasAFreshStoppedStopwatch)
{
    ChessClock clock;
    clock.set_time_control(Level("sessions 40 1 0"));
    clock.start();
    auto deadline = std::chrono::steady_clock::now() + scaled(10s);
    // Waits until the running stopwatch has used at least 10 ms of the 60000 ms budget, so the
    // original reads less than its copy.
    while (clock.time_left_now() > 59990 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ChessClock copy(clock);
    EXPECT_EQ(copy.time_left_now(), 60000);
    EXPECT_LT(clock.time_left_now(), 60000);

    ChessClock assigned;
    assigned.set_time_control(Level("sessions 20 2 0"));
    // Assignment takes the source's 40-move control over the earlier 20-move one, but, like the
    // copy, not its running stopwatch.
    assigned = clock;
    EXPECT_EQ(assigned.time_left_now(), 60000);
    EXPECT_EQ(assigned.moves_to_go(), 40u);
}

TEST(ChessClock, SetTimeLeftResetsTheStopwatch)
{
    ChessClock clock;
    clock.set_time_control(Level("sessions 40 1 0"));
    clock.start();
    // Setting the time left while the stopwatch runs drops what it had counted, so the reading is
    // exactly the value set.
    clock.set_time_left(1234);
    EXPECT_EQ(clock.time_left_now(), 1234);
}

TEST(ChessClock, TextShowsSecondsOnlyWhenThereAreAny)
{
    ChessClock clock;
    clock.set_time_control(Level("sessions 40 5:07 2.5"));
    // 5:07 is five minutes and seven seconds, and the 2.5 increment prints cut to 2. Below, a
    // whole-minute base prints with no seconds part.
    EXPECT_EQ(clock.to_string(), "40 5:07 2");
    clock.set_time_control(Level("sudden_death 0 3 0"));
    EXPECT_EQ(clock.to_string(), "0 3 0");
}

// The driver thread books moves while the manager's thread reads the clock.
TEST(ChessClock, BookingAndReadingFromTwoThreads)
{
    ChessClock clock;
    clock.set_time_control(Level("sessions 40 1 0.01"));
    const auto before = std::chrono::steady_clock::now();
    std::thread driver([&] {
        // Each start and move_done pair runs the stopwatch briefly and books a move, while the
        // main thread reads the clock at the same time.
        for (int i = 0; i < 400; ++i) {
            clock.start();
            clock.move_done(0);
        }
    });
    std::int64_t lowest = 60000;
    for (int i = 0; i < 2000; ++i) {
        lowest = std::min(lowest, clock.time_left_now());
        EXPECT_LE(clock.moves_to_go(), 40u);
    }
    driver.join();
    // 400 moves of a 40-move control end ten sessions of 60000 ms and earn 400 increments of 10
    // ms: 60000 + 4000 + 600000 ms. The stopwatch time taken off that is at most how long the run
    // took.
    const auto ran = std::chrono::ceil<std::chrono::milliseconds>(std::chrono::steady_clock::now() - before);
    EXPECT_GT(lowest, 0);
    // Less the time the driver spent between its starts and bookings, which
    // is at most the time it ran (and a millisecond of rounding).
    EXPECT_GE(clock.time_left_now(), 60000 + 400 * 10 + 10 * 60000 - ran.count() - 1);
}

}
