// Engine slots through the console with the fake engine: loading by path and
// by installed name, failed loads, session tokens across loads and restarts,
// options reaching the engine, and quitting (or being signalled) with an
// engine loaded or starting.
#include "engines/engio.h"
#include "tests/engines/engine_receiver.h"
#include "tests/manager/console_fixtures.h"
#include "tests/manager/session_tokens.h"
#include "tests/support/peer_programs.h"
#include "tests/support/process_group.h"
#include "tests/support/test_time.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <thread>

namespace torvane_test {
namespace {

using namespace std::chrono_literals;

// A program in the console's directory that waits 20 s before it runs the
// fake engine, as a wrapper script does for an engine that starts late.
std::string write_late_wrapper(const ConsoleSession& console)
{
    console.write_file("late.sh", "#!/bin/sh\nsleep 20\nexec " + quoted(ConsoleSession::fake_engine()) + "\n");
    const std::string path = console.dir() + "/late.sh";
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path;
}

// The console's engine processes once one has been started.
std::vector<pid_t> started_engines(const ConsoleSession& console)
{
    const auto deadline = std::chrono::steady_clock::now() + scaled(5s);
    while (console.children().empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(10ms);
    }
    return console.children();
}

// A failed load's words without the " in N s" that follows "it wrote nothing"
// once the engine has run a second, which a busy machine reaches, or that
// tells how long a "uciok" was waited for: N is at most the whole seconds
// that the load took.
std::string without_run_time(const std::string& line, std::chrono::seconds took)
{
    for (const std::string words : {"; it wrote nothing", " wrote no \"uciok\""}) {
        const std::size_t at = line.find(words + " in ");
        if (at == std::string::npos)
            continue;
        const std::size_t number = at + words.size() + 4;
        const std::size_t end = line.find(" s", number);
        EXPECT_LE(std::stoll(line.substr(number, end - number)), took.count()) << line;
        return line.substr(0, at + words.size()) + line.substr(end + 2);
    }
    return line;
}

// A fresh engine's answer, naming it as the games will: by its installed name.
Lines fresh_engine_lines(const std::string& name = "FakeEngine 1.0")
{
    return {"engine1name " + name, "diagram " + start_fen, "level sessions 40 0:10 0.1"};
}

TEST(ConsoleEngines, LoadsByPathAndByInstalledName)
{
    const std::string fake = ConsoleSession::fake_engine();
    ConsoleSession console;
    console.write_file("engines.cfg", "name Fake Engine\nfilename " + fake + "\nprotocol xboard_v2\n\n"
                                      "name Fake Uci\nfilename " + fake + "\nprotocol uci\n");
    const std::pair<std::string, std::string> loads[] = {
        {"0 load 1 filename " + fake, "FakeEngine 1.0"}, {"0 load 0 filename   " + fake + "  ", "FakeEngine 1.0"},
        {"0 load 3 filename " + fake, "FakeEngine 1.0"}, {"0 load 7 filename " + fake, "FakeEngine 1.0"},
        {"0 load 0 name Fake Engine", "Fake Engine"},    {"0 load 2 name Fake Uci", "Fake Uci"}};
    for (const auto& [load, name] : loads) {
        EXPECT_EQ(answer_to(console, load), fresh_engine_lines(name)) << load;
    }
}

TEST(ConsoleEngines, FailedLoadsSayWhatFailedAndLeaveSlotOneEmpty)
{
    ConsoleSession console;
    // Engines that end once they have read their first line.
    const auto ending = [&console](const std::string& name, const std::string& end) {
        console.write_file(name, "#!/bin/sh\nread l\n" + end + "\n");
        std::filesystem::permissions(console.dir() + "/" + name, std::filesystem::perms::owner_all);
        return console.dir() + "/" + name;
    };
    const std::string exits = ending("exit.sh", "exit 1");
    const std::string segv = ending("segv.sh", "kill -SEGV $$");
    const std::string explains = ending("explains.sh", "echo 'cannot open nn.bin' >&2; exit 2");
    // Its last line unfinished, as an engine that exits without flushing a
    // line end.
    const std::string prints = ending("prints.sh", "printf 'fatal error: no licence key found'; exit 3");
    // A UCI engine that dies inside its handshake, while an xboard engine
    // would have taken what came after "uci".
    const std::string front =
        ending("front.sh", "[ \"$l\" = uci ] && echo 'id name Dying Front' && echo 'cannot map hash' >&2 && "
                           "kill -SEGV $$\nexec " + ConsoleSession::fake_engine());
    // A UCI engine that never ends its handshake, which an xboard engine
    // would not have begun.
    const std::string unfinished =
        ending("unfinished.sh", "[ \"$l\" = uci ] && echo 'id name Endless Front' && "
                                "echo 'option name Hash type spin default 16 min 1 max 64'\ncat >/dev/null");
    console.write_file("noint.sh", "#!/nonexistent/python9\n");
    std::filesystem::permissions(console.dir() + "/noint.sh", std::filesystem::perms::owner_all);
    const std::string folder = console.dir() + "/folder";
    std::filesystem::create_directory(folder);
    const struct {
        std::string command;
        Lines lines;
        bool engine_stays;
    } cases[] = {
        {"0 load 1 filename /nonexistent/engine",
         {"engine1name ???", "telluser /nonexistent/engine failed: there is no such file"}, false},
        // The path is the message's title, one word: its blanks are sent as
        // "_", its own "_" as "\_", so that the window shows it as it is.
        {"0 load 2 filename   /no where/eng_ine  ",
         {"engine1name ???", "telluser /no_where/eng\\_ine failed: there is no such file"}, false},
        {"0 load 0 name Nobody",
         {"engine1name ???", "telluser Nobody failed: no engine is installed under that name: " + console.dir() +
                                 "/engines.cfg doesn't exist"},
         false},
        {"0 load 0 name", {"engine1name ???"}, false},
        {"0 load 1 filename " + exits,
         {"engine1name ???", "telluser " + exits + " failed: it ended with status 1 after \"uci\"; it wrote nothing"},
         false},
        {"0 load 1 filename " + segv,
         {"engine1name ???", "telluser " + segv +
                                 " failed: it was killed by signal 11 (Segmentation fault) after \"uci\"; it wrote "
                                 "nothing"},
         false},
        {"0 load 1 filename " + explains,
         {"engine1name ???", "telluser " + explains +
                                 " failed: it ended with status 2 after \"uci\"; its error output ends \"cannot open "
                                 "nn.bin\""},
         false},
        {"0 load 1 filename " + prints,
         {"engine1name ???", "telluser " + prints +
                                 " failed: it ended with status 3 after \"uci\"; its output ends \"fatal error: no "
                                 "licence key found\""},
         false},
        {"0 load 0 filename " + front,
         {"engine1name ???", "telluser " + front +
                                 " failed: it was killed by signal 11 (Segmentation fault) after \"uci\"; its output "
                                 "ends \"id name Dying Front\"; its error output ends \"cannot map hash\""},
         false},
        {"0 load 0 filename " + unfinished,
         {"engine1name ???", "telluser " + unfinished +
                                 " failed: it answered \"uci\" as a UCI engine but wrote no \"uciok\"; its output "
                                 "ends \"id name Endless Front / option name Hash type spin default 16 min 1 max 64\""},
         false},
        {"0 load 1 filename " + console.dir() + "/noint.sh",
         {"engine1name ???",
          "telluser " + console.dir() + "/noint.sh failed: its interpreter /nonexistent/python9 is missing"},
         false},
        {"0 load 1 filename " + folder, {"engine1name ???", "telluser " + folder + " failed: it is a folder"}, false},
        // Another kind leaves the engine and resets the position.
        {"0 load 1 elsewhere /usr/games/stockfish", {"diagram " + start_fen, "level sessions 40 0:10 0.1"}, true},
    };
    for (const auto& test : cases) {
        ASSERT_EQ(answer_to(console, "0 load 1 filename " + ConsoleSession::fake_engine()), fresh_engine_lines());
        const auto asked = std::chrono::steady_clock::now();
        Lines answer = answer_to(console, test.command);
        const auto took = std::chrono::ceil<std::chrono::seconds>(std::chrono::steady_clock::now() - asked);
        for (std::string& line : answer)
            line = without_run_time(line, took);
        EXPECT_EQ(answer, test.lines) << test.command;
        // A failed load has unloaded the old engine: no clock line follows.
        EXPECT_EQ(answer_to(console, "0 level sessions 40 0:10 0.1").size(), test.engine_stays ? 1u : 0u) << test.command;
    }
}

// An engine that ends after its handshake while nothing is asked of it, in
// UCI and in xboard, is told at once in the words of a crash, its slot
// emptied as after a failed load, and no process of it is left, not even a
// defunct one.
TEST(ConsoleEngines, AnEngineThatEndsAtRestIsToldAndReapedAtOnce)
{
    for (const std::string protocol : {"1", "3"}) {
        ConsoleSession console({{"TORVANE_FAKE_MODE", "exits_idle"}, {"TORVANE_FAKE_DELAY_MS", "1500"}});
        console.send("0 load " + protocol + " filename " + ConsoleSession::fake_engine());
        const Lines lines = console.lines_until([](const std::string& line) { return starts_with(line, "telluser"); }, 10s);
        ASSERT_GE(lines.size(), 2u) << protocol;
        EXPECT_EQ(lines[lines.size() - 2], "engine1name ???") << protocol;
        EXPECT_TRUE(starts_with(lines.back(), "telluser engine1 crashed: it ended with status 0 after \"")) << lines.back();
        EXPECT_EQ(console.children(), std::vector<pid_t>{}) << protocol;
    }
}

TEST(ConsoleEngines, OnlyLinesOfTheEngineNowInTheSlotCount)
{
    const std::string info = "info depth 7 score cp 3 pv e2e4";
    const Lines window_info = {"white_info  depth 7 score cp 3 pv e2e4"};
    const Lines fresh = fresh_engine_lines();
    const Lines reset(fresh.begin() + 1, fresh.end());
    const std::pair<std::string, Lines> steps[] = {
        {"0 load 1 filename " + ConsoleSession::fake_engine(), fresh_engine_lines()},
        {engine_line(1, session_token(1), info), window_info},
        {engine_line(1, session_token(2), info), {}},
        {engine_line(2, session_token(1), info), {}},
        {"1 x " + info, {}},
        {"7 " + info, {}},
        {"", {}},
        // A new load draws the next token; the old engine's lines are stale.
        {"0 load 1 filename " + ConsoleSession::fake_engine(), fresh_engine_lines()},
        {engine_line(1, session_token(1), info), {}},
        {engine_line(1, session_token(2), info), window_info},
        // An engine that may not be reused is restarted by "new", with a fresh
        // token and no new name line; the restart and "new" each reset the game.
        {"0 load 3 filename " + ConsoleSession::fake_engine("fake_engine_no_reuse"), fresh_engine_lines()},
        {"0 new", {reset[0], reset[1], reset[0], reset[1]}},
        {engine_line(1, session_token(3), info), {}},
        {engine_line(1, session_token(4), info), window_info},
        // Once the game is over, nobody searches: the engine is not heard.
        {"0 setboard 6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", {}},
        {"0 human_computer", {}},
        {"0 usermove a1a8",
         {"blackname FakeEngine 1.0", "whitename Human", "1-0 {White mates}", "round ?", "telluser result: 1-0"}},
        {engine_line(1, session_token(4), info), {}},
    };
    ConsoleSession console;
    for (const auto& [command, lines] : steps) {
        EXPECT_EQ(answer_to(console, command), lines) << command;
    }
}

// Each option reaches the engine once, as one line, and counts at once even
// when it is set while the engine analyses (the fake engine, like some real
// ones, ignores options during a search). Logging from before the load
// shows the handshake too.
TEST(ConsoleEngines, OptionsReachTheEngineOnceAndInTimeAndTheLogHoldsTheHandshake)
{
    ConsoleSession console;
    console.send("0 debug true");
    console.send("0 load 1 filename " + ConsoleSession::fake_engine("fake_engine_options"));
    console.send("0 setoption name Clear Hash value");
    console.send("0 setoption name Hash value 64\n");
    console.send("0 setoption name Style value   Very  Risky  ");
    console.send("0 setoption value 5");
    console.send("0 setoption name value 5");
    console.send("0 analyzeposition");
    console.send("0 setoption name Style value Solid");
    EXPECT_NO_THROW(console.lines_until("white_info  string options Hash=64 Style=Solid", 10s));
    console.send("0 quit");
    console.lines_until("quit");
    ASSERT_EQ(console.wait_exit(10s), 0);
    const std::string sent = console.read_file("engine1.log");
    auto count = [&sent](const std::string& text) {
        std::size_t found = 0;
        for (std::size_t at = sent.find(text); at != std::string::npos; at = sent.find(text, at + 1)) {
            ++found;
        }
        return found;
    };
    EXPECT_EQ(count("engine <- setoption"), 4u) << sent;
    for (const char* line : {"engine <- setoption name Clear Hash\n", "engine <- setoption name Hash value 64\n",
                             "engine <- setoption name Style value Very Risky\n",
                             "engine <- setoption name Style value Solid\n", "engine <- uci\n",
                             "engine -> id name FakeEngine 1.0\n", "engine -> uciok"}) {
        EXPECT_EQ(count(line), 1u) << line << sent;
    }
}

// A UCI engine that answers "uci" only after 4 s (as one behind a wrapper
// that does other work first) is named by its own "id name" and plays, found
// by autodetection and with UCI chosen.
TEST(ConsoleEngines, AUciEngineThatAnswersLateIsNamedAndPlays)
{
    for (const std::string load : {"0 load 0 filename ", "0 load 1 filename "}) {
        ConsoleSession console(std::map<std::string, std::string>{{"TORVANE_FAKE_MOVES", "e7e5"}});
        EXPECT_EQ(answer_to(console, load + ConsoleSession::fake_engine("fake_engine_late")), fresh_engine_lines())
            << load;
        console.send("0 human_computer");
        console.send("0 usermove e2e4");
        EXPECT_NO_THROW(console.lines_until("move e7e5", 10s)) << load;
    }
}

// However it is asked to quit, the console ends within the quit bound, and
// every process of its engine with it: one that ignores "quit" and SIGTERM
// while it searches (two such, playing a tournament game, are ended side by
// side), and a wrapper that is still sleeping before its engine
// starts, whose load the quit cancels without a failure. The bound is the
// engine's quit timeout and a slack below a second one; a quit that waited
// out the late engine's first answer would take far longer. A signal ignored
// from the console's start (SIGHUP under nohup, SIGINT in a script's
// background job) changes nothing before the quit. So does an output that
// nobody reads (a pager on its first page) while an engine floods it with
// analysis: the signal comes once the console sleeps in a write there, and
// its memory has not grown meanwhile.
TEST(ConsoleEngines, QuitUnloadsEveryEngineWithinBoundedTime)
{
    const struct {
        const char* how;
        const char* mode;
        bool late;
        int ignored = 0;
        bool output_stalled = false;
        // Both slots hold such an engine: they are ended side by side.
        bool two = false;
    } cases[] = {
        {"0 quit", "", false},           {"", "", false},                 {"0 quit", "", true},
        {"SIGTERM", "hang_hard", false}, {"SIGINT", "hang_hard", false},  {"SIGHUP", "hang_hard", false},
        {"SIGQUIT", "hang_hard", false},
        {"SIGTERM", "", true},           {"SIGTERM", "hang_hard", false, SIGHUP},
        {"0 quit", "", false, SIGINT},   {"SIGINT", "flood", false, 0, true},
        {"SIGTERM", "hang_hard,hold", false, 0, false, true},
        {"0 quit", "hang_hard,hold", false, 0, false, true},
    };
    for (const auto& [how, mode, late, ignored, output_stalled, two] : cases) {
        const std::string what = std::string(how) + " " + mode + (late ? " late" : "") + " ignoring " +
                                 std::to_string(ignored) + (output_stalled ? " output stalled" : "") +
                                 (two ? " two engines" : "");
        ConsoleSession console(std::map<std::string, std::string>{{"TORVANE_FAKE_MODE", mode}}, ignored);
        if (two) {
            // A tournament game of the two, White searching.
            const std::string input = console.dir() + "/white-input";
            write_engines_cfg(console, {{"W",
                                         scripted_fake_engine(console.dir(), "w.sh", "e2e4", "fake_engine",
                                                              {{"TORVANE_FAKE_RECORD", input}}),
                                         "uci"},
                                        {"B", scripted_fake_engine(console.dir(), "b.sh", "e7e5"), "uci"}});
            write_tournament(console, {.event = "Hung", .level = "sudden_death 0 5:00 0", .participants = {"W", "B"},
                                       .games = {{"1", 0, 1, 2}}});
            console.send("0 load_tournament Hung");
            console.send("0 start_tournament");
            ASSERT_TRUE(eventually([&] { return console.read_file("white-input").find("\ngo ") != std::string::npos; },
                                   20s))
                << what;
        } else if (late) {
            console.send("0 load 0 filename " + write_late_wrapper(console));
        } else {
            ASSERT_EQ(answer_to(console, "0 load 1 filename " + ConsoleSession::fake_engine()), fresh_engine_lines())
                << what;
            console.send("0 analyzeposition");
        }
        const std::vector<pid_t> engines = started_engines(console);
        ASSERT_EQ(engines.size(), two ? 2u : 1u) << what;
        if (output_stalled) {
            ASSERT_TRUE(eventually([&] { return blocked_writing_output(console.pid()); }, 20s)) << what;
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
            // What waits to be written stays bounded however long the engine
            // floods: the manager waits for room (it would take tens of MB).
            // The sanitizers keep freed memory aside, so only a plain build
            // can tell what is held from what was used.
            const long before = resident_kib(console.pid());
            std::this_thread::sleep_for(scaled(1s).duration());
            EXPECT_LT(resident_kib(console.pid()) - before, 16 * 1024) << what;
#endif
        }
        if (ignored != 0) {
            ::kill(console.pid(), ignored);
            std::this_thread::sleep_for(1s);
            // A console that is quitting would answer nothing more.
            EXPECT_NO_THROW(console.send("0 ping 1")) << what;
            EXPECT_NO_THROW(console.lines_until("pong 1", 2s)) << what;
            EXPECT_TRUE(process_group_running(engines.front())) << what;
        }
        const auto start = std::chrono::steady_clock::now();
        const std::string signal = how;
        if (signal.empty()) {
            console.close_input();
        } else if (signal[0] == '0') {
            console.send(signal);
        } else {
            const std::map<std::string, int> numbers = {
                {"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}, {"SIGHUP", SIGHUP}, {"SIGQUIT", SIGQUIT}};
            ::kill(console.pid(), numbers.at(signal));
        }
        Lines lines;
        if (!output_stalled) {
            EXPECT_NO_THROW(lines = console.lines_until("quit", 5s)) << what;
        }
        for (const std::string& line : lines)
            EXPECT_FALSE(starts_with(line, "telluser ")) << what << ": " << line;
        EXPECT_EQ(console.wait_exit(5s), 0) << what;
        EXPECT_LT(std::chrono::steady_clock::now() - start, Engio::quit_timeout + scaled_below(1500ms, Engio::quit_timeout))
            << what;
        for (const pid_t engine : engines)
            EXPECT_FALSE(process_group_running(engine)) << what;
    }
}

// Output nobody reads any more (a pipe's reader gone, "| head" done) stops
// the console at its next line as a quit does: the engine, one that ignores
// "quit" and SIGTERM while it analyses, is ended, and the exit status says
// what happened (SIGPIPE's, not a death by it).
TEST(ConsoleEngines, AClosedOutputQuitsAndEndsTheEngine)
{
    ConsoleSession console(std::map<std::string, std::string>{{"TORVANE_FAKE_MODE", "hang_hard"}});
    ASSERT_EQ(answer_to(console, "0 load 1 filename " + ConsoleSession::fake_engine()), fresh_engine_lines());
    console.send("0 analyzeposition");
    const std::vector<pid_t> engines = started_engines(console);
    ASSERT_EQ(engines.size(), 1u);
    console.close_output();
    console.send("0 ping 7");
    EXPECT_EQ(console.wait_exit(Engio::quit_timeout + 5s), 128 + SIGPIPE);
    EXPECT_FALSE(group_left_running(engines.front()));
}

// Started with its standard input closed ("<&-"), the console reads it as
// an empty input and quits at once, as with /dev/null. A standard output
// that cannot be written (a full disk) quits it as well at its first answer,
// while its input stays open (a named pipe that the shell keeps open too),
// with the error named on standard error and 74 as its exit status. A
// tournament that is not started, none loaded or one whose opening suite is
// gone, is told on standard output in words, and standard error repeats
// nothing of it. A
// tournaments folder that cannot be made is named in a sentence, with 73,
// before any line.
TEST(ConsoleEngines, AClosedInputEndsTheConsoleAndAFullOutputIsNamed)
{
    const std::string dir = make_temp_dir("torvane-console-descriptors");
    const std::string limit = std::to_string(std::chrono::ceil<std::chrono::seconds>(scaled(10s).duration()).count());
    const auto run = [&](const std::string& redirections, const std::string& before = "") {
        const int status = std::system(("cd " + quoted(dir) + " && " + before + "timeout -k 5 " + limit + " " +
                                        quoted(std::string(TORVANE_BINARY_DIR) +
                                               "/tools/manager-console/manager-console") +
                                        " " + redirections)
                                           .c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    const auto read = [&dir](const std::string& name) {
        std::ifstream in(dir + "/" + name);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    EXPECT_EQ(run("<&- >out 2>err"), 0) << read("err");
    EXPECT_EQ(read("out"), "quit\n");
    EXPECT_EQ(run("<&3 >/dev/full 2>err", "mkfifo in && exec 3<>in && echo '0 ping 1' >&3 && "), 74);
    EXPECT_EQ(read("err"), "manager-console: standard output could not be written: No space left on device\n");
    write_tournament(dir, {.event = "Lost", .level = "fixed_depth 1", .suite = "lost.epd", .participants = {"W", "W"},
                           .games = {{"1", 1, 1, 2}}});
    std::ofstream(dir + "/commands") << "0 start_tournament\n0 load_tournament Lost\n0 start_tournament\n";
    EXPECT_EQ(run("<commands >out 2>err"), 0);
    EXPECT_EQ(read("out"), "telluser No_tournament_loaded Make a tournament with Tournament > New / Edit / Reset, or "
                           "load one.\ntournament_finished\ntelluser Tournament_not_started The tournament \"Lost\" "
                           "cannot be read: its opening suite \"lost.epd\" cannot be opened (no such file or "
                           "directory), and its games are played from the suite's openings only.\n"
                           "tournament_finished\nquit\n");
    EXPECT_EQ(read("err"), "");
    std::filesystem::remove_all(dir + "/tournaments");
    std::ofstream(dir + "/tournaments") << "not a folder\n";
    EXPECT_EQ(run("</dev/null >out 2>err"), 73);
    EXPECT_EQ(read("out"), "");
    EXPECT_EQ(read("err"), "manager-console: The folder " + dir + "/tournaments/ cannot be made: something that is no "
                           "folder has its name. Started outside /home, the program keeps engines.cfg and "
                           "tournaments/ in the folder it is started from: start it in a folder you can write, or "
                           "below your home folder.\n");
    std::filesystem::remove_all(dir);
}

// A load while another engine is still starting gives that one up: the new
// engine is named within the quit bound (as above), and the late one is gone
// whole.
TEST(ConsoleEngines, ANewLoadCancelsAHandshakeUnderWay)
{
    ConsoleSession console;
    console.send("0 load 0 filename " + write_late_wrapper(console));
    const std::vector<pid_t> late = started_engines(console);
    ASSERT_EQ(late.size(), 1u);
    const auto start = std::chrono::steady_clock::now();
    console.send("0 load 1 filename " + ConsoleSession::fake_engine());
    EXPECT_EQ(console.lines_until("engine1name FakeEngine 1.0", 5s),
              (Lines{"engine1name ???", "engine1name FakeEngine 1.0"}));
    EXPECT_LT(std::chrono::steady_clock::now() - start, Engio::quit_timeout + scaled_below(1500ms, Engio::quit_timeout));
    EXPECT_FALSE(process_group_running(late.front()));
}

}
}
