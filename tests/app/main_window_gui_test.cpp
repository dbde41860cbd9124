#include "window_test_fixture.h"

#include "app/message_inbox.h"
#include "app/pgn_date.h"
#include "engines/engio.h"
#include "tests/gui/dialog_test_support.h"
#include "tests/gui/widget_test_support.h"
#include "tests/support/machine_load.h"
#include "tests/support/peer_programs.h"
#include "tests/support/process_group.h"
#include "tests/support/start_position.h"
#include "tests/support/test_time.h"
#include "tournament/tournament_lock.h"

#include <glibmm/main.h>
#include <gtkmm/aboutdialog.h>
#include <gtkmm/entry.h>
#include <gtkmm/menu.h>
#include <gtkmm/menuitem.h>
#include <gtkmm/messagedialog.h>
#include <gtkmm/textview.h>

#include <algorithm>
#include <chrono>
#include <csignal>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace window_test {
namespace {

using namespace std::chrono_literals;
using torvane_test::start_fen;

TEST_F(WindowTest, StartsInHumanHumanWithTheStartPositionAndDefaultClocks)
{
    EXPECT_EQ(window->get_title(), "Torvane (no engine loaded)");
    EXPECT_TRUE(probe->active("HumanHuman"));
    for (const char* greyed : {"StartThinking", "HumanComputer", "Ponder", "AnalyzePosition"})
        EXPECT_FALSE(probe->action(greyed)->is_sensitive()) << greyed;
    for (const char* available : {"NewGame", "LoadGame", "Setup", "HumanHuman", "LearnOpenings", "Tournament", "New",
                                  "Engine1", "TimeControl", "Debug", "About", "Flip", "ShowFEN", "Quit"})
        EXPECT_TRUE(probe->action(available)->is_sensitive()) << available;
    EXPECT_FALSE(probe->fen_entry().is_visible());
    for (Gtk::Window* side : probe->side_windows())
        EXPECT_FALSE(side->is_visible());
    EXPECT_EQ(probe->fen(), start_fen);
    EXPECT_EQ(probe->fen_entry().get_text(), start_fen);
    EXPECT_EQ(probe->clock_texts(), (std::vector<std::string>{"White: ", "0:10", "Black: ", "0:10"}));
    EXPECT_EQ(probe->game().pgn_tags(), "[Event \"Torvane battles\"]\n[Site \"the North Sea\"]\n[Date \"" +
                                            pgn_date_today() +
                                            "\"]\n[Round \"?\"]\n[White \"?\"]\n[Black \"?\"]\n[Result \"*\"]\n\n");
    // The manager took the start-up commands: it answers a level with both clocks.
    apply({});
    save_screenshot(*window, "main_window_start");

    // With debugging on, what start-up sends shows in the log as the mode
    // handlers send it (Setup took the castling rights away); lines from the
    // manager are logged as they come.
    activate("Debug");
    activate("Setup");
    activate("HumanHuman");
    apply({"shout hello"});
    const std::string log = read_file("interface.log");
    const std::vector<std::string> expected = {" interface --> 0 debug true\n", " interface --> 0 setboard rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w - - 0 1",
                                               " interface --> 0 human_human", " manager -----> shout hello"};
    std::size_t at = 0;
    for (const std::string& part : expected) {
        at = log.find(part, at);
        ASSERT_NE(at, std::string::npos) << part << " in\n" << log;
    }
    EXPECT_EQ(log.find("wake_up"), std::string::npos);
    EXPECT_EQ(log.substr(5, 1), ".");
}

// A full disk (here a file size limit below every log's size) fails a write
// to each debug log; once writing works again, every log goes on.
TEST_F(LoggedWindowTest, EveryLogGoesOnOnceWritingWorksAgain)
{
    load_engine("load 1 filename " + fake_engine(""));
    // Each log and a line that New game writes to it.
    const std::pair<const char*, const char*> logs[] = {
        {"interface.log", "--> 0 new\n"}, {"manager.log", "-> 0 new\n"}, {"engine1.log", "<- ucinewgame\n"}};
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previous_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit full = saved;
    full.rlim_cur = 1;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
    activate("NewGame");
    widget_test::run_for(500);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous_handler);
    std::vector<std::size_t> sizes;
    for (const auto& [log, line] : logs)
        sizes.push_back(read_file(log).size());
    activate("NewGame");
    for (std::size_t i = 0; i < std::size(logs); ++i) {
        const auto& [log, line] = logs[i];
        EXPECT_TRUE(run_until([&] { return contains(read_file(log).substr(sizes[i]), line); })) << log;
    }
}

