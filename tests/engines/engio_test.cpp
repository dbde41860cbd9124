/*
 * Tests the engine process layer against a fake engine program, whose behaviour is chosen through
 * TORVANE_FAKE_* environment variables and which writes what it receives to a record file. The
 * EngioTest fixture makes a temporary folder and clears the mode variables. start() sets the
 * receiver, opens a log, spawns the program and runs the Engio on a reader thread that publishes
 * its kernel thread id. Tests write commands by calling the Engio, read the engine's lines from
 * the EngineReceiver, and inspect the record file, the log and /proc. TearDown always quits, joins
 * and removes the folder, so a test may also quit on its own first.
 */
#include "engines/engio.h"

#include "tests/engines/engine_receiver.h"
#include "tests/support/peer_programs.h"
#include "tests/support/process_group.h"
#include "tests/support/test_time.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <ostream>

namespace {

using namespace std::chrono_literals;
using torvane_test::EngineReceiver;
using torvane_test::eventually;
using torvane_test::scaled;
using torvane_test::scaled_below;
using Lines = std::vector<std::string>;

const std::string fake_dir = FAKE_ENGINE_DIR;
const std::string fake_engine = fake_dir + "/fake_engine";

// A file that cannot be opened reads as an empty string, which lets recorded() poll before the
// engine has written anything.
std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The arrival stamp of a line that is the text followed by " TS=" and digits;
// nullopt for any other line.
std::optional<std::uint64_t> stamp_after(const std::string& line, const std::string& text)
{
    // Example: with text "bestmove e2e4", the line "bestmove e2e4 TS=1234" gives 1234. "bestmove
    // e2e4 TS=" is refused by the size check, and "bestmove e2e4 TS=12a" by the digit check.
    std::string head = text + " TS=";
    if (line.compare(0, head.size(), head) != 0 || line.size() == head.size() ||
        line.find_first_not_of("0123456789", head.size()) != std::string::npos) {
        return std::nullopt;
    }
    return std::stoull(line.substr(head.size()));
}

bool is_log_line(const std::string& line)
{
    // Accepts five digits, a dot, three more digits and three blanks, followed by at least one
    // more character, as in "00012.345   engine -> hello".
    return line.size() > 12 && line.find_first_not_of("0123456789") == 5 && line[5] == '.' &&
           line.find_first_not_of("0123456789", 6) == 9 && line.compare(9, 3, "   ") == 0;
}

// True when this process has no child left, neither running nor a zombie.
bool no_children()
{
    int status = 0;
    return waitpid(-1, &status, WNOHANG) == -1 && errno == ECHILD;
}

// How often the kernel has switched the thread out, by its own wish or not.
long context_switches(pid_t thread)
{
    // The status file has both a voluntary and a nonvoluntary "ctxt_switches:" line, and the loop
    // adds them together. A missing file gives 0.
    std::ifstream status("/proc/self/task/" + std::to_string(thread) + "/status");
    long total = 0;
    for (std::string line; std::getline(status, line);) {
        if (line.find("ctxt_switches:") != std::string::npos) {
            total += std::stol(line.substr(line.find(':') + 1));
        }
    }
    return total;
}

// A thread's entry under /proc/self/task disappears once that thread has exited.
bool thread_ended(pid_t thread) { return !std::filesystem::exists("/proc/self/task/" + std::to_string(thread)); }

// This process's open descriptors and what each refers to.
std::map<int, std::string> open_descriptors()
{
    std::map<int, std::string> open;
    // read_symlink reports through `gone` rather than throwing when a descriptor closes between
    // the listing and the read.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code gone;
        const std::string target = std::filesystem::read_symlink(entry.path(), gone).string();
        // The listing's own descriptor is no one's.
        if (!gone && target.rfind("/proc/", 0) != 0) {
            // Pipes and other anonymous objects appear as targets that do not start with "/",
            // which the descriptor check in the last test relies on.
            open[std::stoi(entry.path().filename().string())] = target;
        }
    }
    return open;
}

class EngioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = torvane_test::make_temp_dir("engio");
        m_record = m_dir + "/received.txt";
        m_log = m_dir + "/engine.log";
        // All tests share this process's environment, so a mode set by an earlier test would
        // otherwise reach this test's engine.
        for (const char* name : {"TORVANE_FAKE_MODE", "TORVANE_FAKE_MOVES", "TORVANE_FAKE_DELAY_MS"}) {
            unsetenv(name);
        }
        // The final 1 overwrites any earlier value, so each test records into its own folder.
        setenv("TORVANE_FAKE_RECORD", m_record.c_str(), 1);
    }

    void TearDown() override
    {
        // quit also runs after a test that already quit; a quit with no engine returns at once, as
        // a later test checks.
        m_engio.quit();
        if (m_reader.joinable()) {
            m_reader.join();
        }
        std::filesystem::remove_all(m_dir);
    }

    // Spawns the program with the reader thread running and logging on.
    void start(const std::string& path = fake_engine)
    {
        m_engio.set_cvtrio(m_receiver.trio());
        m_engio.open_log(m_log);
        m_engio.spawn_engine(path);
        ASSERT_TRUE(m_engio.spawned()) << read_file(m_log);
        // The id is cleared before the thread starts, so the wait below sees this run's thread and
        // not one left from an earlier start.
        m_reader_thread = 0;
        m_reader = std::thread([this] {
            // gettid gives the kernel's id for the thread, which context_switches and thread_ended
            // look up under /proc.
            m_reader_thread = gettid();
            m_engio();
        });
        // Waiting here means any test may use m_reader_thread as soon as start() returns.
        ASSERT_TRUE(eventually([this] { return m_reader_thread != 0; }));
    }

    // The lines that an output form turns into: the form is emitted, then a
    // marker line, and everything before the marker is returned.
    Lines lines_of(const std::string& emit)
    {
        m_engio("emit " + emit);
        // The marker is sent after the form, so every line of the form comes before the marker's
        // echo.
        m_engio("echo END-OF-CASE");
        Lines lines = m_receiver.lines_until("END-OF-CASE");
        EXPECT_FALSE(lines.empty()) << "marker not received for " << emit;
        if (!lines.empty()) {
            // lines_until includes the line it waited for, so the marker itself is removed here.
            lines.pop_back();
        }
        return lines;
    }

    bool recorded(const std::string& text)
    {
        // The engine writes the record on its own schedule, so the file is polled. The whole file
        // must match, so any extra byte fails the check.
        return eventually([&] { return read_file(m_record) == text; });
    }

    std::string m_dir;
    std::string m_record;
    std::string m_log;
    EngineReceiver m_receiver;
    Engio m_engio;
    std::thread m_reader;
    // Atomic because the reader thread writes it while the test thread reads it.
    std::atomic<pid_t> m_reader_thread{0};
};

TEST_F(EngioTest, HandshakeLinesArriveInOrder)
{
    start();
    EXPECT_TRUE(m_engio.is_running());
    m_engio("uci");
    Lines lines = m_receiver.lines_until("uciok");
    // lines_until ends with "uciok" itself, so at least the two id lines come before it.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "id name FakeEngine 1.0");
    EXPECT_EQ(lines[1], "id author Torvane Tests");
    EXPECT_EQ(lines.back(), "uciok");
}

// A line that the engine begins on its error output and leaves without its
// end is passed on to the program's own, given an end, once it has waited
// its bound, while the engine runs on.
TEST_F(EngioTest, AnErrorLineLeftWithoutItsEndIsPassedOnAfterItsWait)
{
    // Capturing starts before the engine is spawned, so the Engio's writes to this program's error
    // output are caught.
    testing::internal::CaptureStderr();
    start();
    m_engio("emit error_start");
    m_engio("isready");
    // The outcome is stored rather than asserted here, so GetCapturedStderr always runs and
    // capturing is switched off even when the engine did not answer.
    const bool ready = !m_receiver.lines_until("readyok").empty();
    // The sleep covers the Engio's line_wait plus a scaled second, so the held line has been
    // passed on before capture ends.
    std::this_thread::sleep_for(ErrorOutputLines::line_wait + scaled(1s).duration());
    const std::string errors = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(ready);
    EXPECT_NE(errors.find("error line waits\n"), std::string::npos) << errors;
}

TEST_F(EngioTest, SentLinesReachTheEngineExactly)
{
    start();
    m_engio("uci");
    // The empty command reaches the record as nothing at all, and the "\n" already present on the
    // next command is not doubled.
    m_engio("");
    m_engio("position startpos\n");
    m_engio("isready");
    ASSERT_FALSE(m_receiver.lines_until("readyok").empty());
    m_engio.quit();
    EXPECT_TRUE(recorded("uci\nposition startpos\nisready\nquit\n"));
    EXPECT_FALSE(m_engio.crashed());
}

TEST_F(EngioTest, ExeSuffixSendsCrLf)
{
    start(fake_dir + "/fake_engine.exe");
    m_engio("uci");
    m_engio("isready\n");
    ASSERT_FALSE(m_receiver.lines_until("readyok").empty());
    // A command that already ends in "\r" gets no line end added, so "quit\r\n" follows it
    // directly in the record.
    m_engio("echo tail\r");
    m_engio.quit();
    EXPECT_TRUE(recorded("uci\r\nisready\necho tail\rquit\r\n"));
}

