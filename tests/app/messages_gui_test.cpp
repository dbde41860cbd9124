// What the window tells the user: message boxes in plain words, texts that
// are not UTF-8 shown with "?", one box for a burst of faulty manager lines,
// and an engine that cannot analyse turned away from Analysis.
#include "window_test_fixture.h"

#include "tests/gui/widget_test_support.h"

#include <gtkmm/messagedialog.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <glibmm/main.h>
#include <stdexcept>

namespace window_test {
namespace {

using namespace std::chrono_literals;

TEST_F(LoggedWindowTest, MessageBoxesSayInPlainWordsWhatFailed)
{
    // Game 1 reads cleanly, and each of games 2 to 5 fails in a single way. Game 5's FEN puts a
    // white rook on e2 below the black king on e8 with nothing between them, so Black is in check
    // while White is to move.
    std::ofstream("bad.pgn") << "[Event \"One\"]\n\n1. e4 e5 *\n\n[Event \"Two\"]\n\n1. e4 e5 2. Ke3 *\n\n"
                                "[Event \"Three\"]\n\n1. d3 e5 2. Nf3 Nc6 3. Nd2 *\n\n"
                                "[Event \"Four\"]\n\n1. e4 e5 2. g1f3 *\n\n"
                                "[Event \"Five\"]\n[SetUp \"1\"]\n[FEN \"4k3/8/8/8/8/8/4R3/4K3 w - - 0 1\"]\n\n"
                                "1. Kd1 *\n\n";
    // The name labels failures and screenshot files. The title must match exactly, while the text
    // only has to begin the box's secondary text (checked at 122).
    const struct {
        const char* name;
        std::function<void()> act;
        const char* title;
        const char* text;
    } boxes[] = {
        {"unreadable_game",
         [this] {
             answer_file_chooser(directory + "/bad.pgn");
             // Row 2 is game "Two", where 2. Ke3 puts the white king on a square the e5 pawn
             // attacks.
             answer_list("Choose Game", 2);
             activate("LoadGame");
         },
         "Game not loaded", "Game 2 of bad.pgn cannot be read: 2. Ke3 is not a legal move."},
        {"ambiguous_move",
         [this] {
             answer_file_chooser(directory + "/bad.pgn");
             // Row 3 is game "Three": after 1. d3 the d2 square is empty, so both the b1 knight
             // and the f3 knight can reach it.
             answer_list("Choose Game", 3);
             activate("LoadGame");
         },
         "Game not loaded", "Game 3 of bad.pgn cannot be read: 3. Nd2 is ambiguous: more than one piece can make it."},
        // The text of the file, and why it is not read.
        {"coordinate_move",
         [this] {
             answer_file_chooser(directory + "/bad.pgn");
             // Row 4 is game "Four", whose 2. g1f3 gives the squares without a piece letter or a
             // dash.
             answer_list("Choose Game", 4);
             activate("LoadGame");
         },
         "Game not loaded",
         "Game 4 of bad.pgn cannot be read: 2. g1f3 is a piece's move written as two squares alone, which is not "
         "read: it needs the piece's letter or a dash between the squares."},
        {"game_fen_in_check",
         [this] {
             answer_file_chooser(directory + "/bad.pgn");
             // Row 5 is game "Five", the one set up from the FEN with Black in check.
             answer_list("Choose Game", 5);
             activate("LoadGame");
         },
         "Game not loaded", "Game 5 of bad.pgn cannot be read: Black stands in check with White to move, which no game "
                            "can reach."},
        {"game_not_saved",
         [this] {
             // On Linux every write to /dev/full fails with ENOSPC, so saving there must fail and
             // show the system's reason.
             answer_file_chooser("/dev/full");
             activate("SaveGame");
         },
         "Game not saved", "Cannot add the game to /dev/full: no space left on device."},
        {"position_not_set_up",
         [this] {
             // Only this case opens the FEN entry; the next two cases type into the same entry, so
             // the order of the array matters here.
             activate("ShowFEN");
             // A board with no kings at all; only the short opening of the text is expected, since
             // the check is a prefix match.
             probe->fen_entry().set_text("8/8/8/8/8/8/8/8 w - -");
             // at(0) throws std::out_of_range when no button is found under the entry; the catch
             // at 117 then reports it instead of ending the test.
             widget_test::find_all<Gtk::Button>(probe->fen_entry()).at(0)->clicked();
         },
         "Position not set up", "This position cannot be set up"},
        {"position_side_to_move",
         [this] {
             // "x" is neither "w" nor "b", so the line is rejected as FEN or EPD before any
             // position is built.
             probe->fen_entry().set_text("8/8/4k3/8/8/4K3/8/8 x - -");
             widget_test::find_all<Gtk::Button>(probe->fen_entry()).at(0)->clicked();
         },
         "Position not set up", "This line is not a position in FEN or EPD: 8/8/4k3/8/8/4K3/8/8 x - -"},
        {"position_in_check",
         [this] {
             // This is the position of game 5, now typed in by hand, so the same
             // check-while-not-to-move reason follows the line.
             probe->fen_entry().set_text("4k3/8/8/8/8/8/4R3/4K3 w - -");
             widget_test::find_all<Gtk::Button>(probe->fen_entry()).at(0)->clicked();
         },
         "Position not set up",
         "This position cannot be set up: 4k3/8/8/8/8/8/4R3/4K3 w - -\nBlack stands in check with White to move, "
         "which no game can reach."},
        // Names reach the user as they are: "_" stands for a blank only in
        // the title word of the manager's message, where "\_" is one.
        {"name_in_text", [this] { apply({"telluser Tournament_not_started \"a_b__c_\" is being played"}); },
         "Tournament not started", " \"a_b__c_\" is being played"},
        {"name_in_title", [this] { apply({"telluser /usr/my\\_engine_2 failed"}); }, "/usr/my_engine 2", " failed"},
        {"finished_game_not_appended",
         [this] {
             // A directory with the name the finished game is appended to makes the append fail
             // with "is a directory". "1-0 {White resigns}" then ends the game so that it gets
             // appended.
             std::filesystem::create_directory("Torvane battles.pgn");
             apply({"move e2e4", "1-0 {White resigns}"});
         },
         "Game not saved", "The game could not be appended to \"Torvane battles.pgn\": is a directory."},
    };
    // Each case installs its own dialog answer before acting, so every box is answered by the
    // handler holding that case's strings.
    for (const auto& box : boxes) {
        // Both strings are filled only by the handler, so an empty title means no box has appeared
        // yet.
        std::string title;
        std::string text;
        answer_dialog("Message:", [&](Gtk::Dialog& dialog) {
            save_screenshot(dialog, std::string("message_") + box.name);
            // The primary text of a Gtk::MessageDialog serves as the box's title line, and the
            // secondary text as its body.
            title = dynamic_cast<Gtk::MessageDialog&>(dialog).property_text().get_value();
            text = dynamic_cast<Gtk::MessageDialog&>(dialog).property_secondary_text().get_value();
            dialog.response(Gtk::RESPONSE_OK);
        });
        // An exception escaping an action is recorded as a failure for that case only, so the
        // remaining boxes are still tried.
        try {
            box.act();
        } catch (const std::exception& error) {
            ADD_FAILURE() << box.name << " let through " << error.what();
        }
        // If no box comes before run_until gives up, the title stays empty and the comparisons
        // below fail as well.
        EXPECT_TRUE(run_until([&title] { return !title.empty(); })) << box.name;
        EXPECT_EQ(title, box.title) << box.name;
        // rfind with position 0 only matches at the start, so it tests for a prefix. For example,
        // a body beginning "Game 2 of bad.pgn cannot be read: 2. Ke3 is not a legal move." passes
        // even with more after it.
        EXPECT_EQ(text.rfind(box.text, 0), 0u) << box.name << ": " << text;
        // The body may contain neither "::" nor two blanks in a row.
        EXPECT_FALSE(contains(text, "::") || contains(text, "  ")) << box.name << ": " << text;
    }
}

// The record's players: a mode names them on a record it started until its
// first move; a game loaded keeps its own, with their ratings and time
// control, whatever the mode, and so does an unnamed one. Afterwards only the
// manager's names of the sides rename them. The title names them (names
// that are not UTF-8 with "?"), or the engine loaded where they are unknown.
TEST_F(WindowTest, TheTitleNamesTheRecordsPlayers)
{
    // Games 1 and 2 share these tags: game 1 is unfinished and game 2 ends 1-0. Game 3 has only
    // "?" for its players.
    const std::string tags = "[Event \"Club\"]\n[White \"Ann\"]\n[Black \"Bob\"]\n[WhiteElo \"2100\"]\n[BlackElo \"2000\"]\n"
                             "[TimeControl \"40/5400\"]\n";
    std::ofstream("rated.pgn") << tags << "[Result \"*\"]\n\n1. e4 e5 *\n\n" << tags << "[Result \"1-0\"]\n\n1. e4 e5 1-0\n\n"
                               << "[Event \"Club\"]\n[White \"?\"]\n[Black \"?\"]\n[Result \"*\"]\n\n1. d4 *\n";
    std::ofstream("one.fen") << "4k3/8/8/8/8/8/8/4K2R w K -\n";
    // Rows count from 1, in file order.
    const auto load_game = [this](int row) {
        answer_file_chooser(directory + "/rated.pgn");
        answer_list("Choose Game", row);
        activate("LoadGame");
    };
    // This is White/Black/WhiteElo/BlackElo/TimeControl joined by "/". The time control "40/5400"
    // brings its own slash, which is why the expected string has six fields.
    const std::string rated = "Ann/Bob/2100/2000/40/5400";
    // An empty players string skips the tag check (197) for that step.
    const struct {
        const char* step;
        std::function<void()> act;
        const char* title;
        std::string players = "";
    } steps[] = {
        {"engine named", [this] { apply({"engine1name Caf\xe9 1.0"}); }, "Caf? 1.0"},
        {"against the engine", [this] { activate("HumanComputer"); }, "Human  Caf? 1.0"},
        {"new game", [this] { activate("NewGame"); }, "Human  Caf? 1.0"},
        {"two people", [this] { activate("HumanHuman"); }, "Caf? 1.0"},
        {"their moves", [this] { apply({"move e2e4", "move e7e5"}); }, "Caf? 1.0", "?/?///"},
        {"rated game loaded", [&] { load_game(1); }, "Ann  Bob", rated},
        {"Setup", [this] { activate("Setup"); }, "Ann  Bob", rated},
        {"Human - human", [this] { activate("HumanHuman"); }, "Ann  Bob", rated},
        {"Analysis", [this] { activate("AnalyzePosition"); }, "Ann  Bob", rated},
        {"Human - computer", [this] { activate("HumanComputer"); }, "Ann  Bob", rated},
        {"finished game, a move back", [&] {
             // Game 2 is finished; stepping one move back and switching to Human - computer must
             // still keep its players.
             load_game(2);
             probe->navigation_button(1).clicked();
             activate("HumanComputer");
         }, "Ann  Bob", rated},
        {"another engine", [this] { apply({"engine1name Other"}); }, "Ann  Bob", rated},
        {"the engine takes White", [this] { apply({"whitename Other", "blackname Human"}); }, "Other  Human",
         "Other/Human///40/5400"},
        {"FEN row", [this] { probe->set_position_from_line("4k3/8/8/8/8/8/8/4K2R w K - 0 1"); }, "Other  Human"},
        {"unnamed game, Human - computer and back", [&] {
             // Game 3 names nobody. With no players, the title falls back to the loaded engine,
             // "Other", and the Elo and time control tags are empty.
             load_game(3);
             activate("HumanComputer");
             activate("HumanHuman");
         }, "Other", "?/?///"},
        {"tournament players", [this] {
             probe->set_engine_sides(1, 1);
             // The \xe9 bytes are not valid UTF-8, so the title shows each name with "?" in their
             // place.
             apply({"whitename Jos\xe9", "blackname Ren\xe9", "level sessions 40 0:05 0", "move h1h2"});
         }, "Jos?  Ren?"},
        {"no engine", [this] { apply({"engine1name ???"}); }, "Jos?  Ren? (no engine loaded)"},
        // The names and the time control heard were for another game.
        {"the manager begins a tournament game", [this] { apply({"new"}); }, "Torvane (no engine loaded)", "?/?///"},
        {"new game without engine", [&] {
             load_game(1);
             activate("NewGame");
         }, "Torvane (no engine loaded)"},
        {"position loaded", [&] {
             load_game(1);
             answer_file_chooser(directory + "/one.fen");
             answer_list("Choose Position", 1);
             activate("LoadPosition");
         }, "Torvane (no engine loaded)"},
    };
    // The steps share one window and run in order, and each expected title depends on what the
    // earlier steps left behind.
    for (const auto& c : steps) {
        c.act();
        EXPECT_EQ(window->get_title().raw(), c.title) << c.step;
        const ChessGame& record = probe->game();
        if (!c.players.empty()) {
            // The tags are joined in the same order as the rated string at 144.
            EXPECT_EQ(record.get_tag("White") + "/" + record.get_tag("Black") + "/" + record.get_tag("WhiteElo") + "/" +
                          record.get_tag("BlackElo") + "/" + record.get_tag("TimeControl"),
                      c.players)
                << c.step;
        }
    }
}

// Analysis needs an engine with an infinite search: an xboard engine is
// turned away at once with a word to the user, whether Analysis is chosen
// with it or it is loaded while Analysis runs.
TEST_F(LoggedWindowTest, AnalysisTellsAtOnceWhenTheEngineCannotAnalyse)
{
    // protocol is the value the manager must report once the engine is loaded; analyses is whether
    // Analysis should stay on and reach the engine.
    const struct {
        const char* load;
        int protocol;
        bool analyses;
        bool loaded_in_analysis;
    } engines[] = {
        {"load 3 filename ", 3, false, false},
        {"load 1 filename ", 1, true, false},
        {"load 3 filename ", 3, false, true},
    };
    for (const auto& engine : engines) {
        // The third case relies on the second leaving Analysis running, so HumanHuman is skipped
        // to load the engine with Analysis still active.
        if (!engine.loaded_in_analysis)
            activate("HumanHuman");
        std::string told;
        std::string why;
        // A box is expected only for an engine that cannot analyse; otherwise no handler is set.
        if (!engine.analyses)
            answer_dialog("Message:", [&](Gtk::Dialog& dialog) {
                save_screenshot(dialog, "message_no_analysis");
                told = dynamic_cast<Gtk::MessageDialog&>(dialog).property_text().get_value();
                why = dynamic_cast<Gtk::MessageDialog&>(dialog).property_secondary_text().get_value();
                dialog.response(Gtk::RESPONSE_OK);
            });
        // Counting before the load lets 249 look only at new analyzeposition lines.
        const std::size_t analyses_before = sent("analyzeposition");
        send(engine.load + fake_engine(""));
        const auto loaded = [this, &engine] {
            try {
                // Until an engine is loaded, the query may throw std::logic_error, which counts
                // here as not loaded yet.
                return probe->manager().get_enginevariables().get_protocol() == engine.protocol;
            } catch (const std::logic_error&) {
                return false;
            }
        };
        ASSERT_TRUE(run_until(loaded, 20s)) << engine.load;
        ASSERT_TRUE(run_until([this] { return probe->action("AnalyzePosition")->is_sensitive(); })) << engine.load;
        // With Analysis already running, the load alone must bring up the box, with no further
        // action.
        if (engine.loaded_in_analysis)
            ASSERT_TRUE(run_until([&] { return !told.empty(); }, 20s)) << engine.load;
        else
            activate("AnalyzePosition");
        // The action stays active only for an engine that analyses, and only then is
        // analyzeposition sent and the box left out.
        EXPECT_EQ(probe->active("AnalyzePosition"), engine.analyses) << engine.load;
        EXPECT_EQ(sent("analyzeposition") > analyses_before, engine.analyses) << engine.load;
        EXPECT_EQ(contains(why, "needs a UCI engine"), !engine.analyses) << engine.load << why;
    }
}

// A window out of step with its manager: each faulty line is counted in the
// one box that is open, and Quit ends the window while they keep coming.
TEST_F(WindowTest, ABurstOfFaultyLinesGivesOneBoxAndQuitStillWorks)
{
    int opened = 0;
    int reading = 300;
    std::string counted;
    // The timer polls every 50 ms for an open message box and plays a user who reads it and then
    // presses OK.
    sigc::connection closer = Glib::signal_timeout().connect(
        [&] {
            for (Gtk::Window* shown : Gtk::Window::list_toplevels()) {
                auto* box = dynamic_cast<Gtk::MessageDialog*>(shown);
                if (box && box->get_mapped() && box->get_title() == "Message:") {
                    ++opened;
                    // The user reads the box for a while before closing it.
                    widget_test::run_for(reading);
                    counted = box->property_secondary_text().get_value();
                    save_screenshot(*box, "fault_box_" + std::to_string(opened));
                    box->response(Gtk::RESPONSE_OK);
                }
            }
            // Returning true keeps the poll running until it is disconnected at 296.
            return true;
        },
        50);
    // e2e5 is illegal from the start, so all 30 lines are faulty. One box for the first line
    // leaves 29 to be counted in it.
    apply(std::vector<std::string>(30, "move e2e5"));
    widget_test::run_for(2000);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(contains(counted, "29 more messages")) << counted;

    // Faulty lines keep coming while the user, leaving the box open, quits.
    opened = 0;
    // Reading now takes 4000 ms, so the box is still open when Quit comes at 294.
    reading = 4000;
    int fed = 0;
    sigc::connection feeder = Glib::signal_timeout().connect(
        [this, &fed] {
            // The window may already be gone after Quit, so no line is fed then.
            if (window)
                window->put_command("move e2e5");
            // fed reaches 10 on the tenth call, which returns false and ends the timer.
            return ++fed < 10;
        },
        100);
    widget_test::run_for(500);
    EXPECT_TRUE(quit_within(8s));
    // Both lambdas capture locals by reference, so they are disconnected before those locals go
    // out of scope.
    feeder.disconnect();
    closer.disconnect();
    // Lines fed after quitting may not open a second box; none at all is also accepted.
    EXPECT_LE(opened, 1);
}

}
}