TEST_F(WindowTest, AppliesMovesCommentsClocksNamesAndArrows)
{
    // Engines play both sides, as in a tournament game: the manager names the players.
    probe->set_engine_sides(1, 1);
    const widget_test::WallTime since_set;
    apply({"white_info depth 12 score cp 25 time 5432 nodes 900 nps 800 pv e2e4", "move e2e4", "emt 5432",
           "black_info depth 3 score mate 3 currmove e7e5", "black_info depth 4", "move e7e5",
           "wtime 600000", "btime 61990", "whitename  Alpha  One ", "blackname Beta", "WhiteElo 2500"});
    EXPECT_EQ(probe->fen(), "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2");
    const std::string pgn = probe->pgn();
    EXPECT_NE(pgn.find("1.e4 {[%eval 0.25][%emt 0:0:5][%acn 900][%nps 800][%depth 12][%time 5432]}\n"
                       "1...e5 {[%eval #-3][%depth 4]} *"),
              std::string::npos)
        << pgn;
    EXPECT_EQ(probe->game().get_tag("ECO"), "C20");
    probe->clocks().update();  // as the next tick does
    EXPECT_TRUE(widget_test::shows_left(probe->clock_texts()[1], 600s, 0ms, since_set.elapsed()));  // White's runs
    EXPECT_EQ(probe->clock_texts()[3], "1:01");
    EXPECT_EQ(window->get_title(), "Alpha  One  Beta (no engine loaded)");

    apply({"set_arrow 12 28 x"});
    save_screenshot(*window, "main_window_arrow");
    apply({"clear_arrows"});

    apply({"level fixed_depth 8", "round 7", "event  Spring Cup", "site Harbour"});
    EXPECT_EQ(probe->level(), Level("fixed_depth 8  0").to_string());
    EXPECT_EQ(probe->game().get_tag("Round"), "7");
    EXPECT_EQ(probe->game().get_tag("Event"), "Spring Cup");
    EXPECT_EQ(probe->game().get_tag("Site"), "Harbour");

    apply({"black_info score cp 40", "setboard 4k3/8/8/8/8/8/8/4K2R b K - 5 30"});
    EXPECT_EQ(probe->fen(), "4k3/8/8/8/8/8/8/4K2R b K - 0 1");
    EXPECT_EQ(probe->game().get_tag("FEN"), "4k3/8/8/8/8/8/8/4K2R b K - 0 1");
    EXPECT_TRUE(probe->black_comment().empty());
}

TEST_F(WindowTest, FinishedGameIsAppendedOnceAndAFreshRecordForgetsTheOldOne)
{
    apply({"1-0 {White mates}"});  // no move: nothing is written
    EXPECT_FALSE(std::filesystem::exists("Torvane battles.pgn"));

    probe->comment_editor().set_comment("old remark");
    apply({"whitename W", "blackname B", "move f2f3", "move e7e5", "move g2g4", "move d8h4",
           "0-1 {Black mates}", "0-1 {Black mates}"});
    std::string error;
    std::string refused;
    answer_message(error, &refused);
    apply({"move a2a3"});  // after the end: refused and reported
    EXPECT_TRUE(run_until([&refused] { return !refused.empty(); }));
    EXPECT_NE(refused.find("Move a2a3 arrived after the end of the game."), std::string::npos) << refused;
    const std::string file = read_file("Torvane battles.pgn");
    EXPECT_NE(file.find("1.f3 e5 2.g4 Qh4# {Black mates} 0-1"), std::string::npos) << file;
    EXPECT_EQ(file.find("[Event"), file.rfind("[Event"));  // one game
    // Played in Human - human: the players are those the manager named, and
    // the clocks' time control is not the game's.
    EXPECT_TRUE(contains(file, "[White \"W\"]\n[Black \"B\"]")) << file;
    EXPECT_EQ(file.find("[TimeControl"), std::string::npos) << file;

    apply({"new"});
    EXPECT_EQ(probe->comment_editor().get_comment(), "");
    EXPECT_EQ(probe->fen(), start_fen);
    EXPECT_EQ(probe->game().get_result(), "*");

    // A new engine or tournament game: the record starts afresh with the
    // announced event and the diagram's position.
    apply({"move e2e4", "event Autumn", "site Pier", "round 2",
           "diagram 4k3/8/8/8/8/8/8/4K2R w K - 0 1"});
    EXPECT_EQ(probe->game().pgn_tags().find("ECO"), std::string::npos);
    EXPECT_EQ(probe->game().get_tag("Event"), "Autumn");
    EXPECT_EQ(probe->game().get_tag("Site"), "Pier");
    EXPECT_EQ(probe->game().get_tag("Round"), "2");
    EXPECT_EQ(probe->game().get_tag("SetUp"), "1");
    EXPECT_EQ(probe->game().get_tag("FEN"), "4k3/8/8/8/8/8/8/4K2R w K - 0 1");
    EXPECT_TRUE(probe->game().is_empty());

    // A file that cannot take the game: the user is told.
    std::filesystem::remove("Torvane battles.pgn");
    std::filesystem::create_directory("Torvane battles.pgn");
    std::string told;
    answer_message(told);
    apply({"move h1h8", "1-0 {White mates}"});
    EXPECT_EQ(told, "Game not saved");

    // A comment typed but not yet stored goes with its move into the file.
    std::filesystem::remove("Torvane battles.pgn");
    apply({"new", "move e2e4"});
    probe->comment_editor().set_comment("typed at the end");
    apply({"emt 700", "1/2-1/2 {Drawn}"});
    EXPECT_TRUE(contains(read_file("Torvane battles.pgn"), "1.e4 {typed at the end[%time 700]}"))
        << read_file("Torvane battles.pgn");
}