TEST_F(EngioTest, OnlyAnExactLowerCaseExeSuffixChoosesCrLf)
{
    // The names below are relative, so the working folder must be the one that holds the links.
    ASSERT_EQ(chdir(m_dir.c_str()), 0);
    for (const char* name : {".exe", "engine.EXE"}) {
        std::filesystem::create_symlink(fake_engine, m_dir + "/" + name);
        // The record is removed, so each pass compares only its own bytes.
        std::filesystem::remove(m_record);
        start(name);
        m_engio("isready");
        ASSERT_FALSE(m_receiver.lines_until("readyok").empty());
        EXPECT_TRUE(recorded("isready\n")) << name;
        m_engio.quit();
        m_reader.join();
        // reset_flags clears the previous run's marks so that spawn_engine accepts another start.
        m_engio.reset_flags();
    }
}

TEST_F(EngioTest, EngineCrLfOutputSwitchesLaterLinesToCrLf)
{
    start();
    m_engio("isready");
    ASSERT_FALSE(m_receiver.lines_until("readyok").empty());
    m_engio("emit crlf");
    // The fake engine prints "windows" with a CRLF end; only commands sent after that line get
    // "\r\n".
    EXPECT_EQ(m_receiver.next_line(), "windows");
    m_engio("isready");
    ASSERT_FALSE(m_receiver.lines_until("readyok").empty());
    // The first two commands end in "\n"; only the isready sent after the CRLF line ends in
    // "\r\n".
    EXPECT_TRUE(recorded("isready\nemit crlf\nisready\r\n"));
}

struct OutputCase {
    // The name of an output form that the fake engine's "emit" command produces, with the exact
    // lines it must split into.
    const char* emit;
    Lines lines;
};

// gtest prints a parameter with this function, so failure messages show the form's name rather
// than raw bytes.
void PrintTo(const OutputCase& c, std::ostream* out) { *out << c.emit; }

class EngioOutput : public EngioTest, public ::testing::WithParamInterface<OutputCase> {};

TEST_P(EngioOutput, IsSplitIntoTheRightLines)
{
    start();
    EXPECT_EQ(lines_of(GetParam().emit), GetParam().lines);
    // Odd output must not make the Engio count the engine as lost.
    EXPECT_TRUE(m_engio.is_running());
}

Lines numbered_lines(int count)
{
    Lines lines;
    for (int i = 1; i <= count; ++i) {
        lines.push_back("info string line " + std::to_string(i));
    }
    return lines;
}

// The binary case passes its length of 12 explicitly; otherwise the embedded NUL would end the
// string after 8 bytes. Two thousand numbered lines check that a large batch is neither cut short
// nor reordered.
INSTANTIATE_TEST_SUITE_P(
    Garbage, EngioOutput,
    ::testing::Values(OutputCase{"binary", {std::string("bin\x01\x02\x7f\xff\xfe\0end", 12)}},
                      OutputCase{"long40960", {"L" + std::string(40959, 'x')}},
                      OutputCase{"cr", {"one", "two", "three"}},
                      OutputCase{"crcrlf", {"alpha", "beta"}},
                      OutputCase{"crcrlf_split", {"gamma", "delta"}},
                      OutputCase{"blank", {"before", "", "after"}},
                      OutputCase{"split", {"first line", "second line"}},
                      OutputCase{"many2000", numbered_lines(2000)}),
    [](const auto& info) {
        // The form names double as test names, so each must be a valid identifier.
        std::string name = info.param.emit;
        return name;
    });

TEST_F(EngioTest, CompleteLineIsForwardedBeforeTheRestArrives)
{
    start();
    m_engio("emit partial");
    EXPECT_EQ(m_receiver.next_line(), "done one");
    // No queued line right after "done one" shows that the unfinished rest is held back rather
    // than passed on as a line.
    EXPECT_EQ(m_receiver.queued(), 0u);
    m_engio("finish");
    EXPECT_EQ(m_receiver.next_line(), "half line");
}

TEST_F(EngioTest, LineWithoutFinalLineFeedWaitsForItsEnd)
{
    start();
    m_engio("emit nofinal");
    // "echo !" supplies the end, and the held text and the echo arrive as one line.
    m_engio("echo !");
    EXPECT_EQ(m_receiver.next_line(), "no end here!");
    EXPECT_EQ(m_receiver.queued(), 0u);
}

TEST_F(EngioTest, UnfinishedLineAtExitIsDroppedAndTheExitIsACrash)
{
    start();
    // The engine exits while its last line is unfinished: that text is dropped, and the exit
    // counts as a crash.
    m_engio("emit nofinal_exit");
    EXPECT_TRUE(eventually([&] { return m_engio.crashed(); }));
    EXPECT_FALSE(m_engio.is_running());
    EXPECT_EQ(m_receiver.queued(), 0u);
    // "read bytes=0" is the log's note that the final read found the output closed.
    EXPECT_NE(read_file(m_log).find("engine crashed   read bytes=0"), std::string::npos);
}

