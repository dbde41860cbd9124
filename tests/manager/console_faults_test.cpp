// Faults through the console with the fake engine: engines that crash in a
// game against a human, positions changed under a thinking engine, commands
// refused during a tournament game, tournament files that cannot be read or
// written, and books that cannot be opened.
#include "tests/manager/console_fixtures.h"
#include "engines/engio.h"
#include "tests/manager/session_tokens.h"
#include "tests/support/peer_programs.h"
#include "tests/support/process_group.h"
#include "tests/support/test_time.h"
#include "tournament/tournament_lock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <map>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace torvane_test {
namespace {

const std::string none_loaded = "telluser No_tournament_loaded Make a tournament with "
                                "Tournament > New / Edit / Reset, or load one.";

using namespace std::chrono_literals;

TEST(ConsoleFaults, AnEngineThatCrashesAgainstAHumanIsRestartedInTheSameGameOnce)
{
    ConsoleSession console(
        {{"TORVANE_FAKE_CRASH_AFTER", "10"}, {"TORVANE_FAKE_SEED", "7"}, {"TORVANE_FAKE_RECORD", "engine.txt"}});
    const auto began = std::chrono::steady_clock::now();
    console.send("0 load 1 filename " + ConsoleSession::fake_engine("fake_engine_crash_after"));
    console.send("0 level sudden_death 0 1:00 2");
    console.send("0 human_computer");
    ChessPosition position;
    position.set_start_position();
    Lines after_crash;
    bool crashed = false;
    for (int turn = 0; turn < 14; ++turn) {
        const std::string move = quiet_user_move(position);
        ASSERT_FALSE(move.empty());
        ASSERT_TRUE(play_legal(position, move));
        console.send("0 usermove " + move);
        const Lines lines = console.lines_until("shout");
        for (const std::string& line : lines) {
            if (starts_with(line, "move ")) {
                ASSERT_TRUE(play_legal(position, line.substr(5))) << line;
            }
        }
        // The fake engine exits with status 3 on the search it is to die on;
        // the message says so and quotes the end of its output.
        const bool told = std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
            return starts_with(line, "telluser engine1 crashed: it ended with status 3 after \"go wtime ") &&
                   line.find("; its output ends \"") != std::string::npos;
        });
        crashed = crashed || told;
        EXPECT_EQ(told, turn == 10) << turn << testing::PrintToString(lines);
        if (crashed) {
            after_crash.insert(after_crash.end(), lines.begin(), lines.end());
        }
    }
    ASSERT_TRUE(crashed);
    const auto played = std::chrono::ceil<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began);
    for (const std::string& line : after_crash) {
        EXPECT_FALSE(starts_with(line, "diagram") || starts_with(line, "level") || starts_with(line, "engine1name"))
            << line;
    }
    // The eleventh search killed the engine; its successor is asked with the
    // clocks as they stood: a minute and ten increments of 2 s for each side,
    // less what each clock ran, which is at most the wall time of the game.
    Lines searches;
    std::istringstream received(console.read_file("engine.txt"));
    for (std::string line; std::getline(received, line);) {
        if (starts_with(line, "go ")) {
            searches.push_back(line);
        }
    }
    ASSERT_GE(searches.size(), 12u);
    const auto told = [&searches](const std::string& clock) {
        return std::stol(searches[11].substr(searches[11].find(clock) + clock.size()));
    };
    EXPECT_GE(told(" wtime "), 80000 - played.count()) << searches[11];
    EXPECT_GE(told(" btime "), 80000 - played.count()) << searches[11];
}

TEST(ConsoleFaults, AnEngineThatDiesAgainIsNotRestartedAndTheHumanPlaysOn)
{
    ConsoleSession console;
    console.send("0 load 1 filename " + ConsoleSession::fake_engine("fake_engine_crash_on_go"));
    console.send("0 human_computer");
    console.send("0 usermove e2e4");
    const Lines lines = console.lines_until(
        [](const std::string& line) { return starts_with(line, "telluser engine1 crashed again, not restarted: "); });
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return starts_with(line, "telluser engine1 crashed: "); }),
              1);
    // Given up, the engine leaves its slot, as after a failed load.
    EXPECT_EQ(lines.at(lines.size() - 2), "engine1name ???");
    EXPECT_EQ(console.children(), std::vector<pid_t>{}) << "the dead engine is reaped";
    EXPECT_EQ(console.lines_for(1s), Lines{});
    // The human's moves are still refereed: an illegal one is refused, a mate ends the game.
    for (const char* move : {"e7e5", "f1c4", "b8c6", "d1h5", "g8f6"}) {
        console.send(std::string("0 usermove ") + move);
    }
    console.send("0 usermove h5h8");
    console.send("0 usermove h5f7");
    const Lines end = console.lines_until("telluser result: 1-0");
    EXPECT_TRUE(contains(end, "telluser illegal move refused: h5h8"));
    EXPECT_EQ(result_lines(end), Lines{"1-0 {White mates}"});
}

