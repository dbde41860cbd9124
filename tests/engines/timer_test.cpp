#include "engines/chess_clock.h"
#include "engines/timer.h"
#include "process/engine_groups.h"
#include "process/job_control.h"
#include "process/program_clock.h"
#include "process/signal_actions.h"
#include "tests/engines/engine_receiver.h"
#include "tests/support/process_group.h"
#include "tests/support/test_time.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using torvane_test::scaled;

// A program of the test's own, killed and reaped when the test ends,
// however it ends.
struct KilledAtEnd {
    pid_t pid;
    ~KilledAtEnd()
    {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
};

// Waits until the timer has measured at least the given time; the system clock
// gives no promise about sleeps, so the test looks at the reading itself.
void wait_for_reading(Timer& timer, double seconds)
{
    auto deadline = std::chrono::steady_clock::now() + scaled(10s);
    while (timer.current_run().value() < seconds && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);
    }
}

TEST(Timer, NewAndResetReadZero)
{
    Timer timer;
    EXPECT_EQ(timer.elapsed().value(), 0.0);
    timer.start();
    wait_for_reading(timer, 0.005);
    timer.reset();
    EXPECT_EQ(timer.elapsed().value(), 0.0);
    EXPECT_EQ(timer.elapsed().value(), 0.0) << "a reset timer is stopped";
}

TEST(Timer, RunsAccumulateAndStoppedReadingStays)
{
    Timer timer;
    timer.start();
    wait_for_reading(timer, 0.02);
    timer.stop();
    double first = timer.elapsed().value();
    EXPECT_GE(first, 0.02);
    timer.stop();
    EXPECT_EQ(timer.elapsed().value(), first) << "stop on a stopped timer changes nothing";
    std::this_thread::sleep_for(scaled(5ms).duration());
    EXPECT_EQ(timer.elapsed().value(), first);
    timer.start();
    wait_for_reading(timer, 0.01);
    timer.stop();
    EXPECT_GE(timer.elapsed().value(), first + 0.01);
}

TEST(Timer, SecondStartDropsTheUnfinishedRun)
{
    Timer timer;
    timer.start();
    wait_for_reading(timer, 0.05);
    const auto before = std::chrono::steady_clock::now();
    timer.start();
    timer.stop();
    const std::chrono::duration<double> between = std::chrono::steady_clock::now() - before;
    // Kept, the unfinished run would add its 0.05 s.
    EXPECT_LE(timer.elapsed().value(), between.count() + 0.001);
}

TEST(Timer, CurrentRunGoesOnAfterStop)
{
    Timer timer;
    timer.start();
    timer.stop();
    double at_stop = timer.current_run().value();
    std::this_thread::sleep_for(scaled(2ms).duration());
    wait_for_reading(timer, at_stop + 0.002);
    EXPECT_GT(timer.current_run().value(), at_stop);
}

TEST(Timer, ElapsedGrowsWhileRunning)
{
    Timer timer;
    timer.start();
    double a = timer.elapsed().value();
    wait_for_reading(timer, a + 0.003);
    EXPECT_GT(timer.elapsed().value(), a);
}

// A stop of the program by job control, as its handler notes it: the
// stopwatch stands still from the stop's beginning to its end, and the span
// is left out of what it reads afterwards, however long the stop took.
TEST(Timer, AStopOfTheProgramIsLeftOut)
{
    Timer timer;
    const auto before = std::chrono::steady_clock::now();
    timer.start();
    ProgramClock::stop_begins();
    const double at_stop = timer.elapsed().value();
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(timer.elapsed().value(), at_stop);
    ProgramClock::stop_ends();
    const double after_stop = timer.elapsed().value();
    const auto whole = std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
    EXPECT_GE(after_stop, at_stop);
    EXPECT_LE(after_stop, whole - 0.1);
}

