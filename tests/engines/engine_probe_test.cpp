// The probe tool stopped as a user stops it: started in a process group of
// its own, as a shell starts a job, and sent Ctrl+C (SIGINT to that group),
// SIGTERM or SIGHUP.
#include "engines/first_answer_wait.h"
#include "tests/engines/engine_receiver.h"
#include "tests/support/peer_programs.h"
#include "tests/support/process_group.h"
#include "tests/support/test_time.h"
#include "tools/engine-probe/forwarded_lines.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <pty.h>
#include <sstream>
#include <string>
#include <thread>
#include <iterator>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace torvane_test {
namespace {

std::string read_file(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// How the probe is started: on which engine and protocol (none: the engine
// is the only argument), with a signal ignored from its start (SIGHUP under
// nohup, SIGINT in a script's background job), and with its standard output
// a pipe that nobody reads any more (a "| tee" killed by Ctrl+C, a "| head
// -c 100" done), a full disk (/dev/full) or the descriptor given (-1: the
// file), and with at most so many files open (ulimit -n; 0: as the test).
struct ProbeStart {
    std::string engine = std::string(FAKE_ENGINE_DIR) + "/fake_engine";
    std::string protocol = "uci";
    int ignored_signal = 0;
    bool output_closed = false;
    bool output_full = false;
    int output = -1;
    int error_output = -1;
    int open_files = 0;
};

// A reader of the pipe's read end (or a terminal's master side) slower than
// an engine that floods, as a slow terminal is (about 200 kB/s): it appends
// what it reads to the file until the pipe's end, and then exits. Closes the
// descriptor here.
pid_t read_slowly(int from, const std::string& file)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Only the probe may hold a write end of its pipe, or the pipe never ends.
        ::close_range(3, from - 1, 0);
        ::close_range(from + 1, ~0U, 0);
        const int to = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        char block[4096];
        ssize_t count;
        while (to >= 0 && (count = ::read(from, block, sizeof block)) > 0) {
            if (::write(to, block, static_cast<std::size_t>(count)) != count) {
                ::_exit(1);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ::_exit(0);
    }
    ::close(from);
    return pid;
}

// A pipe whose read end read_slowly takes, into the file; its write end for
// the probe's standard output, and the reader's process.
std::pair<int, pid_t> slow_output(const std::string& file)
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        return {-1, 0};
    }
    return {ends[1], read_slowly(ends[0], file)};
}

// A pipe that nobody reads, as a pager on its first page leaves it: its
// write end for the probe's standard output and its read end, which the
// caller closes once the probe has ended.
std::pair<int, int> stalled_output()
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        return {-1, -1};
    }
    return {ends[1], ends[0]};
}

// A terminal: its slave side for the probe's standard output, its master
// side for the keys typed (Ctrl+S, Ctrl+Q), and the process that copies what
// it shows into the file.
struct Terminal {
    int slave = -1;
    int master = -1;
    pid_t reader = 0;
};

Terminal terminal_output(const std::string& file)
{
    Terminal terminal;
    if (::openpty(&terminal.master, &terminal.slave, nullptr, nullptr, nullptr) != 0) {
        return {};
    }
    ::fcntl(terminal.master, F_SETFD, FD_CLOEXEC);
    ::fcntl(terminal.slave, F_SETFD, FD_CLOEXEC);
    terminal.reader = read_slowly(::fcntl(terminal.master, F_DUPFD_CLOEXEC, 0), file);
    return terminal;
}

// Types a key on the terminal (with flow control on, as a terminal's default
// is, Ctrl+S stops its output and Ctrl+Q starts it again).
void type(const Terminal& terminal, char key)
{
    EXPECT_EQ(::write(terminal.master, &key, 1), 1);
}