// An engine that dies at its first search, telling why on its error output,
// and whose second start is silent (it waits for a licence server): the
// crash is told with the engine's words, and a quit during the restart is
// taken within the quit bound, not after the wait for the engine's answer.
TEST(ConsoleFaults, AnEngineThatDiesAfterItsLoadIsToldWithItsErrorOutputAndAQuitEndsItsRestart)
{
    ConsoleSession console;
    const std::string started = console.dir() + "/started";
    console.write_file("licence.sh", "#!/bin/sh\n[ -e " + quoted(started) + " ] && exec sleep 60\ntouch " +
                                         quoted(started) +
                                         "\nwhile read l; do case $l in uci) echo uciok;; isready) echo readyok;;"
                                         " go*) echo 'licence server not reachable' >&2; exit 1;; esac; done\n");
    std::filesystem::permissions(console.dir() + "/licence.sh", std::filesystem::perms::owner_all);
    console.send("0 load 1 filename " + console.dir() + "/licence.sh");
    console.send("0 human_computer");
    console.send("0 usermove e2e4");
    const Lines lines = console.lines_until(
        [](const std::string& line) { return starts_with(line, "telluser engine1 crashed"); });
    EXPECT_TRUE(starts_with(lines.back(), "telluser engine1 crashed: it ended with status 1 after \"go ")) << lines.back();
    EXPECT_NE(lines.back().find("; its error output ends \"licence server not reachable\""), std::string::npos)
        << lines.back();
    const auto quit = std::chrono::steady_clock::now();
    console.send("0 quit");
    EXPECT_EQ(console.wait_exit(10s), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - quit, Engio::quit_timeout + scaled_below(1500ms, Engio::quit_timeout));
}

TEST(ConsoleFaults, AUserMoveWhileTheEngineThinksIsRefused)
{
    ConsoleSession console(std::map<std::string, std::string>{{"TORVANE_FAKE_MODE", "hold"}});
    console.send("0 load 1 filename " + ConsoleSession::fake_engine());
    console.send("0 go");
    console.lines_until("blackname Human");
    EXPECT_EQ(answer_to(console, "0 usermove e2e4"), Lines{"telluser usermove refused: engine1 is to move"});
}

TEST(ConsoleFaults, ASetboardUnderAThinkingEngineDropsItsLateAnswer)
{
    ConsoleSession console({{"TORVANE_FAKE_MOVES", "e7e5 c2c4"}, {"TORVANE_FAKE_DELAY_MS", "200"}});
    console.send("0 load 1 filename " + ConsoleSession::fake_engine("fake_engine_slow"));
    console.send("0 level fixed_depth 1");
    console.send("0 human_computer");
    console.send("0 usermove e2e4");
    console.send("0 setboard rnbqkbnr/pppppppp/8/8/3P4/8/PPP1PPPP/RNBQKBNR b KQkq - 0 1");
    console.lines_until("whitename Human");
    const Lines meanwhile = console.lines_for(1.5s);
    EXPECT_TRUE(std::none_of(meanwhile.begin(), meanwhile.end(), [](const std::string& line) { return starts_with(line, "move "); }));
    console.send("0 usermove d7d5");
    const Lines lines = console.lines_until("shout");
    EXPECT_TRUE(contains(lines, "move c2c4"));
    EXPECT_FALSE(contains(lines, "move e7e5"));
}