TEST_F(WindowTest, LinesThatCannotBeAppliedAreReportedAndAFailedEngineLoadFallsBackToHumanHuman)
{
    for (const char* bad : {"move e2e5", "wtime soon", "setboard 8/8 w", "set_arrow 1 99 g", "level nonsense 1 2 3"}) {
        std::string told;
        answer_message(told);
        apply({bad, "round 9"});
        EXPECT_TRUE(run_until([&told] { return !told.empty(); })) << bad;
        EXPECT_EQ(told, "The window could not follow the game manager") << bad;
        EXPECT_EQ(probe->game().get_tag("Round"), "9") << bad;
        apply({"round 1"});
    }
    EXPECT_EQ(probe->fen(), start_fen);

    apply({"engine1name ???"});
    EXPECT_EQ(window->get_title(), "Torvane (no engine loaded)");
    EXPECT_TRUE(probe->active("HumanHuman"));
    EXPECT_FALSE(probe->action("HumanComputer")->is_sensitive());
    apply({"reset mode", "tournament_finished"});
    EXPECT_TRUE(probe->active("HumanHuman"));
}

TEST_F(WindowTest, MessageBoxKeepsTheManagerRunning)
{
    send("load 1 filename " + fake_engine(""));
    ASSERT_TRUE(run_until([this] { return window->get_title() == "FakeEngine 1.0"; }, 20s));
    std::size_t waiting_while_open = 0;
    std::string title;
    answer_dialog("Message:", [&](Gtk::Dialog& dialog) {
        title = dynamic_cast<Gtk::MessageDialog&>(dialog).property_text().get_value();
        // The manager answers every "level" with the engine's clock while the box is open.
        for (int i = 0; i < 20; ++i)
            send("level sessions 40 0:10 0.1");
        const auto deadline = std::chrono::steady_clock::now() + torvane_test::scaled(std::chrono::seconds(10));
        while (probe->waiting() < 20 && std::chrono::steady_clock::now() < deadline)
            widget_test::run_for(20);
        waiting_while_open = probe->waiting();
        dialog.response(Gtk::RESPONSE_OK);
    });
    apply({"telluser No_tournament_loaded"});
    EXPECT_EQ(title, "No tournament loaded");
    EXPECT_GE(waiting_while_open, 20u);
    apply({});
}

TEST_F(WindowTest, FlipTurnsTheBoardAndBackAndAboutShowsTheLogo)
{
    const auto before = widget_test::screenshot(probe->board());
    activate("Flip");
    widget_test::run_for(200);
    save_screenshot(*window, "main_window_flipped");
    const auto flipped = widget_test::screenshot(probe->board());
    activate("Flip");
    widget_test::run_for(200);
    const auto back = widget_test::screenshot(probe->board());
    const auto same = [](const Glib::RefPtr<Gdk::Pixbuf>& a, const Glib::RefPtr<Gdk::Pixbuf>& b) {
        return a->get_byte_length() == b->get_byte_length() &&
               std::equal(a->get_pixels(), a->get_pixels() + a->get_byte_length(), b->get_pixels());
    };
    EXPECT_FALSE(same(before, flipped));
    EXPECT_TRUE(same(before, back));

    bool logo = false;
    answer_dialog("About Torvane", [&](Gtk::Dialog& dialog) {
        logo = static_cast<bool>(dynamic_cast<Gtk::AboutDialog&>(dialog).get_logo());
        save_screenshot(dialog, "about_dialog");
        dialog.response(Gtk::RESPONSE_CLOSE);
    });
    activate("About");
    EXPECT_TRUE(logo);
}