// "engine-probe ENGINE PROTOCOL" in a group of its own, standard output to
// the file and standard error to the file with ".err" added, the fake engine
// taking the environment given.
pid_t start_probe(const std::string& output, const std::vector<std::pair<std::string, std::string>>& environment,
                  const ProbeStart& how = {})
{
    for (const auto& [variable, value] : environment) {
        ::setenv(variable.c_str(), value.c_str(), 1);
    }
    const std::string errors = output + ".err";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setpgid(0, 0);
        int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err =
            how.error_output >= 0 ? how.error_output : ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int reader_gone[2];
        if (how.output_closed && ::pipe(reader_gone) == 0) {
            // As a shell leaves it, whatever the test did with it.
            std::signal(SIGPIPE, SIG_DFL);
            ::close(reader_gone[0]);
            out = reader_gone[1];
        }
        if (how.ignored_signal != 0) {
            std::signal(how.ignored_signal, SIG_IGN);
        }
        if (how.output_full) {
            out = ::open("/dev/full", O_WRONLY);
        } else if (how.output >= 0) {
            out = how.output;
        }
        if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) {
            ::_exit(126);
        }
        if (how.open_files != 0) {
            ::close_range(3, ~0U, 0);
            const rlimit few{static_cast<rlim_t>(how.open_files), static_cast<rlim_t>(how.open_files)};
            ::setrlimit(RLIMIT_NOFILE, &few);
        }
        // As large a core file as the system allows, written beside the
        // output, so that one is written where the probe does not prevent it
        // itself.
        rlimit core{};
        ::getrlimit(RLIMIT_CORE, &core);
        core.rlim_cur = core.rlim_max;
        ::setrlimit(RLIMIT_CORE, &core);
        if (::chdir(std::filesystem::path(output).parent_path().c_str()) != 0) {
            ::_exit(126);
        }
        ::execl(ENGINE_PROBE, ENGINE_PROBE, how.engine.c_str(), how.protocol.empty() ? nullptr : how.protocol.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    for (const auto& [variable, value] : environment) {
        ::unsetenv(variable.c_str());
    }
    for (const int given : {how.output, how.error_output}) {
        if (given >= 0) {
            ::close(given);
        }
    }
    return pid;
}