TEST_F(EngioTest, BestMoveLinesCarryTheArrivalStamp)
{
    setenv("TORVANE_FAKE_MOVES", "e2e4", 1);
    start();
    // The timer is read after the stamp is made, so now - stamp should be small. A stamp later
    // than now would wrap the unsigned difference and fail the 5000 ms check.
    Timer clock;
    m_engio("go depth 1");
    Lines lines = m_receiver.lines_until("bestmove");
    ASSERT_FALSE(lines.empty());
    std::optional<std::uint64_t> stamp = stamp_after(lines.back(), "bestmove e2e4");
    ASSERT_TRUE(stamp) << lines.back();
    std::uint64_t now = std::stoull(clock.timestamp_ms());
    // Five seconds allows for a slow machine between the engine's answer and the test reading the
    // timer.
    EXPECT_LE(now - *stamp, 5000u);
    EXPECT_EQ(lines[0].find("TS="), std::string::npos) << "only best-move lines are stamped";

    // A line is stamped when "bestmove" appears anywhere in it, as in "xx bestmove yy", but a line
    // holding only "bestmov" is not stamped.
    Lines inside = lines_of("bestmove_inside");
    ASSERT_EQ(inside.size(), 3u);
    EXPECT_TRUE(stamp_after(inside[0], "xx bestmove yy")) << inside[0];
    EXPECT_EQ(inside[1], "bestmov");
    EXPECT_TRUE(stamp_after(inside[2], "bestmove")) << inside[2];
}

TEST_F(EngioTest, CrashIsNoticedWithinAHundredMilliseconds)
{
    setenv("TORVANE_FAKE_MODE", "crash_on_go", 1);
    start();
    m_engio("isready");
    ASSERT_FALSE(m_receiver.lines_until("readyok").empty());
    m_engio("go");
    // The second argument caps eventually's wait at 100 ms.
    EXPECT_TRUE(eventually([&] { return m_engio.crashed(); }, 100ms));
    EXPECT_FALSE(m_engio.is_running());
    m_engio.quit();
    EXPECT_TRUE(no_children());
}

TEST_F(EngioTest, NormalQuitIsQuickCleanAndNotACrash)
{
    start();
    m_engio("uci");
    ASSERT_FALSE(m_receiver.lines_until("uciok").empty());
    auto begin = std::chrono::steady_clock::now();
    m_engio.quit();
    // A clean quit must end well inside Engio::quit_timeout, so the engine left on its own rather
    // than being terminated.
    EXPECT_LT(std::chrono::steady_clock::now() - begin, scaled_below(1s, Engio::quit_timeout));
    EXPECT_FALSE(m_engio.crashed());
    EXPECT_FALSE(m_engio.spawned());
    EXPECT_FALSE(m_engio.is_running());
    std::string log = read_file(m_log);
    EXPECT_EQ(log.find("crashed"), std::string::npos) << log;
    EXPECT_NE(log.find("Engio::quit() successfull"), std::string::npos);
    EXPECT_TRUE(no_children());
}

TEST_F(EngioTest, ReaderSleepsWhileTheEngineIsSilent)
{
    start();
    m_engio("isready");
    ASSERT_FALSE(m_receiver.lines_until("readyok").empty());
    // Let the reader finish logging the answer and go back to its wait.
    std::this_thread::sleep_for(scaled(100ms).duration());
    // The reader's count is taken only after it has settled, so logging of the readyok answer is
    // not counted.
    const long before = context_switches(m_reader_thread);
    std::this_thread::sleep_for(scaled(500ms).duration());
    // Over half a second of silence, at most one switch is allowed, so a reader that polls on a
    // timer would fail.
    EXPECT_LE(context_switches(m_reader_thread) - before, 1) << "the reader woke with nothing to read";
    m_engio("echo awake");
    EXPECT_EQ(m_receiver.next_line(), "awake");
}

struct HungCase {
    const char* mode;
    const char* logged;
    std::chrono::milliseconds slack;  // beyond the quit bound, before the build's scaling and below a second one
};

void PrintTo(const HungCase& c, std::ostream* out) { *out << c.mode; }

class EngioHung : public EngioTest, public ::testing::WithParamInterface<HungCase> {};