TEST(ConsoleFaults, ATournamentGameRefusesWhatWouldChangeOrLeaveItAndGoesOn)
{
    ConsoleSession console(std::map<std::string, std::string>{{"TORVANE_FAKE_DELAY_MS", "100"}});
    const auto slow = [&](const std::string& name, const std::string& moves) {
        return scripted_fake_engine(console.dir(), name, moves, "fake_engine_slow");
    };
    write_engines_cfg(console, {{"W", slow("w.sh", "a1a2 a2a1 a1a2"), "uci"}, {"B", slow("b.sh", "a8a7 a7a8 a8a7"), "uci"}});
    console.write_file("suite.epd", "r3k3/8/8/8/8/8/8/R3K3 w - -\n");
    write_tournament(console, {.event = "Refusals", .level = "fixed_depth 1", .suite = console.dir() + "/suite.epd",
                               .participants = {"W", "B"}, .games = {{"1", 1, 1, 2}}});
    console.send("0 load_tournament Refusals");
    console.send("0 start_tournament");
    console.lines_until("setboard r3k3/8/8/8/8/8/8/R3K3 w - -");
    const std::string refused[][2] = {
        {"setboard", "setboard " + start_fen},
        {"load", "load 1 filename " + ConsoleSession::fake_engine()},
        {"load_tournament", "load_tournament Refusals"},
        {"level", "level fixed_depth 3"},
        {"go", "go"},
        {"analyzeposition", "analyzeposition"},
        {"human_computer", "human_computer"},
        {"learnopenings", "learnopenings 3"},
        {"usermove", "usermove a1b1"},
    };
    for (const auto& [word, command] : refused) {
        console.send("0 " + command);
    }
    const Lines lines = console.lines_until("tournament_finished");
    for (const auto& [word, command] : refused) {
        EXPECT_TRUE(contains(lines, "telluser " + word + " refused: a tournament game is being played")) << command;
    }
    EXPECT_EQ(result_lines(lines), Lines{"1/2-1/2 {adjudicated}"});
}

// The window sends "human_human" or "new" when the user leaves a running
// tournament: the game is left unplayed and is played again on resuming,
// also when it is not the first game of the tournament.
TEST(ConsoleFaults, LeavingATournamentGameStopsTheRunAndTheGameIsPlayedAgainOnResuming)
{
    const struct {
        std::string leave;
        std::string file_name;
        int games;
    } cases[] = {{"human_human", "Left", 1}, {"new", "Left", 1}, {"human_human", "Left", 2}};
    for (const auto& [leave, file_name, games] : cases) {
        ConsoleSession console(std::map<std::string, std::string>{{"TORVANE_FAKE_DELAY_MS", "200"}});
        const auto slow = [&](const std::string& name, const std::string& moves) {
            return scripted_fake_engine(console.dir(), name, moves, "fake_engine_slow");
        };
        write_engines_cfg(console,
                          {{"W", slow("w.sh", "a1a2 a2a1 a1a2"), "uci"}, {"B", slow("b.sh", "a8a7 a7a8 a8a7"), "uci"}});
        console.write_file("suite.epd", "r3k3/8/8/8/8/8/8/R3K3 w - -\n");
        TournamentFile tournament{.event = "Left", .level = "fixed_depth 1", .suite = console.dir() + "/suite.epd",
                                  .participants = {"W", "B"}};
        for (int game = 1; game <= games; ++game)
            tournament.games.push_back({std::to_string(game), 1, 1, 2});
        write_tournament(console, tournament, file_name);
        console.send("0 load_tournament " + file_name);
        console.send("0 start_tournament");
        const std::string round = "round " + std::to_string(games);
        console.lines_until(round);
        console.lines_until("move a1a2");
        console.lines_until([](const std::string& line) { return starts_with(line, "btime "); });
        // "new" goes on to a fresh game with engine 1, which stays loaded.
        const Lines answer = answer_to(console, "0 " + leave);
        ASSERT_GE(answer.size(), 2u) << leave;
        EXPECT_EQ(Lines(answer.begin(), answer.begin() + 2),
                  (Lines{"engine2name ???",
                         "telluser tournament_stopped its unfinished game is played again when the tournament is resumed"}))
            << leave;
        EXPECT_EQ(console.lines_for(1s), Lines{}) << leave;
        EXPECT_EQ(console.children().size(), 1u) << leave;
        EXPECT_NE(console.read_file("tournaments/Left.trn").find("result=*\n"), std::string::npos) << leave;
        console.send("0 start_tournament");
        const Lines resumed = console.lines_until("tournament_finished");
        const auto started = std::find(resumed.begin(), resumed.end(), round);
        ASSERT_NE(started, resumed.end()) << file_name;
        EXPECT_NE(std::find(started, resumed.end(), "setboard r3k3/8/8/8/8/8/8/R3K3 w - -"), resumed.end()) << leave;
        EXPECT_EQ(std::count(resumed.begin(), resumed.end(), "move a1a2"), 2) << file_name;
        EXPECT_EQ(result_lines(resumed), Lines{"1/2-1/2 {adjudicated}"}) << file_name;
    }
}