// An engine's name with a colour change of the terminal, a control
// character and a byte that is no UTF-8 in it stands in the title, and in
// the players' tags of a game against it, with blanks in their place.
TEST_F(WindowTest, AnEnginesBadBytesReachNeitherTheTitleNorTheTags)
{
    ::setenv("TORVANE_FAKE_NAME", "Bad\x1b[31m\xff\x01Name", 1);
    send("load 1 filename " + fake_engine(""));
    const bool named = run_until([this] { return window->get_title() == "Bad [31m  Name"; }, 20s);
    ::unsetenv("TORVANE_FAKE_NAME");
    ASSERT_TRUE(named) << window->get_title();
    activate("HumanComputer");
    EXPECT_TRUE(run_until([this] { return probe->pgn().find(" \"Bad [31m  Name\"]") != std::string::npos; }, 20s))
        << probe->pgn();
    EXPECT_EQ(probe->pgn().find_first_of("\x01\x1b\xff"), std::string::npos) << probe->pgn();
}

TEST_F(WindowTest, QuitJoinsTheManagerAlsoWithAnEngineThatIgnoresQuit)
{
    send("load 1 filename " + fake_engine("hang"));
    ASSERT_TRUE(run_until([this] { return window->get_title() == "FakeEngine 1.0"; }, 20s)) << window->get_title();
    EXPECT_TRUE(probe->action("HumanComputer")->is_sensitive());
    EXPECT_TRUE(quit_within(15s));
}

// A dialog whose input the window refuses, under the box that says why:
// the dialog is filled and answered from the menu action, then the box is
// on screen. Every row holds "FakeEngine 1.0" installed and the tournament
// "Busy" claimed by another hold than the window's, as another program's.
struct RefusedInput {
    const char* action;
    void (*fill)(Gtk::Dialog& dialog);
    int response;
    const char* refusal;  // the box's text begins so
};

Gtk::Entry& entry(Gtk::Dialog& dialog, std::size_t index)
{
    return *widget_test::find_all<Gtk::Entry>(dialog).at(index);
}

const RefusedInput unnamed_tournament{
    "New", [](Gtk::Dialog& dialog) { entry(dialog, 0).set_text(""); }, 1, "Tournament not saved"};
const RefusedInput tournament_played_elsewhere{
    "New", [](Gtk::Dialog& dialog) { entry(dialog, 0).set_text("Busy"); }, 1, "Tournament not saved"};
const RefusedInput engine_installed_before{
    "Install", [](Gtk::Dialog&) {}, Gtk::RESPONSE_OK, "Replace the installed engine \"FakeEngine 1.0\"?"};
const RefusedInput engine_without_a_name{
    "Install", [](Gtk::Dialog& dialog) { dialog_test::beside<Gtk::Entry>(dialog, "name: ").set_text(""); },
    Gtk::RESPONSE_OK, "The engine has no name"};
const RefusedInput increment_no_number{
    "TimeControl", [](Gtk::Dialog& dialog) { entry(dialog, 5).set_text("x"); }, Gtk::RESPONSE_OK,
    "Time control not changed"};

// How the window is asked to go, and whether its engine is still starting
// (a wrapper that sleeps 20 s first) or ignores "quit" and SIGTERM while it
// analyses; with a refused input, the signal comes while its box is open.
struct QuitRequest {
    const char* name;
    int signal;  // 0: File > Quit
    bool late;
    const RefusedInput* refused = nullptr;
    // The engine dies at its first search and its restart is silent: the
    // quit comes while the manager waits for the restarted engine.
    bool restarting = false;
    // Two engines that ignore "quit" and SIGTERM play a tournament game, one
    // searching: both take their whole quit bound, side by side.
    bool two_engines = false;
};

void PrintTo(const QuitRequest& request, std::ostream* out) { *out << request.name; }