// The engine searches without end and ignores the end of its input (in the
// SIGTERM row SIGTERM too), or has not begun to read its input, or floods an
// output slower than itself, or one that nobody reads (a pager on its first
// page, the pipe full before the signal comes): the probe ends within the
// quit bound, says so where it can be read, unloads the engine (no process of
// it is left) and then ends by the signal (the shell's status 128 and the
// signal), Ctrl+\ (SIGQUIT) as Ctrl+C, with no core file where the system
// would write one. A signal ignored from the probe's
// start changes nothing before that. Output nobody reads any more stops the
// probe as a quit signal does (with SIGPIPE's number when no other came
// first: a flooding engine fills it without a signal), never by killing it,
// which would leave such an engine running.
TEST(EngineProbe, AQuitSignalEndsTheProbeAndItsEngine)
{
    const struct {
        int signal;  // 0: none is sent
        bool to_group;
        const char* mode;
        int ignored = 0;
        bool output_closed = false;
        bool output_slow = false;
        bool output_stalled = false;
    } cases[] = {{SIGINT, true, "hang,hold"},
                 {SIGQUIT, true, "hang,hold"},
                 {SIGINT, true, "flood,hang,hold", 0, false, true},
                 {SIGINT, true, "flood,hang,hold", 0, false, false, true},
                 {SIGTERM, false, "hang_hard,hold"},
                 {SIGHUP, false, "hang,hold"},
                 {SIGTERM, false, "late"},
                 {SIGTERM, false, "hang,hold", SIGHUP},
                 {SIGTERM, false, "hang,hold", SIGINT},
                 {SIGINT, true, "hang_hard,hold", 0, true},
                 {0, false, "late,flood,hang_hard,hold", 0, true}};
    const std::string dir = make_temp_dir("engine-probe");
    for (const auto& test : cases) {
        const std::string row = std::to_string(test.signal) + " " + test.mode + " ignoring " +
                                std::to_string(test.ignored) + (test.output_closed ? " output closed" : "") +
                                (test.output_slow ? " output slow" : "") +
                                (test.output_stalled ? " output stalled" : "");
        const bool starting = std::string(test.mode).starts_with("late");
        const std::string output = dir + "/out", input = dir + "/engine-input";
        ::unlink(input.c_str());
        const auto [slow_end, reader] = test.output_slow ? slow_output(output) : std::pair<int, pid_t>{-1, 0};
        const auto [stalled_end, unread_end] = test.output_stalled ? stalled_output() : std::pair<int, int>{-1, -1};
        const pid_t probe = start_probe(output,
                                        {{"TORVANE_FAKE_MODE", test.mode},
                                         {"TORVANE_FAKE_RECORD", input},
                                         {"TORVANE_FAKE_START_MS", test.signal == 0 ? "1000" : "20000"}},
                                        {.ignored_signal = test.ignored,
                                         .output_closed = test.output_closed,
                                         .output = test.output_stalled ? stalled_end : slow_end});
        std::vector<pid_t> engines;
        ASSERT_TRUE(eventually(
            [&] {
                engines = child_processes(probe);
                return !engines.empty() && (starting || read_file(input).find("\ngo ") != std::string::npos) &&
                       (!test.output_stalled || blocked_writing_output(probe));
            },
            std::chrono::seconds(20)))
            << row;
        if (test.ignored != 0) {
            ::kill(-probe, test.ignored);
            std::this_thread::sleep_for(std::chrono::seconds(1));
            EXPECT_TRUE(process_group_running(probe)) << row;
        }
        // The row's bound, for a plain build on an idle machine. The probe is
        // given twice that before it is killed, so that one slower than the
        // bound fails the bound rather than the kill.
        const std::chrono::milliseconds bound(test.signal == 0 ? 5500 : 3500);
        const auto took = signal_until_ended(probe, test.signal, test.to_group, 2 * bound);
        int status = 0;
        ::waitpid(probe, &status, 0);
        if (reader != 0) {
            ::waitpid(reader, nullptr, 0);
        }
        if (unread_end >= 0) {
            ::close(unread_end);
        }
        if (test.signal != 0) {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == test.signal) << row << " status " << status;
            EXPECT_FALSE(WIFSIGNALED(status) && WCOREDUMP(status)) << row << ": a core file was written";
        } else {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGPIPE) << row << " status " << status;
        }
        // Without a signal, from the engine's start: its late second, the
        // handshake and the flood that fills the output come first. A probe
        // that waited out a starting engine's first answer would take that
        // wait: that bound stays below it however slow the build.
        if (starting && test.signal != 0) {
            EXPECT_LT(took, scaled_below(bound, FirstAnswerWait::first_answer_wait)) << row;
        } else {
            EXPECT_LT(took, scaled(bound)) << row;
        }
        EXPECT_FALSE(group_left_running(engines.front())) << row;
        if (test.output_closed || test.output_stalled) {
            continue;
        }
        const std::string printed = read_file(output);
        EXPECT_NE(printed.find("interrupted by signal " + std::to_string(test.signal) + "\nunload took "),
                  std::string::npos)
            << row << "\n"
            << printed;
        EXPECT_TRUE(printed.ends_with(" ms\nprobe interrupted\n")) << row << "\n" << printed;
    }
}