TEST(ConsoleFaults, ATournamentThatCannotBeReadIsNeverPlayedOrSaved)
{
    ConsoleSession console;
    write_engines_cfg(console, {{"W", ConsoleSession::fake_engine("fake_engine_legal"), "uci"}});
    write_tournament(console, {.event = "Broken", .level = "fixed_depth 1", .participants = {"W", "W"},
                               .games = {{"1", 1, 1, 2}, {"2", 1, 2, 9}}});
    // Cut short in its last game line, whose game would count as played.
    write_tournament(console, {.event = "Cut", .level = "fixed_depth 1", .participants = {"W", "W"},
                               .games = {{"1", 1, 1, 2}, {"2", 1, 2, 1}}});
    const std::string cut = console.read_file("tournaments/Cut.trn");
    console.write_file("tournaments/Cut.trn", cut.substr(0, cut.rfind("result=") + 7));
    // Cut in its header, after "iterations 1" or "version 1.15": no
    // participants, or not even an event, and nothing to play.
    console.write_file("tournaments/Header.trn", cut.substr(0, cut.find("iterations 1") + 12));
    console.write_file("tournaments/Version.trn", cut.substr(0, cut.find("version 1.15") + 12));
    // Saved under a name that ends in a blank, beside a whole file without it.
    write_tournament(console, {.event = "Whole", .level = "fixed_depth 1", .participants = {"W", "W"},
                               .games = {{"1", 1, 1, 2}}});
    console.write_file("tournaments/Whole .trn", console.read_file("tournaments/Whole.trn"));
    // A copy, whose event line names the tournament it was copied from, and
    // a named pipe in a tournament file's place.
    console.write_file("tournaments/Whole copy.trn", console.read_file("tournaments/Whole.trn"));
    ASSERT_EQ(::mkfifo((console.dir() + "/tournaments/Piped.trn").c_str(), 0600), 0);
    // A whole file whose opening suite is gone: it loads, and is not played.
    write_tournament(console, {.event = "Gone Suite", .level = "fixed_depth 1", .suite = "gone.epd",
                               .participants = {"W", "W"}, .games = {{"1", 1, 1, 2}}});
    const auto folder = [&console] {
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(console.dir() + "/tournaments")) {
            const std::string name = entry.path().filename().string();
            files[name] = entry.is_regular_file() ? console.read_file("tournaments/" + name) : "";
        }
        return files;
    };
    const std::map<std::string, std::string> before = folder();
    const std::string cut_short = "has no line end: the file is cut short";
    const struct {
        std::string name;
        std::string reason;
        bool loads = false;
    } cases[] = {
        {"Broken", "line 14 is damaged: game 2 names participant 9 where the file lists 2 participants"},
        {"Cut", "its last line, a game, " + cut_short},
        // A line of a CR LF script: its carriage return is no part of the name.
        {"Cut\r", "its last line, a game, " + cut_short},
        {"Missing", "./tournaments/Missing.trn doesn't exist"},
        {"Header", "it has no \"participant\" line, which every tournament has: the file is cut short or damaged"},
        {"Version", "it has no \"event\" line, which every tournament has: the file is cut short or damaged"},
        // A name that ends in a blank is the file's own, as written.
        {"Whole ", "its event line names another tournament, \"Whole\", whose file is \"Whole.trn\": played, its "
                   "results would be saved over that file. To play it as \"Whole \", change its event line to "
                   "\"event Whole \". \"Whole.trn\" is there already, with 0 of 1 games played; renamed to it, this "
                   "file would replace those results"},
        {"Whole copy", "its event line names another tournament, \"Whole\", whose file is \"Whole.trn\": played, its "
                       "results would be saved over that file. To play it as \"Whole copy\", change its event line to "
                       "\"event Whole copy\". \"Whole.trn\" is there already, with 0 of 1 games played; renamed to it, "
                       "this file would replace those results"},
        {"Piped", "it is a named pipe (FIFO), not a file: a tournament is read from a plain file only"},
        {"Gone Suite", "its opening suite \"gone.epd\" cannot be opened (no such file or directory), and its games "
                       "are played from the suite's openings only",
         true},
    };
    for (const auto& [name, reason, loads] : cases) {
        console.send("0 load_tournament " + name);
        console.send("0 start_tournament");
        const std::string shown = name.substr(0, name.find('\r'));
        Lines told = {"telluser Tournament_not_started The tournament \"" + shown + "\" cannot be read: " +
                          in_full(reason, console.dir()) + ".",
                      "tournament_finished"};
        if (!loads) {
            told.insert(told.begin(), "telluser Tournament_doesn't_exist");
        }
        EXPECT_EQ(console.lines_until("tournament_finished"), told) << name;
    }
    EXPECT_EQ(folder(), before);
    EXPECT_TRUE(console.children().empty());
}