TEST_P(EngioHung, QuitEndsWithinTheBound)
{
    setenv("TORVANE_FAKE_MODE", GetParam().mode, 1);
    start();
    m_engio("isready");
    ASSERT_FALSE(m_receiver.lines_until("readyok").empty());
    auto begin = std::chrono::steady_clock::now();
    m_engio.quit();
    auto took = std::chrono::steady_clock::now() - begin;
    // The engine ignores quit, so the Engio must wait out its whole bound before it acts.
    EXPECT_GE(took, Engio::quit_timeout);
    // The hard case is given more slack because it is stopped only after terminate has failed.
    EXPECT_LT(took, Engio::quit_timeout + scaled_below(GetParam().slack, Engio::quit_timeout));
    EXPECT_NE(read_file(m_log).find(GetParam().logged), std::string::npos);
    EXPECT_TRUE(no_children());
}

INSTANTIATE_TEST_SUITE_P(Modes, EngioHung,
                         ::testing::Values(HungCase{"hang", "engine did not exit, terminated", 2000ms},
                                           HungCase{"hang_hard", "engine did not terminate, killed", 2500ms}),
                         [](const auto& info) { return std::string(info.param.mode); });

TEST_F(EngioTest, WritingToAClosedInputMarksACrashInsteadOfEndingTheProgram)
{
    setenv("TORVANE_FAKE_MODE", "close_input", 1);
    start();
    m_engio("uci");
    // isready is the first write after the engine closed its input. crashed() is true as soon as
    // that call returns, so the failed write itself sets the mark.
    ASSERT_FALSE(m_receiver.lines_until("info string input closed").empty());
    m_engio("isready");
    EXPECT_TRUE(m_engio.crashed());
    EXPECT_FALSE(m_engio.is_running());
}

// A write that finds the engine gone marks it lost before its last lines
// were read: they are read all the same, as hoichess's refusal of its
// position, which it prints right before it ends, must be.
TEST_F(EngioTest, LinesLeftByAnEngineThatAWriteFoundGoneAreStillRead)
{
    setenv("TORVANE_FAKE_MODE", "close_input", 1);
    m_engio.set_cvtrio(m_receiver.trio());
    m_engio.spawn_engine(fake_engine);
    ASSERT_TRUE(m_engio.spawned());
    m_engio("uci");
    // isready is repeated because the engine may not yet have closed its input on the first
    // attempts.
    ASSERT_TRUE(eventually([&] {
        m_engio("isready");
        return m_engio.crashed();
    }));
    // The reader starts only after the crash mark is set, so the handshake lines are still waiting
    // in the pipe.
    m_reader = std::thread(std::ref(m_engio));
    const Lines lines = m_receiver.lines_until("uciok");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "id name FakeEngine 1.0");
}

TEST_F(EngioTest, EngineThatStopsReadingCannotBlockTheSender)
{
    setenv("TORVANE_FAKE_MODE", "deaf", 1);
    start();
    ASSERT_EQ(m_receiver.next_line(), "info string deaf");
    // Each command is as long as allowed, so a few of them fill a pipe that nobody drains.
    std::string line(Engio::max_command_size, 'z');
    auto begin = std::chrono::steady_clock::now();
    // The loop stops as soon as a write marks the engine lost, and writes at most four commands.
    for (int i = 0; i < 4 && !m_engio.crashed(); ++i) {
        m_engio(line);
    }
    EXPECT_TRUE(m_engio.crashed()) << "a full pipe that does not drain counts as a lost engine";
    EXPECT_LT(std::chrono::steady_clock::now() - begin, Engio::write_timeout + scaled_below(1s, Engio::write_timeout));
    // The reader's thread leaves once the engine is marked lost, even with the engine's output
    // still open.
    EXPECT_TRUE(eventually([&] { return thread_ended(m_reader_thread); }, 1s)) << "the reader stays on a lost engine";
    // A lost engine costs no further write bound, neither on the lines of a
    // search nor on "quit" (which is not written at all).
    begin = std::chrono::steady_clock::now();
    for (const char* later : {"position startpos", "isready", "go depth 1"}) {
        m_engio(later);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - begin, scaled_below(500ms, Engio::write_timeout));
    begin = std::chrono::steady_clock::now();
    m_engio.quit();
    // The least that a written "quit" would take: no slack can be added.
    EXPECT_LT(std::chrono::steady_clock::now() - begin, Engio::quit_timeout + Engio::write_timeout);
    // The log has no "engine <- quit" entry, so quit was never written to the lost engine.
    EXPECT_EQ(read_file(m_log).find("engine <- quit"), std::string::npos);
    EXPECT_TRUE(no_children());
}