// Engines that give no move: one that reports once and then says nothing,
// and one that talks without end, also faster than the probe's output takes
// its lines. Each is given up on after the probe's wait, in the probe's
// words, and ended with the probe, before any later position is asked. A
// UCI engine first heard after the wait for its first answer is driven as
// UCI, which the probe prints, not the code of an undecided protocol. An
// engine whose moves come while the terminal's output is paused (Ctrl+S as
// its first search starts, Ctrl+Q after longer than that wait) passes: it is
// judged by when its moves came, not by when they could be shown.
TEST(EngineProbe, AnEngineWithoutAMoveIsGivenUpInWordsAndTheProtocolPrintedIsTheDriversOne)
{
    const struct {
        const char* mode;
        const char* start_ms;
        const char* verdict;
        int status;
        bool output_slow = false;
        bool output_paused = false;
    } cases[] = {{"hold", "0", "no move within 15 s\nunload took ", 1},
                 {"flood,hold", "0", "no move within 15 s\nunload took ", 1},
                 {"flood,hold", "0", "no move within 15 s\nunload took ", 1, true},
                 {"late,legal", "17000", "protocol 1\nid name FakeEngine 1.0\n", 0},
                 {"steady,legal", "0", "probe passed", 0, false, true}};
    // The probe's wait for a move, and a pause of the output beyond it.
    const auto pause = std::chrono::seconds(15) + std::chrono::seconds(1);
    const std::string dir = make_temp_dir("engine-probe-answers");
    // All at once: each waits out a wait of the program's.
    std::vector<std::pair<pid_t, std::vector<pid_t>>> probes;
    std::vector<pid_t> readers;
    Terminal terminal;
    std::chrono::steady_clock::time_point paused_at;
    for (std::size_t row = 0; row < std::size(cases); ++row) {
        const std::string output = dir + "/out" + std::to_string(row), input = output + ".input";
        const auto [slow_end, reader] = cases[row].output_slow ? slow_output(output) : std::pair<int, pid_t>{-1, 0};
        if (cases[row].output_paused) {
            terminal = terminal_output(output);
            ASSERT_GE(terminal.slave, 0) << "no pseudo-terminal";
        }
        readers.push_back(cases[row].output_paused ? terminal.reader : reader);
        // A search of the steady engine answers after a second, well after
        // the Ctrl+S typed as it starts.
        const std::string delay = std::to_string(scaled(std::chrono::seconds(1)).duration().count());
        const pid_t probe = start_probe(output,
                                        {{"TORVANE_FAKE_MODE", cases[row].mode},
                                         {"TORVANE_FAKE_START_MS", cases[row].start_ms},
                                         {"TORVANE_FAKE_DELAY_MS", delay},
                                         {"TORVANE_FAKE_RECORD", input}},
                                        {.output = cases[row].output_paused ? terminal.slave : slow_end});
        std::vector<pid_t> engines;
        EXPECT_TRUE(eventually([&] { return !(engines = child_processes(probe)).empty(); }, std::chrono::seconds(20)))
            << cases[row].mode;
        if (cases[row].output_paused) {
            EXPECT_TRUE(eventually([&] { return read_file(input).find("\ngo ") != std::string::npos; }));
            type(terminal, '\x13');
            paused_at = std::chrono::steady_clock::now();
        }
        probes.emplace_back(probe, engines);
    }
    for (std::size_t row = 0; row < std::size(cases); ++row) {
        const auto& [probe, engines] = probes[row];
        const std::string mode = cases[row].mode;
        if (cases[row].output_paused) {
            std::this_thread::sleep_until(paused_at + pause);
            type(terminal, '\x11');
        }
        // The probe's own waits (the handshake's, the answer's) with a slack;
        // the later probes have waited meanwhile, so that a probe that never
        // ends holds the test up once only.
        signal_until_ended(probe, 0, false, std::chrono::seconds(row == 0 ? 45 : 10));
        int status = 0;
        ::waitpid(probe, &status, 0);
        if (readers[row] != 0) {
            ::waitpid(readers[row], nullptr, 0);
        }
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == cases[row].status) << mode << " status " << status;
        const std::string output = dir + "/out" + std::to_string(row);
        const std::string printed = read_file(output) + read_file(output + ".err");
        EXPECT_NE(printed.find(cases[row].verdict), std::string::npos) << mode << "\n" << printed;
        EXPECT_EQ(printed.find("::"), std::string::npos) << mode << "\n" << printed;
        EXPECT_EQ(printed.find("protocol 0"), std::string::npos) << mode << "\n" << printed;
        if (cases[row].status != 0) {
            EXPECT_EQ(printed.find("\nposition ", printed.find("\nposition ") + 1), std::string::npos) << mode;
        }
        for (const pid_t engine : engines) {
            EXPECT_FALSE(group_left_running(engine)) << mode;
        }
    }
    ::close(terminal.master);
}