// The console takes a tournament by every form of its name that
// tournament-runner takes: the file's name and a path to the file, absolute
// or from the working folder. A folder, in any form, is refused in the
// same words as there.
TEST(ConsoleFaults, ATournamentIsNamedInEveryFormTheRunnerTakes)
{
    ConsoleSession console(std::map<std::string, std::string>{{"TORVANE_FAKE_MOVES", "d2c4"}});
    write_engines_cfg(console,
                      {{"W", ConsoleSession::fake_engine(), "uci"}, {"B", ConsoleSession::fake_engine(), "uci"}});
    console.write_file("suite.epd", "4k3/8/8/3n4/8/8/3N4/4K3 w - -\n");
    const std::pair<std::string, std::string> forms[] = {{"File", "File.trn"},
                                                         {"Absolute", console.dir() + "/tournaments/Absolute.trn"},
                                                         {"Relative", "tournaments/Relative"}};
    for (const auto& [event, form] : forms) {
        write_tournament(console, {.event = event, .level = "fixed_depth 1", .suite = console.dir() + "/suite.epd",
                                   .participants = {"W", "B"}, .games = {{"1", 1, 1, 2}}});
        EXPECT_EQ(result_lines(play_tournament(console, form)), Lines{"1/2-1/2 {Draw by insufficient material}"})
            << form;
    }
    for (const std::string form : {"tournaments", "tournaments/", "x/"}) {
        const Lines told = play_tournament(console, form);
        ASSERT_EQ(told.size(), 3u) << form;
        EXPECT_EQ(told[0], "telluser Tournament_doesn't_exist");
        EXPECT_EQ(told[1].rfind("telluser Tournament_not_started \"" + form + "\" names ", 0), 0u) << told[1];
    }
}

// A tournament loaded after another is read as a fresh console reads it:
// nothing of the first stays, such as its iterations where the second file
// has no "iterations" line.
TEST(ConsoleFaults, ATournamentLoadedAfterAnotherIsReadAfresh)
{
    ConsoleSession console(std::map<std::string, std::string>{{"TORVANE_FAKE_MOVES", "d2c4"}});
    write_engines_cfg(console,
                      {{"W", ConsoleSession::fake_engine(), "uci"}, {"B", ConsoleSession::fake_engine(), "uci"}});
    console.write_file("suite.epd", "4k3/8/8/3n4/8/8/3N4/4K3 w - -\n");
    TournamentFile tournament{.event = "A", .level = "fixed_depth 1", .suite = console.dir() + "/suite.epd",
                              .participants = {"W", "B"}};
    for (const char* round : {"1", "2", "3", "4"})
        tournament.games.push_back({round, 1, 1, 2});
    write_tournament(console, tournament);
    std::string text = console.read_file("tournaments/A.trn");
    console.write_file("tournaments/A.trn", text.replace(text.find("iterations 1"), 12, "iterations 4"));
    tournament.event = "B";
    tournament.games.resize(2);
    write_tournament(console, tournament);
    text = console.read_file("tournaments/B.trn");
    console.write_file("tournaments/B.trn", text.erase(text.find("iterations 1\n"), 13));
    console.send("0 load_tournament A");
    EXPECT_EQ(result_lines(play_tournament(console, "B")), Lines(2, "1/2-1/2 {Draw by insufficient material}"));
}

// A tournament that another program plays (here the test) is not played:
// the window is told so and the file stays as it was. Once the other
// program has let go, the tournament is played.
TEST(ConsoleFaults, ATournamentThatAnotherProgramPlaysIsNotPlayedMeanwhile)
{
    ConsoleSession console(std::map<std::string, std::string>{{"TORVANE_FAKE_MOVES", "d2c4"}});
    write_engines_cfg(console,
                      {{"W", ConsoleSession::fake_engine(), "uci"}, {"B", ConsoleSession::fake_engine(), "uci"}});
    console.write_file("suite.epd", "4k3/8/8/3n4/8/8/3N4/4K3 w - -\n");
    write_tournament(console, {.event = "Busy", .level = "fixed_depth 1", .suite = console.dir() + "/suite.epd",
                               .participants = {"W", "B"}, .games = {{"1", 1, 1, 2}}});
    const std::string before = console.read_file("tournaments/Busy.trn");
    TournamentLock other_program;
    ASSERT_EQ(other_program.claim(console.dir() + "/tournaments/Busy.trn"), TournamentLock::Claim::held);
    EXPECT_EQ(play_tournament(console, "Busy"),
              (Lines{"telluser Tournament_not_started \"Busy\" is being played by another program. Nothing was "
                     "played; start it again once that program has stopped.",
                     "tournament_finished"}));
    EXPECT_EQ(console.read_file("tournaments/Busy.trn"), before);
    EXPECT_TRUE(console.children().empty());
    other_program.release();
    EXPECT_EQ(result_lines(play_tournament(console, "Busy")), Lines{"1/2-1/2 {Draw by insufficient material}"});
}