TEST_F(EngioTest, HelperProcessHoldingTheOutputDoesNotHangQuit)
{
    setenv("TORVANE_FAKE_MODE", "fork_helper", 1);
    start();
    m_engio("isready");
    ASSERT_FALSE(m_receiver.lines_until("readyok").empty());
    auto begin = std::chrono::steady_clock::now();
    m_engio.quit();
    // A helper still holding the output keeps the pipe open, so quit cannot wait for the pipe to
    // close before reaping the engine.
    EXPECT_LT(std::chrono::steady_clock::now() - begin, scaled(2500ms));
    EXPECT_FALSE(m_engio.crashed());
    EXPECT_TRUE(no_children());
}

// Once something else has reaped the engine, its group's number may be
// handed to another program: its processor time is not read, and quit
// signals no group then. The helper left in the engine's group shows it, as
// it outlives quit.
TEST_F(EngioTest, NoGroupIsSignalledOnceTheEngineWasReapedElsewhere)
{
    setenv("TORVANE_FAKE_MODE", "fork_helper", 1);
    start();
    // The fake engine is this process's only child; its helper is a child of the engine, not of
    // this process.
    const std::vector<pid_t> children = torvane_test::child_processes(getpid());
    ASSERT_EQ(children.size(), 1u);
    const pid_t engine = children.front();
    // "quit" is sent as a plain command, so the engine exits without Engio::quit being involved.
    m_engio("quit");
    int status = 0;
    // The test reaps the engine itself, so the Engio cannot do it later.
    ASSERT_EQ(waitpid(engine, &status, 0), engine);
    ASSERT_TRUE(torvane_test::process_group_running(engine)) << "the helper ended with the engine";
    // The engine's pid is passed as its group's number, which the helper still keeps alive here.
    EXPECT_FALSE(m_engio.processor_time()) << "the processor time of a reaped engine's group was read";
    m_engio.quit();
    // The group is still running after quit, which shows that quit sent it no signal.
    EXPECT_TRUE(torvane_test::process_group_running(engine)) << "quit signalled the group of a reaped engine";
    EXPECT_TRUE(eventually([engine] { return !torvane_test::process_group_running(engine); }, 5s));
}

TEST_F(EngioTest, TwoEnginesDoNotHoldEachOthersPipes)
{
    start();
    EngineReceiver second_receiver;
    Engio second;
    second.set_cvtrio(second_receiver.trio());
    second.spawn_engine(fake_engine);
    ASSERT_TRUE(second.spawned());
    std::thread second_reader(std::ref(second));
    m_engio("echo first");
    second("echo second");
    EXPECT_EQ(m_receiver.next_line(), "first");
    EXPECT_EQ(second_receiver.next_line(), "second");

    auto begin = std::chrono::steady_clock::now();
    m_engio.quit();
    // A quick quit means the first engine saw its input close, which it would not if the second
    // engine had inherited a copy of that pipe.
    EXPECT_LT(std::chrono::steady_clock::now() - begin, scaled_below(1s, Engio::quit_timeout))
        << "the first engine saw the end of its input";
    second("echo still here");
    EXPECT_EQ(second_receiver.next_line(), "still here");
    second.quit();
    second_reader.join();
    EXPECT_FALSE(second.crashed());
}

// An engine starts with every signal's default action and none blocked,
// whatever the program set for itself: here SIGPIPE and SIGHUP ignored (as a
// library and nohup leave them) and SIGUSR1 blocked in the thread that
// starts it.
TEST_F(EngioTest, TheEngineStartsWithDefaultSignalActions)
{
    const std::string script = m_dir + "/signals.sh";
    // exec makes grep read the status of the very process that the Engio started, with whatever
    // signal state it inherited.
    std::ofstream(script) << "#!/bin/sh\nexec grep -E '^Sig(Blk|Ign):' /proc/self/status\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction pipe_before {};
    struct sigaction hangup_before {};
    // Each old action and the old mask are saved so they can be restored right after the start and
    // later tests are unaffected.
    sigaction(SIGPIPE, &ignore, &pipe_before);
    sigaction(SIGHUP, &ignore, &hangup_before);
    sigset_t user_signal;
    sigset_t mask_before;
    sigemptyset(&user_signal);
    sigaddset(&user_signal, SIGUSR1);
    // The block applies to this thread only, which is the thread that spawns the engine.
    pthread_sigmask(SIG_BLOCK, &user_signal, &mask_before);
    start(script);
    // Restoring right after start() works because the engine's signal state was already fixed when
    // it was started.
    pthread_sigmask(SIG_SETMASK, &mask_before, nullptr);
    sigaction(SIGHUP, &hangup_before, nullptr);
    sigaction(SIGPIPE, &pipe_before, nullptr);
    const std::optional<std::string> blocked = m_receiver.next_line();
    const std::optional<std::string> ignored = m_receiver.next_line();
    // Ignored actions survive exec and the blocked mask is inherited, so empty masks here show the
    // Engio reset both in the engine.
    EXPECT_EQ(blocked, "SigBlk:\t0000000000000000");
    EXPECT_EQ(ignored, "SigIgn:\t0000000000000000");
}