class QuitWithinTheBound : public WindowTest, public ::testing::WithParamInterface<QuitRequest> {
protected:
    // Runs the refused input's dialog and sends the signal while its box is
    // open; returns when the action's handler has. A dialog still on screen
    // well after the signal came back: it is closed, and came_back tells.
    void signal_over_refusal(const RefusedInput& refused, int signal,
                             std::chrono::steady_clock::time_point& signalled)
    {
        std::ofstream("engines.cfg") << "name FakeEngine 1.0\nfilename " << fake_engine("") << "\nprotocol uci\n\n";
        TournamentLock busy;
        ASSERT_EQ(busy.claim("./tournaments/Busy.trn"), TournamentLock::Claim::held);
        std::string shown;
        bool came_back = false;
        sigc::connection closing;
        dialog_test::DialogScript script;
        script
            .then<Gtk::Dialog>([&refused](Gtk::Dialog& dialog) {
                refused.fill(dialog);
                dialog.response(refused.response);
            })
            .then<Gtk::MessageDialog>([&](Gtk::MessageDialog& box) {
                shown = box.property_text().get_value();
                signalled = std::chrono::steady_clock::now();
                ::kill(getpid(), signal);
                closing = Glib::signal_timeout().connect(
                    [&came_back] {
                        for (Gtk::Window* open : Gtk::Window::list_toplevels()) {
                            if (auto* dialog = dynamic_cast<Gtk::Dialog*>(open); dialog && dialog->get_visible()) {
                                came_back = true;
                                dialog->response(Gtk::RESPONSE_DELETE_EVENT);
                            }
                        }
                        return false;
                    },
                    torvane_test::scaled(5000ms).duration().count());
            });
        activate(refused.action);
        closing.disconnect();
        EXPECT_EQ(script.steps_left(), 0u);
        EXPECT_EQ(shown.rfind(refused.refusal, 0), 0u) << shown;
        EXPECT_FALSE(came_back);
    }
};