// A participant that is no longer installed: the user is told which, once.
TEST(ConsoleFaults, AParticipantNoLongerInstalledIsNamedInTheOneMessage)
{
    ConsoleSession console;
    write_engines_cfg(console, {{"W", ConsoleSession::fake_engine(), "uci"}});
    write_tournament(console, {.event = "Gone", .level = "fixed_depth 1", .participants = {"W", "fmax"},
                               .games = {{"1", 1, 1, 2}}});
    console.send("0 load_tournament Gone");
    console.send("0 start_tournament");
    Lines told;
    for (const std::string& line : console.lines_until("tournament_finished")) {
        if (starts_with(line, "telluser")) {
            told.push_back(line);
        }
    }
    EXPECT_EQ(told, Lines{"telluser Oops... loading fmax failed: no engine is installed under that name"});
}

// A run that cannot go on after game 1 unloads both engines and tells the
// window so: when the result cannot be saved (a directory takes the file's
// place once engine 1 has started), when the game cannot be appended to the
// PGN file (a directory put there once engine 1 has started), when game 2
// cannot be given its opening (the suite deleted once engine 1 has
// started), and when no game is left although the schedule counts more
// (game 2 was scored before game 1). A file that cannot be saved before the
// first game plays nothing: it links to a folder whose path leaves no room
// for the name of a temporary file, though its own name and its lock file's
// fit (the event's name is short, so that its lock file's name is shorter
// than a temporary file's).
TEST(ConsoleFaults, ARunThatCannotGoOnEmptiesBothSlots)
{
    const std::string unwritten = "The tournament file ./tournaments/Sav.trn could not be written: is a "
                                  "directory.";
    const std::string result = "1/2-1/2 {Draw by insufficient material}";
    enum class Blocked { never, before_the_run, after_game_1, pgn_file, pgn_file_emptied, suite };
    const struct {
        Blocked blocked;
        std::string second_result;
        Lines results;
        Lines end;
    } cases[] = {
        {Blocked::after_game_1, "*", {result},
         {"engine1name ???", "engine2name ???",
          "telluser Tournament_stopped " + unwritten +
              " Game 1 is in \"Sav.pgn\". The tournament has stopped; loaded again, it goes on from there.",
          "tournament_finished"}},
        {Blocked::never, "1-0", {result},
         {"new", "engine1name ???", "engine2name ???", "telluser tournament_finished", "tournament_finished"}},
        {Blocked::pgn_file, "*", {result},
         {"engine1name ???", "engine2name ???",
          "telluser Tournament_stopped The game could not be appended to \"Sav.pgn\": it is a folder, not a file; "
          "it is played again when the tournament is resumed.",
          "tournament_finished"}},
        // Emptied once engine 1 has started, where a game was before the run.
        {Blocked::pgn_file_emptied, "*", {result},
         {"engine1name ???", "engine2name ???",
          "telluser Tournament_stopped The game could not be appended to \"Sav.pgn\": it holds 0 bytes, where it held "
          "4 bytes when the tournament was last saved: it was emptied, cut or replaced, and games on record are "
          "missing from it (put it back as it was, or delete the \"pgnsize\" line of \"./tournaments/Sav.trn\" to go "
          "on without them); it is played again when the tournament is resumed.",
          "tournament_finished"}},
        // The opening suite deleted once engine 1 has started: game 2 cannot
        // be given its opening.
        {Blocked::suite, "*", {result},
         {"new", "engine1name ???", "engine2name ???",
          "telluser Tournament_stopped Game 2 was not played: its opening suite \"suite.epd\" cannot be opened (no such "
          "file or directory). Put the suite back as it was; the game is played when the tournament is resumed.",
          "tournament_finished"}},
        {Blocked::before_the_run, "*", {},
         {"telluser Tournament_not_started The tournament file ./tournaments/Sav.trn could not be written: file name "
          "too long. The tournament has not started: no game was played.",
          "tournament_finished"}},
    };
    for (const auto& test : cases) {
        ConsoleSession console(std::map<std::string, std::string>{{"TORVANE_FAKE_MOVES", "d2c4"}});
        const std::string blocking = test.blocked == Blocked::after_game_1 ? commands_blocking_file("tournaments/Sav.trn")
                                     : test.blocked == Blocked::pgn_file   ? "mkdir Sav.pgn\n"
                                     : test.blocked == Blocked::pgn_file_emptied ? ": >Sav.pgn\n"
                                     : test.blocked == Blocked::suite            ? "rm -f suite.epd\n"
                                                                                 : "";
        write_engines_cfg(console,
                          {{"W", write_engine_wrapper(console.dir(), "w.sh", ConsoleSession::fake_engine(), {}, blocking),
                            "uci"},
                           {"B", ConsoleSession::fake_engine(), "uci"}});
        console.write_file("suite.epd", "4k3/8/8/3n4/8/8/3N4/4K3 w - -\n");
        write_tournament(console,
                         {.event = "Sav", .level = "fixed_depth 1", .suite = "suite.epd", .participants = {"W", "B"},
                          .games = {{"1", 1, 1, 2}, {"2", 1, 2, 1, test.second_result}}});
        if (test.blocked == Blocked::pgn_file_emptied) {
            console.write_file("Sav.pgn", "*\n\n\n");
        }
        if (test.blocked == Blocked::before_the_run) {
            std::string folder = console.dir();
            while (folder.size() < 4081)
                folder += "/" + std::string(std::min<std::size_t>(200, 4081 - folder.size() - 1), 'd');
            std::filesystem::create_directories(folder);
            std::filesystem::rename(console.dir() + "/tournaments/Sav.trn", folder + "/Sav.trn");
            std::filesystem::create_symlink(folder + "/Sav.trn", console.dir() + "/tournaments/Sav.trn");
        }
        const Lines lines = play_tournament(console, "Sav");
        ASSERT_EQ(result_lines(lines), test.results);
        const auto end = test.results.empty() ? lines.begin() : std::find(lines.begin(), lines.end(), result) + 1;
        Lines told;
        for (const std::string& line : test.end) {
            told.push_back(in_full(line, console.dir()));
        }
        EXPECT_EQ(Lines(end, lines.end()), told);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "round 1"), test.results.empty() ? 0 : 1);
        EXPECT_TRUE(console.children().empty());
    }
}