// A program that follows stops (JobControl), stopped by Ctrl+Z (SIGTSTP,
// which it takes) or from outside (SIGSTOP, which it cannot see) and then
// continued: its stopwatch leaves the stop out, all but the allowance for a
// stop unseen, and once only.
TEST(Timer, AStopOfAProgramThatFollowsStopsIsLeftOutOnceItIsContinued)
{
    for (const int signal : {SIGTSTP, SIGSTOP}) {
        int to_program[2];
        int from_program[2];
        ASSERT_EQ(::pipe(to_program), 0);
        ASSERT_EQ(::pipe(from_program), 0);
        const auto began = std::chrono::steady_clock::now();
        const pid_t program = ::fork();
        if (program == 0) {
            // A group of its own, whose parent is in another group of the
            // session: the system drops a stop by SIGTSTP in a group that has
            // no such parent (an orphaned one, as a test run from a job that
            // has ended is), which would leave nothing to test.
            ::setpgid(0, 0);
            SignalActions::note_start();
            JobControl::follow_stops();
            // Threads that read the clock all the time, as engine readers
            // and clock checks do: the continue must be taken before any of
            // them can take the time since the stop for a sign of life.
            for (int reader = 0; reader < 3; ++reader) {
                std::thread([] {
                    for (;;) {
                        for (int read = 0; read < 20000; ++read)
                            (void)ProgramClock::now();
                        // A sanitizer takes the program's signals here.
                        std::this_thread::sleep_for(1us);
                    }
                }).detach();
            }
            Timer timer;
            timer.start();
            char go = 0;
            if (::write(from_program[1], &go, 1) != 1 || ::read(to_program[0], &go, 1) != 1)
                ::_exit(1);
            const double elapsed = timer.elapsed().value();
            ::_exit(::write(from_program[1], &elapsed, sizeof elapsed) == sizeof elapsed ? 0 : 1);
        }
        // The program ends with the row, however the row ends.
        const KilledAtEnd ended{program};
        ::close(to_program[0]);
        ::close(from_program[1]);
        const auto answer = [&](void* into, std::size_t size) {
            pollfd ready{from_program[0], POLLIN, 0};
            const auto bound = std::chrono::duration_cast<std::chrono::milliseconds>(scaled(10s).duration());
            return ::poll(&ready, 1, static_cast<int>(bound.count())) == 1 &&
                   ::read(from_program[0], into, size) == static_cast<ssize_t>(size);
        };
        char go = 0;
        ASSERT_TRUE(answer(&go, 1)) << "signal " << signal;
        std::this_thread::sleep_for(200ms);
        ::kill(program, signal);
        EXPECT_TRUE(torvane_test::eventually([program] { return torvane_test::process_stopped(program); }, 5s));
        const auto stopped_at = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(1s);
        const std::chrono::duration<double> stopped_for = std::chrono::steady_clock::now() - stopped_at;
        ::kill(program, SIGCONT);
        std::this_thread::sleep_for(200ms);
        double elapsed = -1;
        ASSERT_EQ(::write(to_program[1], &go, 1), 1);
        ASSERT_TRUE(answer(&elapsed, sizeof elapsed)) << "signal " << signal;
        const std::chrono::duration<double> whole = std::chrono::steady_clock::now() - began;
        ::close(to_program[1]);
        ::close(from_program[0]);
        const std::chrono::duration<double> allowance = ProgramClock::unseen_stop_allowance;
        EXPECT_LE(elapsed, (whole - stopped_for + allowance).count()) << "signal " << signal;
        EXPECT_GT(elapsed, 0.0) << "signal " << signal;
    }
}

// How often the thread has gone to sleep of its own accord so far.
long voluntary_switches(pid_t process, pid_t thread)
{
    std::ifstream status("/proc/" + std::to_string(process) + "/task/" + std::to_string(thread) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("voluntary_ctxt_switches:")) {
            return std::stol(line.substr(line.find(':') + 1));
        }
    }
    return -1;
}