TEST_P(QuitWithinTheBound, EndsTheWindowAndEveryProcessOfItsEngine)
{
    const QuitRequest& request = GetParam();
    FakeEngineMode mode(request.late ? "" : request.two_engines ? "hang_hard,hold" : "hang_hard");
    if (request.two_engines) {
        // Each engine notes what it reads, so that the quit comes once the
        // game is under way.
        std::ofstream("hung.sh") << "#!/bin/sh\nTORVANE_FAKE_RECORD=input exec " << torvane_test::quoted(fake_engine(""))
                                 << "\n";
        chmod("hung.sh", 0700);
        std::ofstream("engines.cfg") << "name A\nfilename " << directory << "/hung.sh\nprotocol uci\n\nname B\nfilename "
                                     << directory << "/hung.sh\nprotocol uci\n\n";
        std::filesystem::create_directories("tournaments");
        std::ofstream("tournaments/Hung.trn")
            << "version 1.15\nevent Hung\nsite  x\nlevel sudden_death 0 5:00 0\ntype match\niterations 1\n"
               "parallelgames 1\nbothcolors false\nrandomorder false\nignoretimeloss false\nparticipant A\n"
               "participant B\ngame       1   round=1   opening=0  pairing=1-2   result=*\n";
        send("load_tournament Hung");
        send("start_tournament");
        ASSERT_TRUE(run_until([this] { return read_file("input").find("\ngo ") != std::string::npos; }, 20s));
    } else if (request.late) {
        std::ofstream("late.sh") << "#!/bin/sh\nsleep 20\nexec " << torvane_test::quoted(fake_engine("")) << "\n";
        chmod("late.sh", 0700);
        send("load 0 filename " + directory + "/late.sh");
    } else if (request.restarting) {
        std::ofstream("licence.sh") << "#!/bin/sh\n[ -e started ] && exec sleep 60\ntouch started\n"
                                       "while read l; do case $l in uci) echo uciok;; isready) echo readyok;;"
                                       " go*) echo 'licence server not reachable' >&2; exit 1;; esac; done\n";
        chmod("licence.sh", 0700);
        std::string title;
        std::string told;
        answer_message(title, &told);
        send("load 1 filename " + directory + "/licence.sh");
        send("human_computer");
        send("usermove e2e4");
        ASSERT_TRUE(run_until([&told] { return !told.empty(); }, 20s));
        EXPECT_NE((title + " " + told).find("crashed: it ended with status 1"), std::string::npos) << told;
        EXPECT_NE(told.find("its error output ends \"licence server not reachable\""), std::string::npos) << told;
    } else {
        send("load 1 filename " + fake_engine(""));
        ASSERT_TRUE(run_until([this] { return window->get_title() == "FakeEngine 1.0"; }, 20s));
        send("analyzeposition");
    }
    std::vector<pid_t> engines;
    const std::size_t loaded = request.two_engines ? 2 : 1;
    ASSERT_TRUE(run_until([&] { return (engines = torvane_test::child_processes(getpid())).size() >= loaded; }));
    auto start = std::chrono::steady_clock::now();
    if (request.refused)
        signal_over_refusal(*request.refused, request.signal, start);
    else if (request.signal == 0)
        activate("Quit");
    else
        ::kill(getpid(), request.signal);
    ASSERT_TRUE(run_until([this] { return !window->get_visible(); }, 5s));
    probe.reset();
    window.reset();
    const auto took = std::chrono::steady_clock::now() - start;
    for (pid_t engine : engines)
        EXPECT_FALSE(torvane_test::process_group_running(engine)) << engine;
    // The engine's quit timeout and a slack below a second one; a quit that
    // waited out the late engine's first answer would take far longer.
    const auto bound = Engio::quit_timeout + torvane_test::scaled_below(1500ms, Engio::quit_timeout);
    if (took >= bound)
        if (const auto busy = torvane_test::too_busy_to_judge())
            GTEST_SKIP() << *busy << ": the window took "
                         << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms to go";
    EXPECT_LT(took, bound);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, QuitWithinTheBound,
    ::testing::Values(QuitRequest{"quit_during_a_late_start", 0, true},
                      QuitRequest{"quit_during_a_restart", 0, false, nullptr, true},
                      QuitRequest{"sigterm_during_a_late_start", SIGTERM, true},
                      QuitRequest{"sigterm_with_a_hung_engine", SIGTERM, false},
                      QuitRequest{"sigint_with_a_hung_engine", SIGINT, false},
                      QuitRequest{"sighup_with_a_hung_engine", SIGHUP, false},
                      QuitRequest{"sigquit_with_a_hung_engine", SIGQUIT, false},
                      QuitRequest{"sigterm_with_two_hung_engines", SIGTERM, false, nullptr, false, true},
                      QuitRequest{"sigterm_over_an_unnamed_tournament", SIGTERM, false, &unnamed_tournament},
                      QuitRequest{"sighup_over_an_unnamed_tournament", SIGHUP, false, &unnamed_tournament},
                      QuitRequest{"sigterm_over_a_tournament_played_elsewhere", SIGTERM, false,
                                  &tournament_played_elsewhere},
                      QuitRequest{"sighup_over_a_tournament_played_elsewhere", SIGHUP, false,
                                  &tournament_played_elsewhere},
                      QuitRequest{"sigterm_over_an_engine_installed_before", SIGTERM, false, &engine_installed_before},
                      QuitRequest{"sighup_over_an_engine_installed_before", SIGHUP, false, &engine_installed_before},
                      QuitRequest{"sigterm_over_an_engine_without_a_name", SIGTERM, false, &engine_without_a_name},
                      QuitRequest{"sighup_over_an_engine_without_a_name", SIGHUP, false, &engine_without_a_name},
                      QuitRequest{"sigterm_over_an_increment_no_number", SIGTERM, false, &increment_no_number},
                      QuitRequest{"sighup_over_an_increment_no_number", SIGHUP, false, &increment_no_number}),
    [](const auto& info) { return std::string(info.param.name); });

// Whether the program has its quit signals watched: SIGTERM, which is
// never ignored here, is caught once the window is being built.
bool catches_sigterm(pid_t program)
{
    std::ifstream status("/proc/" + std::to_string(program) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("SigCgt:", 0) == 0)
            return (std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1) & 1) != 0;
    }
    return false;
}