TEST(ConsoleFaults, CommandsThatCannotBeCarriedOutAreAnswered)
{
    ConsoleSession console;
    const struct {
        std::string command;
        Lines lines;
    } cases[] = {
        {"0 learnopenings 2", {"reset mode", "telluser No_Polyglot_book_found use menu 'File' to load a Polyglot book"}},
        {"0 polyglotbook /nonexistent/book one.bin", {}},
        {"0 learnopenings 3", {"reset mode", "telluser PolyglotBook::open() open /nonexistent/book one.bin failed (1)"}},
        {"0 learnopenings 0", {}},
        {"0 load 1 filename " + ConsoleSession::fake_engine(),
         {"engine1name FakeEngine 1.0", "diagram " + start_fen, "level sessions 40 0:10 0.1"}},
        {"0 analyzeposition", {}},
        {"0 usermove e2e4", {"telluser GuiManager::process_command_from_interface()  usermove while in analysis mode"}},
        {"0 human_computer", {}},
        // Slot 1 emptied by a failed load: the human's moves are still refereed.
        {"0 load 1 filename /nonexistent/engine",
         {"engine1name ???", "telluser /nonexistent/engine failed: there is no such file"}},
        {"0 setboard 6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", {}},
        {"0 usermove a1a9", {"telluser illegal move refused: a1a9"}},
        {"0 usermove a1a8", {"1-0 {White mates}", "round ?", "telluser result: 1-0"}},
        // Nothing to play: the board is not reset for a game that never starts.
        {"0 start_tournament", {none_loaded, "tournament_finished"}},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(answer_to(console, test.command), test.lines) << test.command;
    }
}