// The watch for stops the program cannot see sleeps while no player's clock
// runs, so that a program at rest wakes no more often for it, and looks
// once an allowance while one runs.
TEST(Timer, TheWatchForUnseenStopsRestsWhileNoPlayersClockRuns)
{
    int to_program[2];
    int from_program[2];
    ASSERT_EQ(::pipe(to_program), 0);
    ASSERT_EQ(::pipe(from_program), 0);
    const pid_t program = ::fork();
    if (program == 0) {
        SignalActions::note_start();
        JobControl::follow_stops();
        ChessClock clock;
        char command = 0;
        while (::write(from_program[1], &command, 1) == 1 && ::read(to_program[0], &command, 1) == 1 &&
               command == 's') {
            clock.start();
        }
        ::_exit(0);
    }
    const KilledAtEnd ended{program};
    ::close(to_program[0]);
    ::close(from_program[1]);
    char ready = 0;
    ASSERT_EQ(::read(from_program[0], &ready, 1), 1);
    pid_t watch = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(program) + "/task")) {
        std::string name;
        std::getline(std::ifstream(task.path() / "comm"), name);
        if (name == "unseen-stops")
            watch = std::stoi(task.path().filename().string());
    }
    ASSERT_NE(watch, 0);
    const auto wakes_in_a_second = [&] {
        const long before = voluntary_switches(program, watch);
        std::this_thread::sleep_for(1s);
        return voluntary_switches(program, watch) - before;
    };
    EXPECT_LE(wakes_in_a_second(), 1) << "at rest";
    char start = 's';
    ASSERT_EQ(::write(to_program[1], &start, 1), 1);
    ASSERT_EQ(::read(from_program[0], &ready, 1), 1);
    const long running_since = voluntary_switches(program, watch);
    EXPECT_TRUE(torvane_test::eventually(
        [&] { return voluntary_switches(program, watch) - running_since >= 5; }, 2s))
        << "the watch does not look while a player's clock runs";
    ::close(to_program[1]);
    ::close(from_program[0]);
}

// The watch for stops the program cannot see hands a waiting continue to
// the clock, which takes it only inside its own change: a continue taken
// before would leave a reader free, between the two, to take the time since
// the stop for a sign of life. The stop is left out, once.
TEST(Timer, TheClockTakesAContinueInsideItsChange)
{
    const pid_t program = ::fork();
    if (program == 0) {
        sigset_t continued;
        sigemptyset(&continued);
        sigaddset(&continued, SIGCONT);
        pthread_sigmask(SIG_BLOCK, &continued, nullptr);
        ProgramClock::ran_at(std::chrono::steady_clock::now());
        const auto before = ProgramClock::now();
        // The program stopped from outside: a continue waits for the watch.
        std::this_thread::sleep_for(300ms);
        ::raise(SIGCONT);
        const auto during = ProgramClock::now();
        ProgramClock::continued();
        const auto after = ProgramClock::now();
        sigset_t pending;
        sigpending(&pending);
        const bool taken = sigismember(&pending, SIGCONT) == 0;
        const bool left_out = after - before < 300ms && during - before <= ProgramClock::unseen_stop_allowance;
        ::_exit((taken ? 0 : 1) | (left_out ? 0 : 2));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(program, &status, 0), program);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status) & 1, 0) << "the continue is still waiting after the clock's change";
    EXPECT_EQ(WEXITSTATUS(status) & 2, 0) << "the stop was counted";
}

// A continue that comes while the program stops itself after Ctrl+Z (as the
// shell's fg or bg sends one) ends that stop: the program runs on. The
// program's own group stands here for an engine's, so that the handler, as it
// stops the engines, stops the program itself, which the test continues then.
TEST(Timer, AContinueWhileTheProgramStopsItselfEndsThatStop)
{
    int to_program[2];
    int from_program[2];
    ASSERT_EQ(::pipe(to_program), 0);
    ASSERT_EQ(::pipe(from_program), 0);
    const pid_t program = ::fork();
    if (program == 0) {
        // Not orphaned, as in the test above.
        ::setpgid(0, 0);
        SignalActions::note_start();
        JobControl::follow_stops();
        EngineGroups::add(::getpgrp());
        char go = 0;
        if (::write(from_program[1], &go, 1) != 1 || ::read(to_program[0], &go, 1) != 1)
            ::_exit(1);
        ::_exit(::write(from_program[1], &go, 1) == 1 ? 0 : 1);
    }
    const KilledAtEnd ended{program};
    ::close(to_program[0]);
    ::close(from_program[1]);
    const auto answered = [&] {
        pollfd ready{from_program[0], POLLIN, 0};
        const auto bound = std::chrono::duration_cast<std::chrono::milliseconds>(scaled(10s).duration());
        char byte = 0;
        return ::poll(&ready, 1, static_cast<int>(bound.count())) == 1 && ::read(from_program[0], &byte, 1) == 1;
    };
    ASSERT_TRUE(answered());
    ::kill(program, SIGTSTP);
    ASSERT_TRUE(torvane_test::eventually([program] { return torvane_test::process_stopped(program); }, 5s));
    ::kill(program, SIGCONT);
    char go = 0;
    ASSERT_EQ(::write(to_program[1], &go, 1), 1);
    EXPECT_TRUE(answered()) << "the program stopped again after it was continued";
    EXPECT_FALSE(torvane_test::process_stopped(program));
    ::close(to_program[1]);
    ::close(from_program[0]);
}