// Starts the program in its own process group in dir, with what
// set_up_child does in the child before the program runs (false: the child
// gives up), and waits until it watches its quit signals.
pid_t start_program(const std::string& dir, const std::function<bool()>& set_up_child)
{
    const pid_t program = ::fork();
    if (program == 0) {
        ::setpgid(0, 0);
        if (::chdir(dir.c_str()) != 0 || !set_up_child())
            ::_exit(126);
        ::execl(TORVANE_PROGRAM, TORVANE_PROGRAM, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    const auto started_by = std::chrono::steady_clock::now() + torvane_test::scaled(20s);
    while (!catches_sigterm(program) && std::chrono::steady_clock::now() < started_by)
        std::this_thread::sleep_for(10ms);
    return program;
}

// Waits up to 10 s (scaled) for the program to end, sending it the signal
// (0: none) at each look, every pause; kills it at the bound. Its wait status.
int status_at_end(pid_t program, int signal, std::chrono::microseconds pause)
{
    const auto deadline = std::chrono::steady_clock::now() + torvane_test::scaled(10s);
    int status = 0;
    while (::waitpid(program, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(program, SIGKILL);
            ::waitpid(program, &status, 0);
            break;
        }
        if (signal != 0)
            ::kill(program, signal);
        std::this_thread::sleep_for(pause);
    }
    return status;
}

// The program itself, started as nohup starts it in a script's background
// job (SIGHUP and SIGINT ignored from its start): those two change nothing.
// SIGTERM then ends it, and the ones that follow, sent until it has gone,
// change nothing either, also while it finishes its quit after the window
// has gone: it exits with status 0, never killed by one of them.
TEST(TheProgram, KeepsIgnoredSignalsIgnoredAndASecondSignalChangesNothing)
{
    const std::string dir = torvane_test::make_temp_dir("torvane-signals");
    const pid_t program = start_program(dir, [] {
        std::signal(SIGHUP, SIG_IGN);
        std::signal(SIGINT, SIG_IGN);
        const int nowhere = ::open("/dev/null", O_WRONLY);
        return nowhere >= 0 && ::dup2(nowhere, 1) >= 0 && ::dup2(nowhere, 2) >= 0;
    });
    ASSERT_TRUE(catches_sigterm(program));
    ::kill(program, SIGHUP);
    ::kill(program, SIGINT);
    std::this_thread::sleep_for(1s);
    EXPECT_EQ(::waitpid(program, nullptr, WNOHANG), 0);
    // SIGTERM often enough that one comes in each step of the program's end.
    const int status = status_at_end(program, SIGTERM, 200us);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    std::filesystem::remove_all(dir);
}

// Once the window has gone its watch takes no quit signal any more: a
// program that has made a window, as this test program has, is ended by
// Ctrl+C, Ctrl+\ or SIGTERM as any program is.
TEST_F(WindowTest, AfterTheWindowTheQuitSignalsHaveTheirDefaultActionsBack)
{
    probe.reset();
    window.reset();
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
        struct sigaction now {};
        ASSERT_EQ(::sigaction(signal, nullptr, &now), 0);
        EXPECT_EQ(now.sa_handler, SIG_DFL) << "signal " << signal;
    }
}

// The program started with its standard input, output and error closed
// ("torvane <&- >&- 2>&-") holds /dev/null there, as if started with them on
// /dev/null: its display connection, or a pipe of its own, never takes one of
// them to get what it writes on standard error. SIGTERM ends it as ever.
TEST(TheProgram, StartedWithItsStandardDescriptorsClosedHoldsDevNullThere)
{
    const std::string dir = torvane_test::make_temp_dir("torvane-descriptors");
    const pid_t program = start_program(dir, [] {
        ::close(0);
        ::close(1);
        ::close(2);
        return true;
    });
    ASSERT_TRUE(catches_sigterm(program));
    for (const int descriptor : {0, 1, 2}) {
        std::error_code unreadable;
        const auto target = std::filesystem::read_symlink(
            "/proc/" + std::to_string(program) + "/fd/" + std::to_string(descriptor), unreadable);
        EXPECT_EQ(target.string(), "/dev/null") << "descriptor " << descriptor;
    }
    ::kill(program, SIGTERM);
    const int status = status_at_end(program, 0, 20ms);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    std::filesystem::remove_all(dir);
}

// A quit signal while a dialog runs closes it as the user would, so that
// the window can go.
TEST_F(WindowTest, AQuitSignalClosesAnOpenDialogAndEndsTheWindow)
{
    answer_dialog("About Torvane", [](Gtk::Dialog&) { ::kill(getpid(), SIGTERM); });
    activate("About");
    EXPECT_TRUE(run_until([this] { return !window->get_visible(); }, 5s));
}

// The Mode menu's item in the menu bar, clicked with the real pointer.
void click_mode_menu(Interface& window)
{
    Gtk::MenuItem& mode = dialog_test::labelled<Gtk::MenuItem>(window, "Mode");
    dialog_test::click(mode, mode.get_allocated_width() / 2, mode.get_allocated_height() / 2);
}

bool mode_menu_open(Interface& window)
{
    return dialog_test::labelled<Gtk::MenuItem>(window, "Mode").get_submenu()->get_mapped();
}

bool toolkit_warned(const std::string& errors)
{
    return contains(errors, "GLib") || contains(errors, "Gtk-");
}

TEST_F(WindowTest, AWindowDestroyedWithAMenuOpenLeavesNoWarning)
{
    click_mode_menu(*window);
    ASSERT_TRUE(mode_menu_open(*window));
    testing::internal::CaptureStderr();
    window.reset();
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(toolkit_warned(errors)) << errors;
}

// What the user, or the manager, does while the window waits for "quit".
struct InputWhileQuitting {
    const char* name;
    void (*input)(Interface& window, InterfaceProbe& probe);
};

const InputWhileQuitting inputs_while_quitting[] = {
    {"ModeAction", [](Interface&, InterfaceProbe& probe) { probe.action("Setup")->activate(); }},
    {"ModeMenu", [](Interface& window, InterfaceProbe&) { click_mode_menu(window); }},
    {"ManagerMessage", [](Interface& window, InterfaceProbe&) { window.put_command("telluser Too_late"); }},
};

// The test's log names each input by its name, not by its bytes.
void PrintTo(const InputWhileQuitting& input, std::ostream* out)
{
    *out << input.name;
}

class QuitWithAHangingEngine : public WindowTest, public ::testing::WithParamInterface<InputWhileQuitting> {};

// An engine that ignores "quit" holds the manager up for its quit timeout:
// meanwhile the window takes no input, opens no box, and the toolkit has
// nothing to warn about.
TEST_P(QuitWithAHangingEngine, TheWindowTakesNoInputWhileItWaits)
{
    send("load 1 filename " + fake_engine("hang"));
    ASSERT_TRUE(run_until([this] { return window->get_title() == "FakeEngine 1.0"; }, 20s)) << window->get_title();
    std::string told;
    answer_message(told);
    testing::internal::CaptureStderr();
    activate("Quit");
    GetParam().input(*window, *probe);
    widget_test::run_for(200);
    const bool waiting = window->get_visible();
    const bool menu_open = mode_menu_open(*window);
    const bool setup = probe->active("Setup");
    const bool quit = quit_within(15s);
    const std::string errors = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(waiting);  // else the input came too late to tell anything
    EXPECT_FALSE(menu_open);
    EXPECT_FALSE(setup);
    EXPECT_EQ(told, "");
    EXPECT_TRUE(quit);
    EXPECT_FALSE(toolkit_warned(errors)) << errors;
}

INSTANTIATE_TEST_SUITE_P(Inputs, QuitWithAHangingEngine, ::testing::ValuesIn(inputs_while_quitting),
                         [](const auto& info) { return std::string(info.param.name); });

// An engine that floods its analysis: the window's waiting lines and its
// output panes stay bounded, and the window still quits.
TEST_F(WindowTest, AFloodingAnalysisLeavesTheWindowBounded)
{
    load_engine("load 1 filename " + fake_engine("flood"));
    send("analyzeposition");
    Gtk::TextView& white = *widget_test::find_all<Gtk::TextView>(*probe->side_windows().at(0)).at(1);
    ASSERT_TRUE(run_until([&] { return white.get_buffer()->get_line_count() > 1000; }, 20s));
    widget_test::run_for(2000);
    EXPECT_LE(probe->waiting(), MessageInbox::waiting_info_limit + 10);
    EXPECT_LE(white.get_buffer()->get_line_count(), 1003);
    EXPECT_TRUE(quit_within(15s));
}

}
}

namespace window_test {
namespace {

TEST(Program, AnUnusablePerUserDirectoryEndsItWithTheErrorAndAFailureStatus)
{
    // Outside /home the per-user directory is the working directory, whose
    // "tournaments" must be a directory: a plain file of that name, which no
    // user (root neither) can turn into one, stops the program, which says
    // so in a sentence that names the folder in full.
    const std::string start = torvane_test::make_temp_dir("torvane-start");
    std::ofstream(start + "/tournaments") << "not a directory\n";
    const std::string output =
        torvane_test::run_command("cd " + torvane_test::quoted(start) + " && " +
                                  torvane_test::quoted(TORVANE_BINARY_DIR "/app/torvane") + " -s 640 2>&1; echo status=$?");
    EXPECT_NE(output.find("boardsize=640\n"), std::string::npos) << output;
    EXPECT_NE(output.find("torvane: The folder " + start + "/tournaments/ cannot be made: something that is no folder "
                          "has its name. Started outside /home"),
              std::string::npos)
        << output;
    EXPECT_NE(output.find("status=1"), std::string::npos) << output;
}

}
}