// An engine that writes analysis lines without end: the window hears them
// only while the engine searches, and its commands do not wait behind them.
TEST(ConsoleFaults, AFloodingEngineIsHeardOnlyWhileItSearchesAndNeverHoldsBackQuit)
{
    ConsoleSession console(std::map<std::string, std::string>{{"TORVANE_FAKE_MOVES", "e7e5"}});
    console.send("0 load 1 filename " + ConsoleSession::fake_engine("fake_engine_flood"));
    console.send("0 level fixed_depth 1");
    console.send("0 human_computer");
    console.send("0 usermove e2e4");
    EXPECT_TRUE(contains(console.lines_until("shout"), "move e7e5"));
    const Lines after_its_move = console.lines_for(1s);
    EXPECT_TRUE(after_its_move.empty()) << after_its_move.size() << " lines, the first " << after_its_move.front();

    // Analysing, it is heard; then a command to the manager goes ahead of
    // whatever has piled up, and a new game stops the analysis.
    const auto hear_analysis = [&console] {
        console.send("0 analyzeposition");
        int heard = 0;
        console.lines_until([&](const std::string& line) { return starts_with(line, "white_info ") && ++heard == 20000; });
    };
    hear_analysis();
    console.send("0 new");
    EXPECT_LT(console.lines_until("diagram " + start_fen).size(), 5000u);
    EXPECT_EQ(console.next_line(), "level fixed_depth 1");
    // The analysis that waited behind the command comes, and then no more.
    console.lines_for(1s);
    EXPECT_TRUE(console.lines_for(1s).empty());
    hear_analysis();
    console.send("0 quit");
    // What was already on its way to the window, and no backlog.
    EXPECT_LT(console.lines_until("quit").size(), 5000u);
    EXPECT_EQ(console.wait_exit(), 0);
}

// Sent to the background (bg), the console leaves its terminal's input to
// the shell: a line typed there meanwhile is not read, which would stop the
// console (SIGTTIN) just as fg gives it the terminal, bash sending no
// continue to a job it takes for running. Brought back, it reads the line
// and what follows, and quits.
TEST(ConsoleFaults, InTheBackgroundItLeavesItsTerminalToTheShell)
{
    int master = -1;
    int slave = -1;
    ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    int told[2];
    int foreground[2];
    ASSERT_EQ(::pipe(told), 0);
    ASSERT_EQ(::pipe(foreground), 0);
    const std::string dir = make_temp_dir("torvane-console-bg");
    const std::string program = std::string(TORVANE_BINARY_DIR) + "/tools/manager-console/manager-console";
    // A shell of a session of its own on the terminal, which starts the
    // console in the background and brings it to the foreground when told.
    const pid_t shell = ::fork();
    if (shell == 0) {
        ::setsid();
        ::ioctl(slave, TIOCSCTTY, 0);
        std::signal(SIGTTOU, SIG_IGN);
        const pid_t console = ::fork();
        if (console == 0) {
            ::setpgid(0, 0);
            std::signal(SIGTTOU, SIG_DFL);
            if (::dup2(slave, 0) < 0 || ::dup2(slave, 1) < 0 || ::dup2(slave, 2) < 0 || ::chdir(dir.c_str()) != 0)
                ::_exit(126);
            ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::setpgid(console, console);
        char fg = 0;
        if (::write(told[1], &console, sizeof console) != sizeof console || ::read(foreground[0], &fg, 1) != 1)
            ::_exit(125);
        ::tcsetpgrp(slave, console);
        ::kill(-console, SIGCONT);
        int status = 0;
        ::waitpid(console, &status, 0);
        ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    }
    ::close(slave);
    pid_t console = 0;
    ASSERT_EQ(::read(told[0], &console, sizeof console), static_cast<ssize_t>(sizeof console));
    const std::string typed = "0 new\n";
    EXPECT_EQ(::write(master, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
    const auto stopped_within = [console](Bound bound) {
        const auto deadline = std::chrono::steady_clock::now() + scaled(bound).duration();
        while (std::chrono::steady_clock::now() < deadline) {
            if (process_stopped(console))
                return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    };
    EXPECT_FALSE(stopped_within(1s)) << "it read its terminal in the background";
    const std::string quit = "0 quit\n";
    EXPECT_EQ(::write(foreground[1], "f", 1), 1);
    EXPECT_EQ(::write(master, quit.data(), quit.size()), static_cast<ssize_t>(quit.size()));
    // The terminal's output is drained while the console quits.
    ::fcntl(master, F_SETFL, O_NONBLOCK);
    int status = -1;
    const auto deadline = std::chrono::steady_clock::now() + scaled(20s).duration();
    char drained[4096];
    while (::waitpid(shell, &status, WNOHANG) == 0 && std::chrono::steady_clock::now() < deadline) {
        while (::read(master, drained, sizeof drained) > 0) {
        }
        std::this_thread::sleep_for(10ms);
    }
    if (!WIFEXITED(status)) {
        ::kill(-console, SIGKILL);
        ::kill(shell, SIGKILL);
        ::waitpid(shell, &status, 0);
        ADD_FAILURE() << "the console did not quit once in the foreground";
    }
    EXPECT_EQ(WEXITSTATUS(status), 0);
    for (const int descriptor : {master, told[0], told[1], foreground[0], foreground[1]})
        ::close(descriptor);
    std::filesystem::remove_all(dir);
}

}
}