TEST_F(EngioTest, LongestCommandIsSentAndALongerOneRefused)
{
    start();
    // "echo " takes five characters, so `longest` is exactly Engio::max_command_size characters
    // long.
    std::string longest = "echo " + std::string(Engio::max_command_size - 5, 'y');
    m_engio(longest);
    m_engio(longest + "y");
    m_engio("isready");
    ASSERT_FALSE(m_receiver.lines_until("readyok").empty());
    EXPECT_TRUE(recorded(longest + "\nisready\n"));
    // The refused command is max_command_size + 1 characters long, and the log reports it as
    // 32768.
    EXPECT_NE(read_file(m_log).find("command from interface too big   size=32768"), std::string::npos);
}

TEST_F(EngioTest, ReplacedTrioReceivesTheLaterLines)
{
    start();
    m_engio("echo one");
    EXPECT_EQ(m_receiver.next_line(), "one");
    EngineReceiver other;
    // The trio is replaced while the reader runs; later lines go to the new receiver.
    m_engio.set_cvtrio(other.trio());
    m_engio("echo two");
    EXPECT_EQ(other.next_line(), "two");
    // The old receiver gets nothing after the switch.
    EXPECT_EQ(m_receiver.queued(), 0u);
}

TEST_F(EngioTest, LogLinesAreStampedAndNamedAfterTheEngineNumber)
{
    ASSERT_EQ(chdir(m_dir.c_str()), 0);
    // No open_log call is made here: with debugging on, the log goes to "engine2.log" in the
    // working folder, which is why the test changes into the temporary folder first.
    m_engio.set_number(2);
    m_engio.set_debug(true);
    m_engio.set_cvtrio(m_receiver.trio());
    // The spawn is done by hand because start() would open a named log and replace this default
    // one.
    m_engio.spawn_engine(fake_engine);
    ASSERT_TRUE(m_engio.spawned());
    m_reader = std::thread(std::ref(m_engio));
    m_engio("echo hello");
    ASSERT_EQ(m_receiver.next_line(), "hello");
    m_engio.quit();
    std::ifstream log(m_dir + "/engine2.log");
    Lines lines;
    for (std::string line; std::getline(log, line);) {
        lines.push_back(line);
    }
    for (const std::string& line : lines) {
        EXPECT_TRUE(is_log_line(line)) << line;
    }
    auto has = [&](const std::string& text) {
        // substr(9) removes the stamp but keeps the three blanks, which the expected texts
        // include.
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.substr(9) == text; });
    };
    EXPECT_TRUE(has("   Engio::spawn_engine(" + fake_engine + ")"));
    EXPECT_TRUE(has("   Engio::spawn_engine() carriage return false"));
    EXPECT_TRUE(has("   engine <- echo hello"));
    EXPECT_TRUE(has("   engine -> hello"));
    EXPECT_TRUE(has("   engine <- quit"));
    EXPECT_TRUE(has("   Engio::quit() successfull"));
}

TEST_F(EngioTest, SecondLineOfABatchIsLoggedWithItsPosition)
{
    start();
    EXPECT_EQ(lines_of("blank").size(), 3u);
    std::string log = read_file(m_log);
    EXPECT_NE(log.find("   engine -> before\n"), std::string::npos);
    // The blank line is the second of the three; the log marks "after" with {cnt=3} but leaves
    // "before" unmarked.
    EXPECT_NE(log.find("   engine -> after   {cnt=3} \n"), std::string::npos) << log;
}

class EngioRefused : public EngioTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(EngioRefused, SpawnFailsCleanly)
{
    std::string path = GetParam();
    if (path == "missing") {
        path = m_dir + "/no_such_engine";
    } else if (path == "not_executable") {
        path = m_dir + "/plain_file";
        std::ofstream(path) << "#!/bin/sh\necho hello\n";
    } else if (path == "directory") {
        path = m_dir;
    } else if (path == "too_long") {
        // "/" plus 999 characters gives a path of 1000 characters, which the log reports as too
        // long.
        path = "/" + std::string(999, 'a');
    }
    m_engio.open_log(m_log);
    const auto descriptors = open_descriptors();
    // The empty parameter reaches spawn_engine as an empty path.
    EXPECT_NO_THROW(m_engio.spawn_engine(path));
    EXPECT_EQ(open_descriptors(), descriptors) << "a failed start keeps no descriptor";
    EXPECT_FALSE(m_engio.spawned());
    EXPECT_FALSE(m_engio.is_running());
    m_engio("uci");
    m_engio.quit();
    std::string log = read_file(m_log);
    // Only the 1000-character path is long enough to choose the length message; every other case
    // must log "  FAILED".
    if (path.size() >= 1000) {
        EXPECT_NE(log.find("filename too long   size=1000"), std::string::npos);
    } else {
        EXPECT_NE(log.find("  FAILED"), std::string::npos) << log;
    }
    EXPECT_EQ(log.find("engine <- uci"), std::string::npos) << "nothing is sent without an engine";
    EXPECT_TRUE(no_children());
}

