#include "window_test_fixture.h"

#include "core/move_generator.h"
#include "core/move_list.h"
#include "tests/gui/widget_test_support.h"
#include "tests/support/peer_programs.h"

#include <gtkmm/messagedialog.h>

#include <algorithm>
#include <sstream>

namespace window_test {
namespace {

using namespace std::chrono_literals;

// King and queen against king: stockfish mates in a dozen moves or so.
const std::string queen_up = "8/8/8/4k3/8/8/8/3QK3 w - - 0 1";

class EngineGameTest : public WindowTest {
protected:
    void load_stockfish()
    {
        load_engine("load 0 filename " + torvane_test::peer_program("stockfish"));
        ASSERT_TRUE(contains(window->get_title(), "Stockfish")) << window->get_title();
        send("level fixed_movetime 50");
    }

    // The game file as pgn-extract reads it back, with the final position
    // as a comment; the peer's complaints go to the output too.
    std::string read_back(const std::string& file)
    {
        return torvane_test::run_command(torvane_test::quoted(torvane_test::peer_program("pgn-extract")) + " --quiet -F " +
                                         torvane_test::quoted(file) + " 2>&1");
    }

    // The manager's "telluser result:" box, answered when it comes.
    void answer_result_box()
    {
        answer_message(result_box);
    }