// A standard output that cannot be written (a full disk) fails the probe of
// an engine that passes it, and the usage asked for, naming the error on
// standard error.
TEST(EngineProbe, AFullOutputIsNamedAndFailsTheProbe)
{
    const std::string dir = make_temp_dir("engine-probe-full");
    for (const ProbeStart& how :
         {ProbeStart{.output_full = true}, ProbeStart{.engine = "--help", .protocol = "", .output_full = true}}) {
        const pid_t probe = start_probe(dir + "/out", {{"TORVANE_FAKE_MOVES", "e2e4 g8f6 c8d7"}}, how);
        signal_until_ended(probe, 0, false, std::chrono::seconds(20));
        int status = 0;
        ::waitpid(probe, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 74) << how.engine << " status " << status;
        EXPECT_EQ(read_file(dir + "/out.err"),
                  "engine-probe: standard output could not be written: No space left on device\n")
            << how.engine;
    }
}

// An engine's name, its lines and its move, with control characters (a
// colour change of the terminal among them) and bytes that are no UTF-8 in
// them, are shown with blanks in their place.
TEST(EngineProbe, AnEnginesBadBytesReachNoTerminal)
{
    const std::string dir = make_temp_dir("engine-probe-bytes");
    const pid_t probe = start_probe(dir + "/out", {{"TORVANE_FAKE_NAME", "Bad\x1b[31m\xff\x01Name"},
                                                   {"TORVANE_FAKE_MOVES", "e2\x01\x1b[31m\xff" "e4"}});
    signal_until_ended(probe, 0, false, std::chrono::seconds(45));
    int status = 0;
    ::waitpid(probe, &status, 0);
    const std::string printed = read_file(dir + "/out") + read_file(dir + "/out.err");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "status " << status;
    EXPECT_NE(printed.find("\nid name Bad [31m  Name\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find(" bestmove e2  [31m e4"), std::string::npos) << printed;
    EXPECT_NE(printed.find("\nillegal best move e2  [31m e4\n"), std::string::npos) << printed;
    EXPECT_EQ(printed.find_first_of("\x01\x1b\xff"), std::string::npos) << printed;
}

// An engine that writes 100 kB on its error output at every search, which
// the probe passes on to its own, there a pipe that nobody reads (a pager on
// its first page): its moves are read as they come, so that it passes the
// probe, and its unload is not held.
TEST(EngineProbe, AnErrorOutputThatDoesNotMoveHoldsNeitherTheMovesNorTheUnload)
{
    const std::string dir = make_temp_dir("engine-probe-noisy");
    const auto [stalled_end, unread_end] = stalled_output();
    const pid_t probe =
        start_probe(dir + "/out", {{"TORVANE_FAKE_MODE", "noisy,legal"}}, {.error_output = stalled_end});
    signal_until_ended(probe, 0, false, std::chrono::seconds(45));
    int status = 0;
    ::waitpid(probe, &status, 0);
    ::close(unread_end);
    const std::string printed = read_file(dir + "/out");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << printed;
    EXPECT_NE(printed.find("probe passed"), std::string::npos) << printed;
}

// The probe's wait for an engine's line looks at its deadline and at a quit
// signal before every line, so that an engine whose lines never stop coming
// (one that talks faster than the probe takes them) holds off neither: here
// a line always waits, as it does then.
TEST(EngineProbe, LinesThatKeepComingHoldOffNeitherTheDeadlineNorAQuit)
{
    using Taken = ForwardedLines::Taken;
    const struct {
        std::chrono::seconds deadline_in;
        bool quit;
        Taken taken;
    } cases[] = {{std::chrono::seconds(60), false, Taken::line},
                 {std::chrono::seconds(-1), false, Taken::deadline},
                 {std::chrono::seconds(60), true, Taken::quit}};
    for (const auto& test : cases) {
        ForwardedLines lines;
        lines.trio().command("1 7 bestmove e2e4");
        std::string line;
        EXPECT_EQ(lines.next(line, ProgramClock::now() + test.deadline_in, [&test] { return test.quit; }),
                  test.taken);
        EXPECT_EQ(lines.empty(), test.taken == Taken::line);
    }
}

// An engine that does not start, or that dies inside its handshake, is
// reported with why, in the words the window uses; under autodetection,
// which starts a failing engine twice, what it wrote on its standard error
// is passed on once. Too few files allowed open to run (ulimit -n 4) are
// told in words on standard error.
TEST(EngineProbe, AFailedLoadSaysWhy)
{
    const std::string dir = make_temp_dir("engine-probe-loads");
    const std::string failing = dir + "/failing.sh";
    std::ofstream(failing) << "#!/bin/sh\necho 'cannot open nets/big.nnue' >&2\nexit 3\n";
    ::chmod(failing.c_str(), 0700);
    // A UCI engine that dies inside its handshake, where an xboard engine
    // would have taken what came after "uci".
    const std::string front = dir + "/front.sh";
    std::ofstream(front) << "#!/bin/sh\nread l\n[ \"$l\" = uci ] && echo 'id name Dying Front' && kill -SEGV $$\nexec "
                         << FAKE_ENGINE_DIR << "/fake_engine\n";
    ::chmod(front.c_str(), 0700);
    const std::string unfinished = std::string(FAKE_ENGINE_DIR) + "/fake_engine_no_uciok";
    const struct {
        std::string engine;
        const char* protocol;
        std::string said;
        int open_files = 0;
    } cases[] = {
        {dir + "/missing", "uci", "loading " + dir + "/missing failed: there is no such file\n"},
        {dir, "uci", "loading " + dir + " failed: it is a folder\n"},
        // It ends at once, before or after "uci" is written to it: the words
        // name the line sent only when it came first.
        {failing, "autodetect", "loading " + failing + " failed: it ended with status 3"},
        {front, "autodetect",
         "loading " + front +
             " failed: it was killed by signal 11 (Segmentation fault) after \"uci\"; its output ends \"id name "
             "Dying Front\"\n"},
        // One that never ends its handshake is no xboard engine either.
        {unfinished, "autodetect",
         "loading " + unfinished + " failed: it answered \"uci\" as a UCI engine but wrote no \"uciok\" in "},
        {FAKE_ENGINE_DIR "/fake_engine", "uci",
         "engine-probe: the limit of open files (ulimit -n) is too low to run: no file is left to watch for Ctrl+C\n",
         4},
    };
    for (const auto& test : cases) {
#ifdef __SANITIZE_ADDRESS__
        // The sanitizers' checks open files of their own, which the limit
        // leaves none for.
        if (test.open_files != 0)
            continue;
#endif
        const std::string output = dir + "/out";
        const pid_t probe =
            start_probe(output, {}, {.engine = test.engine, .protocol = test.protocol, .open_files = test.open_files});
        signal_until_ended(probe, 0, false, std::chrono::seconds(20));
        int status = 0;
        ::waitpid(probe, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << test.engine << " status " << status;
        const std::string printed = read_file(output);
        const std::string errors = read_file(output + ".err");
        EXPECT_NE((printed + errors).find(test.said), std::string::npos) << printed << errors;
        EXPECT_EQ(errors.find("::"), std::string::npos) << errors;
        if (test.engine == failing) {
            EXPECT_NE(printed.find("its error output ends \"cannot open nets/big.nnue\""), std::string::npos)
                << printed;
            EXPECT_EQ(errors, "cannot open nets/big.nnue\n");
        }
    }
}

}
}