INSTANTIATE_TEST_SUITE_P(Paths, EngioRefused, ::testing::Values("missing", "not_executable", "directory", "too_long", ""),
                         [](const auto& info) {
                             // An empty test name is not allowed, so the empty path is named
                             // "empty".
                             return std::string(*info.param ? info.param : "empty");
                         });

TEST_F(EngioTest, PathOfNineHundredNinetyNineCharactersIsSpawned)
{
    std::string path = m_dir;
    std::string tail = "/fake_engine";
    // Each "/." step stays in m_dir. The loop stops with the path at 986 or 987 characters; the
    // "/" below, when needed, brings path plus tail to exactly 999.
    while (path.size() + tail.size() + 2 <= 999) {
        path += "/.";
    }
    // Example: at 986 characters, 986 + 12 = 998, so one "/" is added; the resulting "//" still
    // names the same folder.
    if (path.size() + tail.size() < 999) {
        path += "/";
    }
    path += tail;
    // The link gives the padded path something to name inside m_dir.
    std::filesystem::create_symlink(fake_engine, m_dir + tail);
    ASSERT_EQ(path.size(), 999u);
    start(path);
    m_engio("isready");
    EXPECT_FALSE(m_receiver.lines_until("readyok").empty());
}

TEST_F(EngioTest, SpawningTwiceThrowsAfterClearingTheMarks)
{
    setenv("TORVANE_FAKE_MODE", "crash_on_go", 1);
    start();
    m_engio("go");
    ASSERT_TRUE(eventually([&] { return m_engio.crashed(); }));
    try {
        // The first engine has crashed but has not been quit, so a second spawn is refused.
        m_engio.spawn_engine(fake_engine);
        FAIL();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(),
                     "Engio::spawn_engine() trying to spawn an engine while a spawned engine already exists");
    }
    // The crash mark was cleared before the refusal, even though the earlier engine is still
    // counted as spawned.
    EXPECT_FALSE(m_engio.crashed());
    EXPECT_TRUE(m_engio.spawned());
}

TEST_F(EngioTest, QuitWithoutAnEngineReturnsAtOnce)
{
    auto begin = std::chrono::steady_clock::now();
    m_engio.quit();
    // A command sent with no engine must also return at once.
    m_engio("isready");
    EXPECT_LT(std::chrono::steady_clock::now() - begin, scaled_below(100ms, Engio::quit_timeout));
    EXPECT_FALSE(m_engio.crashed());
}

TEST_F(EngioTest, QuitBeforeTheReaderStartsLeavesTheReaderNothingToDo)
{
    m_engio.set_cvtrio(m_receiver.trio());
    m_engio.spawn_engine(fake_engine);
    ASSERT_TRUE(m_engio.spawned());
    m_engio.quit();
    // Run after quit, the reader's call finds nothing to read and returns, so the join does not
    // hang.
    m_reader = std::thread(std::ref(m_engio));
    m_reader.join();
    EXPECT_FALSE(m_engio.crashed());
    EXPECT_TRUE(no_children());
}

TEST_F(EngioTest, SameObjectRunsTheEngineAgainAfterQuit)
{
    const auto descriptors = open_descriptors();
    for (int run = 0; run < 3; ++run) {
        start();
        m_engio("echo run " + std::to_string(run));
        EXPECT_EQ(m_receiver.next_line(), "run " + std::to_string(run));
        // Besides the log file, a run opens the engine's pipes and the
        // reader's wake-up: no program started later may inherit them.
        for (const auto& [fd, target] : open_descriptors()) {
            // A target starting with "/" is a named file such as the log; the others are the pipes
            // and wake-up descriptor, which must not leak into programs started later.
            if (descriptors.count(fd) == 0 && target.rfind("/", 0) != 0) {
                EXPECT_TRUE(fcntl(fd, F_GETFD) & FD_CLOEXEC) << target;
            }
        }
        m_engio.quit();
        m_reader.join();
        // After quit and join, every descriptor a run opened, the log included, is closed again.
        EXPECT_FALSE(m_engio.reset_flags());
        EXPECT_EQ(open_descriptors(), descriptors) << "run " << run;
    }
    EXPECT_TRUE(no_children());
}

}