    std::string result_box;
};

TEST_F(EngineGameTest, StockfishPlaysBothSidesThroughGoAndTheGameIsAppendedOnce)
{
    load_stockfish();
    probe->set_position_from_line(queen_up);
    send("human_computer");
    answer_result_box();
    int applied = 0;
    for (int go = 0; go < 200 && probe->game().get_result() == "*"; ++go) {
        send("go");
        ASSERT_TRUE(run_until([&] { return probe->plies() > applied || probe->game().get_result() != "*"; }, 20s))
            << "no answer to go " << go;
        applied = probe->plies();
        // The window's position follows the record move by move.
        ChessGame copy = probe->game();
        copy.goto_end();
        ASSERT_EQ(copy.position().fen(), probe->fen());
    }
    ASSERT_NE(probe->game().get_result(), "*");
    ASSERT_TRUE(run_until([this] { return !result_box.empty(); }));
    EXPECT_EQ(result_box, "result:");
    save_screenshot(*window, "stockfish_game_end");

    EXPECT_GT(applied, 8);
    const std::string peer = read_back("Torvane battles.pgn");
    const std::string placement = probe->fen().substr(0, probe->fen().find(' '));
    EXPECT_NE(peer.find("\"" + placement + " "), std::string::npos) << peer;
    EXPECT_NE(peer.find("[FEN \"" + queen_up + "\"]"), std::string::npos) << peer;
    EXPECT_NE(peer.find("[Result \"" + probe->game().get_result() + "\"]"), std::string::npos);
    EXPECT_EQ(peer.find("[Event", peer.find("[Event") + 1), std::string::npos) << "one game only";
}

// The first legal move of the position, for the user's side of the game.
std::pair<int, int> some_move(const std::string& fen)
{
    ChessPosition position;
    position.set_fen(fen);
    MoveList moves;
    MoveGenerator generator;
    generator.generate(position, moves);
    const Move move = moves.at(0);
    int to = static_cast<int>(move.to().value());
    if (move.kind() == castling)
        to = move.to().value() > move.from().value() ? static_cast<int>(move.from().value()) + 2
                                                     : static_cast<int>(move.from().value()) - 2;
    return {static_cast<int>(move.from().value()), to};
}

TEST_F(EngineGameTest, AGameAgainstStockfishPlayedByDragging)
{
    load_stockfish();
    activate("Debug");
    activate("HumanComputer");
    answer_result_box();
    widget_test::run_for(500);
    for (int move = 0; move < 6 && probe->game().get_result() == "*"; ++move) {
        const int before = probe->plies();
        const auto [from, to] = some_move(probe->fen());
        drag(from, to);
        ASSERT_TRUE(run_until([&] { return probe->plies() == before + 2 || probe->game().get_result() != "*"; }, 20s))
            << "the drag was not taken or stockfish did not answer";
        if (move == 2)
            save_screenshot(*window, "stockfish_drag_game");
    }
    EXPECT_NE(read_file("interface.log").find("--> 0 usermove"), std::string::npos);
    EXPECT_NE(read_file("interface.log").find("-----> move"), std::string::npos);
    EXPECT_EQ(window->get_title().rfind("Human  Stockfish", 0), 0u) << window->get_title();
}

// Stockfish in its Chess960 mode: the user's castling dragged toward the
// corner rook, then its own castling, reach it in a form it reads, so the
// game goes on with its answers legal in the window's position.
TEST_F(EngineGameTest, CastlingInChess960ModeKeepsTheGameGoing)
{
    activate("Debug");
    load_stockfish();
    send("setoption name UCI_Chess960 value true");
    probe->set_position_from_line("r3kq1r/pp1bn3/2pbn3/3ppppp/4P3/1PP2PPN/PBBPQN1P/R3K2R w HAha - 0 11");
    activate("HumanComputer");
    send("level fixed_depth 3");
    answer_result_box();
    // Rh1-f1 draws Stockfish's long castling at depth 3; then the user's
    // own, then any move.
    for (const std::pair<int, int>& step : {std::pair{7, 5}, std::pair{4, 2}, std::pair{-1, -1}}) {
        // The window has taken what the manager answered to the last change.
        ASSERT_TRUE(run_until([this] { return probe->in_step() && probe->waiting() == 0; }));
        const auto [from, to] = step.first < 0 ? some_move(probe->fen()) : step;
        const int before = probe->plies();
        drag(from, to);
        ASSERT_TRUE(run_until([&] { return probe->plies() == before + 2 || probe->game().get_result() != "*"; }, 20s))
            << (probe->plies() == before ? "the drag " : "stockfish's answer to the drag ") << from << "-" << to
            << " did not reach the board " << probe->fen() << "\n" << log();
        ASSERT_EQ(probe->game().get_result(), "*");
    }
    ChessGame game = probe->game();
    game.goto_end();
    const auto history = game.position().move_history();
    EXPECT_EQ(std::count_if(history.begin(), history.end(), [](const Move& move) { return move.kind() == castling; }), 2) << game.position().start_fen() << " " << game.position().moves_text();
}

// An engine reporting three lines per search, the line it plays first: each
// move of the record carries that line's score (from White's point of view).
TEST_F(EngineGameTest, WithSeveralLinesEachMoveCarriesTheScoreOfTheLinePlayed)
{
    FakeEngineMode legal("legal");
    load_engine("load 1 filename " + fake_engine("multipv"));
    send("human_computer");
    for (int ply = 1; ply <= 2; ++ply) {
        send("go");
        ASSERT_TRUE(run_until([&] { return probe->plies() == ply; }, 20s)) << "no answer to go " << ply;
    }
    std::vector<std::string> evals;
    const std::string pgn = probe->pgn();
    for (std::size_t at = pgn.find("[%eval "); at != std::string::npos; at = pgn.find("[%eval ", at + 1))
        evals.push_back(pgn.substr(at + 7, pgn.find(']', at) - at - 7));
    EXPECT_EQ(evals, (std::vector<std::string>{"0.12", "-0.12"})) << pgn;
}

// phalanx chosen as xboard version 1 refuses edit mode: asked to play a set
// position, it is not made to move in it; the window says why, and the game
// ends as its loss without a move (a game without a move is not saved). So do
// engines whose refusal leaves a parenthesis open, of edit mode and of
// "setboard".
TEST_F(EngineGameTest, AnEngineThatCannotTakeThePositionIsToldInWords)
{
    const std::string fen = "rnbqkbnr/pppp1ppp/8/4p3/8/5N2/PPPPPPPP/RNBQKB1R w KQkq - 0 2";
    const struct {
        std::string load;
        std::string refused;  // by the fake engine (mode no_edit)
        std::string refusal;
        std::string answered;
    } rows[] = {
        {"load 2 filename " + torvane_test::peer_program("phalanx"), "", "", "Illegal move: edit"},
        {"load 2 filename " + fake_engine(""), "edit", "Illegal move (sorry :-(): ", "Illegal move (sorry :-(): edit"},
        {"load 3 filename " + fake_engine(""), "setboard", "Error (sorry :-(): ", "Error (sorry :-(): setboard " + fen},
    };
    FakeEngineMode refuses("no_edit");
    for (const auto& row : rows) {
        setenv("TORVANE_FAKE_REFUSED", row.refused.c_str(), 1);
        setenv("TORVANE_FAKE_REFUSAL", row.refusal.c_str(), 1);
        setenv("TORVANE_FAKE_MOVES", "g1f3", 1);
        load_engine(row.load);
        unsetenv("TORVANE_FAKE_REFUSED");
        unsetenv("TORVANE_FAKE_REFUSAL");
        unsetenv("TORVANE_FAKE_MOVES");
        send("level fixed_movetime 200");
        probe->set_position_from_line(fen);
        send("human_computer");
        std::string words;
        std::string result;
        result_box.clear();
        // The result's box follows at once.
        answer_dialog("Message:", [this, &words, &result](Gtk::Dialog& dialog) {
            auto& box = dynamic_cast<Gtk::MessageDialog&>(dialog);
            words = box.property_text().get_value() + box.property_secondary_text().get_value();
            save_screenshot(dialog, "engine_cannot_take_the_position");
            answer_message(result_box, &result);
            dialog.response(Gtk::RESPONSE_OK);
        });
        send("go");
        ASSERT_TRUE(run_until([this] { return !result_box.empty(); }, 20s)) << row.answered;
        EXPECT_EQ(words, "engine1 cannot take this position: it answered \"" + row.answered + "\"");
        EXPECT_EQ(result_box + result, "result: 0-1") << row.answered;
        EXPECT_EQ(probe->plies(), 0) << row.answered;
    }
}

// An engine that answers "isready" at once but moves 3.5 s after its search
// began, on a clock of 2 s with a 2 s increment: its late move is shown, and
// the game ends as its loss on time, judged on the clock the move came on,
// before the increment. Before the game from a Chess960 start, the xboard
// engine is named as one that may not play it.
TEST_F(EngineGameTest, AnEngineThatMovesTooLateLosesOnTimeAndOneNotToldOfChess960IsNamed)
{
    activate("Debug");
    FakeEngineMode steady("steady,legal");
    setenv("TORVANE_FAKE_DELAY_MS", "3500", 1);
    load_engine("load 3 filename " + fake_engine(""));
    unsetenv("TORVANE_FAKE_DELAY_MS");
    probe->set_position_from_line("4rkr1/4p1p1/8/8/8/8/8/1RB3KR w HB - 0 1");
    send("level sudden_death 0 0:02 2");
    send("human_computer");
    std::string named;
    std::string words;
    answer_dialog("Message:", [&named, &words](Gtk::Dialog& dialog) {
        auto& box = dynamic_cast<Gtk::MessageDialog&>(dialog);
        words = box.property_secondary_text().get_value();
        save_screenshot(dialog, "engine_not_told_of_chess960");
        named = box.property_text().get_value();
        dialog.response(Gtk::RESPONSE_OK);
    });
    send("go");
    ASSERT_TRUE(run_until([&named] { return !named.empty(); }, 20s));
    EXPECT_EQ(named + ":" + words, "engine1: FakeEngine 1.0 may not play this game: it starts from a Chess960 position, "
                                    "which the engine cannot be told of (an xboard engine is put into no variant)");
    std::string result;
    answer_message(result_box, &result);
    ASSERT_TRUE(run_until([this] { return !result_box.empty(); }, 30s));
    EXPECT_EQ(result_box + result, "result: 0-1");
    EXPECT_EQ(probe->game().get_result(), "0-1");
    EXPECT_EQ(probe->plies(), 1) << log();
}

// An engine that ends after its handshake while nothing is asked of it is
// told at once in a box, and the title no longer names it.
TEST_F(EngineGameTest, AnEngineThatEndsAtRestIsToldAndNoLongerNamed)
{
    FakeEngineMode exits("exits_idle");
    setenv("TORVANE_FAKE_DELAY_MS", "1500", 1);
    load_engine("load 1 filename " + fake_engine(""));
    unsetenv("TORVANE_FAKE_DELAY_MS");
    EXPECT_TRUE(contains(window->get_title(), "FakeEngine")) << window->get_title();
    std::string words;
    answer_dialog("Message:", [&words](Gtk::Dialog& dialog) {
        auto& box = dynamic_cast<Gtk::MessageDialog&>(dialog);
        words = box.property_text().get_value() + box.property_secondary_text().get_value();
        save_screenshot(dialog, "engine_ended_at_rest");
        dialog.response(Gtk::RESPONSE_OK);
    });
    ASSERT_TRUE(run_until([&words] { return !words.empty(); }, 10s));
    EXPECT_EQ(words.rfind("engine1 crashed: it ended with status 0 after \"", 0), 0u) << words;
    EXPECT_EQ(window->get_title(), "Torvane (no engine loaded)");
}

// A move that reaches the manager while the engine thinks is refused, and the
// window says so.
TEST_F(EngineGameTest, AMoveWhileTheEngineThinksIsRefusedWithAMessage)
{
    load_engine("load 1 filename " + fake_engine("slow"));
    send("human_computer");
    send("go");
    send("usermove e2e4");
    std::string primary, secondary;
    answer_dialog("Message:", [&primary, &secondary](Gtk::Dialog& dialog) {
        auto& box = dynamic_cast<Gtk::MessageDialog&>(dialog);
        primary = box.property_text().get_value();
        secondary = box.property_secondary_text().get_value();
        save_screenshot(dialog, "usermove_refused");
        dialog.response(Gtk::RESPONSE_OK);
    });
    ASSERT_TRUE(run_until([&primary] { return !primary.empty(); }));
    EXPECT_EQ(primary + secondary, "usermove refused: engine1 is to move");
    // The engine has no move to give and loses.
    answer_result_box();
    ASSERT_TRUE(run_until([this] { return !result_box.empty(); }, 30s));
    EXPECT_EQ(result_box, "result:");
}

}
}