// A continue that comes before the handler of Ctrl+Z looks (fg at once after
// Ctrl+Z), which the stop that the handler sends would discard, ends that
// stop too: the program runs on. The continue is sent by a handler of the
// test's own, which the system runs first when the two signals wait
// together, as a signal of a higher number.
TEST(Timer, AContinueThatCameBeforeTheProgramStopsItselfEndsThatStop)
{
    int from_program[2];
    ASSERT_EQ(::pipe(from_program), 0);
    const pid_t program = ::fork();
    if (program == 0) {
        // Not orphaned, as in the tests above.
        ::setpgid(0, 0);
        sigset_t both;
        sigemptyset(&both);
        sigaddset(&both, SIGTSTP);
        sigaddset(&both, SIGWINCH);
        pthread_sigmask(SIG_BLOCK, &both, nullptr);
        SignalActions::note_start();
        JobControl::follow_stops();
        struct sigaction continuing {};
        continuing.sa_handler = [](int) { ::raise(SIGCONT); };
        sigemptyset(&continuing.sa_mask);
        ::sigaction(SIGWINCH, &continuing, nullptr);
        ::raise(SIGTSTP);
        ::raise(SIGWINCH);
        pthread_sigmask(SIG_UNBLOCK, &both, nullptr);
        char ran = 0;
        ::_exit(::write(from_program[1], &ran, 1) == 1 ? 0 : 1);
    }
    const KilledAtEnd ended{program};
    ::close(from_program[1]);
    pollfd ready{from_program[0], POLLIN, 0};
    const auto bound = std::chrono::duration_cast<std::chrono::milliseconds>(scaled(10s).duration());
    char ran = 0;
    EXPECT_TRUE(::poll(&ready, 1, static_cast<int>(bound.count())) == 1 && ::read(from_program[0], &ran, 1) == 1)
        << "the program stopped though a continue came";
    ::close(from_program[0]);
}

struct StampCase {
    std::uint64_t ms;
    const char* log_stamp;
    const char* arrival_stamp;
};

void PrintTo(const StampCase& c, std::ostream* out) { *out << c.ms << " ms"; }

class TimerStamps : public ::testing::TestWithParam<StampCase> {};

TEST_P(TimerStamps, Texts)
{
    EXPECT_EQ(Timer::log_stamp_of(GetParam().ms), GetParam().log_stamp);
    EXPECT_EQ(Timer::arrival_stamp_of(GetParam().ms), GetParam().arrival_stamp);
}

INSTANTIATE_TEST_SUITE_P(Examples, TimerStamps,
                         ::testing::Values(StampCase{1700000000123ULL, "61696.123", "3487918203"},
                                           StampCase{1700000007005ULL, "61703.005", "3487925085"},
                                           StampCase{65536ULL * 1000 * 7 + 42007, "00042.007", "458794007"},
                                           StampCase{4294967296ULL * 3, "39845.888", "0"}));

TEST(Timer, CurrentStampsHaveTheirShape)
{
    Timer timer;
    std::string log_stamp = timer.timestamp();
    ASSERT_EQ(log_stamp.size(), 9u);
    EXPECT_EQ(log_stamp[5], '.');
    const auto before = ProgramClock::now();
    std::string arrival = timer.timestamp_ms();
    const auto after = ProgramClock::now();
    const auto now_ms =
        static_cast<std::uint64_t>(std::chrono::floor<std::chrono::milliseconds>(after.time_since_epoch()).count());
    const auto between = std::chrono::ceil<std::chrono::milliseconds>(after - before);
    ASSERT_FALSE(arrival.empty());
    EXPECT_EQ(arrival.find_first_not_of("0123456789"), std::string::npos);
    std::uint64_t stamp = std::stoull(arrival);
    // Both are whole milliseconds, each cut short by up to one.
    EXPECT_LE((now_ms & 0xffffffffULL) - stamp, static_cast<std::uint64_t>(between.count() + 1));
}

}
