/*
 * Tests ChessGame as a game record: a tree of entries built from moves, moved through with
 * forward, back, goto_end, goto_entry and text offsets, and written to and read from PGN text. The
 * helpers turn coordinate text into moves and replay coordinates on a separate ChessPosition, so
 * expected FENs come from the position code rather than from the record under test. Most tests
 * compare pgn() with default_tags plus the expected movetext. Many read the written text into a
 * second ChessGame to check that reading and writing agree. Failed edits and loads must leave the
 * text, current entry and position as they were, and two tests push seeded random games through
 * read, write and read again, comparing trees entry by entry.
 */
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/chess_game.h"
#include "game/pgn_limits.h"
#include "tests/game/random_games.h"
#include "tests/support/start_position.h"
#include "tests/game/default_tags.h"

namespace {

using torvane_test::start_fen;
using torvane_test::default_tags;

// The coordinates are converted in the record's current position, so they must be legal there. The
// move is then added after the current entry.
void add(ChessGame& game, const std::string& coordinates)
{
    game.add_move(game.position().convert_to_move(coordinates));
}

// Gives the expected FEN by replaying coordinates on a fresh position, without going through a
// ChessGame tree. The default start_fen serves most tests.
std::string fen_after(const std::vector<std::string>& coordinates, const std::string& fen = start_fen)
{
    ChessPosition position;
    position.set_fen(fen);
    for (const auto& text : coordinates)
        position.make_move(position.convert_to_move(text));
    return position.fen();
}

// Returns the whitespace-separated field at index field, counting from zero; field 0 is the piece
// placement.
std::string fen_field_of(const std::string& fen, int field)
{
    std::istringstream words(fen);
    std::string word;
    for (int i = 0; i <= field; ++i)
        words >> word;
    return word;
}

TEST(GameRecord, FreshRecordWritesTheDefaultTagsAndNoMoves)
{
    ChessGame game;
    EXPECT_TRUE(game.is_empty());
    // An empty record writes the default tags, a blank line and only the unfinished mark.
    EXPECT_EQ(game.pgn(), default_tags + "\n *\n\n");
    EXPECT_EQ(game.position().fen(), start_fen);
}

// Ids are given in order of creation. Playing e7e5 again from entry 1 returns to id 2 instead of
// making an entry, while c7c5 becomes id 3 as a second child, and the first child stays the main
// line in the written text.
TEST(GameRecord, RepeatedMoveReusesTheChildAndANewOneBranches)
{
    ChessGame game;
    add(game, "e2e4");
    add(game, "e7e5");
    EXPECT_EQ(game.current(), 2u);
    game.back();
    add(game, "e7e5");
    EXPECT_EQ(game.current(), 2u);
    game.back();
    add(game, "c7c5");
    EXPECT_EQ(game.current(), 3u);
    EXPECT_EQ(game.tree().entry(1).children(), (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(game.position().fen(), fen_after({"e2e4", "c7c5"}));
    EXPECT_EQ(game.pgn(), default_tags + "\n1.e4 e5 ( 1... c5) *\n\n");
}

TEST(GameRecord, TheLineToTheCurrentEntryBecomesTheMainLine)
{
    ChessGame game;
    for (const char* move : {"e2e4", "e7e5", "g1f3", "b8c6"})
        add(game, move);
    game.back();
    game.back();
    add(game, "d2d4");
    add(game, "c7c5");
    game.back();
    add(game, "e5d4");
    // d2d4 branched from e5, and after back e5d4 became a second reply to 2...c5's parent d4.
    // Promoting the path to exd4 turns 2.Nf3 Nc6 and 2...c5 into variations.
    game.make_main_line();
    EXPECT_EQ(game.position().fen(), fen_after({"e2e4", "e7e5", "d2d4", "e5d4"}));
    std::string result = "0-1";
    game.set_result(result);
    // The expected text keeps the default tags up to "[Result" and writes the new tag in its
    // place.
    EXPECT_EQ(game.pgn(), default_tags.substr(0, default_tags.find("[Result")) +
                              "[Result \"0-1\"]\n\n1.e4 e5 2.d4 ( 2.Nf3 Nc6) exd4 ( 2... c5) 0-1\n\n");
}

// A result ends the line it was reached on: play resumed from an earlier
// move leaves the game unfinished once its line is the game, while the moves
// of the game's own line played again keep the result.
TEST(GameRecord, TheResultStaysWithTheLineItEnds)
{
    const struct {
        const char* move;
        const char* result;
        const char* movetext;
    } rows[] = {
        {"f1c4", "*", "3.Bc4 ( 3.Bb5 a6) *"},
        {"f1b5", "1-0", "3.Bb5 a6 1-0"},
    };
    // From Nc6, Bc4 opens a new branch that make_main_line promotes, so the main line no longer
    // reaches the end entry and the result reads "*". Bb5 reuses the child already there, so the
    // line and its 1-0 stay.
    for (const auto& row : rows) {
        ChessGame game("[Result \"1-0\"]\n\n1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 1-0\n\n");
        game.goto_end();
        game.back();
        game.back();
        add(game, row.move);
        game.make_main_line();
        EXPECT_EQ(game.get_result(), row.result) << row.move;
        const std::string text = game.pgn();
        EXPECT_NE(text.find("1.e4 e5 2.Nf3 Nc6 " + std::string(row.movetext) + "\n"), std::string::npos) << text;
    }
}

// bare is what set_result cuts its argument down to and stores as the result; end_entry says
// whether an end entry holding the full text is made.
struct ResultCase {
    const char* text;
    const char* bare;
    bool end_entry;
    const char* written;  // the end of the movetext
};

std::ostream& operator<<(std::ostream& out, const ResultCase& c) { return out << c.text; }

class GameResult : public testing::TestWithParam<ResultCase> {};

TEST_P(GameResult, BecomesTagAndEndEntry)
{
    ChessGame game;
    add(game, "f2f3");
    add(game, "e7e5");
    add(game, "g2g4");
    add(game, "d8h4");
    const std::string final_fen = game.position().fen();
    std::string text = GetParam().text;
    // set_result rewrites its argument in place. The first result token found is kept, and the
    // other words, even another result as in "1-0 then 0-1", become the comment written before it.
    game.set_result(text);
    EXPECT_EQ(text, GetParam().bare);
    EXPECT_EQ(game.get_result(), GetParam().bare);
    // "*" or words with no result make no end entry, so the record stays on Qh4#, id 4.
    if (!GetParam().end_entry) {
        EXPECT_EQ(game.current(), 4u);
        return;
    }
    // A finished result adds the end entry as id 5, moves there and stores the whole text given.
    // forward and goto_end answer "" from it, and after back onto Qh4# forward answers "" again,
    // so stepping forward never enters the end entry.
    EXPECT_EQ(game.current(), 5u);
    EXPECT_EQ(game.tree().entry(5).result(), GetParam().text);
    EXPECT_EQ(game.forward(), "");
    EXPECT_EQ(game.back(), final_fen);
    EXPECT_EQ(game.current(), 4u);
    EXPECT_EQ(game.forward(), "");
    EXPECT_EQ(game.goto_end(), "");
    const std::string pgn = game.pgn();
    EXPECT_TRUE(pgn.ends_with(std::string("Qh4# ") + GetParam().written + "\n\n")) << pgn;
    // The words with the result stand before it, so they are read back.
    EXPECT_EQ(ChessGame(pgn).pgn(), pgn);
}

INSTANTIATE_TEST_SUITE_P(Texts, GameResult, testing::Values(
    ResultCase{"0-1 {white resigns}", "0-1", true, "{white resigns} 0-1"},
    ResultCase{"1/2-1/2 {Draw by threefold repetition}", "1/2-1/2", true, "{Draw by threefold repetition} 1/2-1/2"},
    ResultCase{" {Black mates} 0-1", "0-1", true, "{Black mates} 0-1"},
    ResultCase{"1-0 then 0-1", "1-0", true, "{then 0-1} 1-0"},
    ResultCase{"*", "*", false, "*"},
    ResultCase{"adjourned", "*", false, "*"}));

// The result belongs to the game: one end entry, after the main line's last
// move, written once at the end; no move is recorded where the game has ended.
// Each case reads back to the same text with every move.
TEST(GameRecord, ResultIsWrittenOnceAtTheEndAndNothingFollowsIt)
{
    // A step of "back" steps back. A step holding '*' or '-' other than "O-O" is passed to
    // set_result, and any other step is SAN. The returned text is cut so it starts where the
    // expected strings start, at the Result tag.
    const auto text_after = [](const std::vector<std::string>& steps) {
        ChessGame game;
        for (const std::string& step : steps) {
            if (step == "back") {
                game.back();
            } else if (step.find_first_of("*-") != std::string::npos && step != "O-O") {
                std::string result = step;
                game.set_result(result);
            } else {
                game.add_san_move(step);
            }
        }
        return game.pgn().substr(default_tags.size() - 13);
    };
    // The first case sets the result while on Nf6 inside a variation, yet it is written after Bb5.
    // e5 after 1-0 is dropped even after back onto e4, while d4 from the root makes a variation. A
    // second result replaces the first, and "*" set back on e5 lets Nf3 continue.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"e4", "e5", "Nf3", "Nc6", "Bb5", "back", "back", "back", "Nc3", "Nf6", "1-0 {White wins}"},
         "[Result \"1-0\"]\n\n1.e4 e5 2.Nf3 ( 2.Nc3 Nf6) Nc6 3.Bb5 {White wins} 1-0\n\n"},
        {{"e4", "1-0", "e5"}, "[Result \"1-0\"]\n\n1.e4 1-0\n\n"},
        {{"e4", "1-0", "back", "e5"}, "[Result \"1-0\"]\n\n1.e4 1-0\n\n"},
        {{"e4", "1-0", "back", "back", "d4"}, "[Result \"1-0\"]\n\n1.e4 ( 1.d4) 1-0\n\n"},
        {{"e4", "e5", "1-0", "0-1 {resigns}"}, "[Result \"0-1\"]\n\n1.e4 e5 {resigns} 0-1\n\n"},
        {{"e4", "e5", "1-0", "back", "*", "Nf3"}, "[Result \"*\"]\n\n1.e4 e5 2.Nf3 *\n\n"},
    };
    for (const auto& [steps, expected] : cases) {
        const std::string written = text_after(steps);
        EXPECT_EQ(written, expected);
        // Reads the written text back under the same leading tags to check that it survives a
        // round trip.
        ChessGame read(default_tags.substr(0, default_tags.size() - 13) + written);
        EXPECT_EQ(read.pgn().substr(default_tags.size() - 13), written);
    }
    ChessGame game;
    game.add_san_move("e4");
    std::string result = "1-0";
    game.set_result(result);
    const uint64_t end = game.current();
    // After a result, add_san_move answers false instead of throwing, and neither the entry nor
    // the position moves.
    EXPECT_FALSE(game.add_san_move("e5"));
    EXPECT_EQ(game.current(), end);
    EXPECT_EQ(game.position().fen(), fen_after({"e2e4"}));
}

// A game that ended before its first move (an engine refused the position,
// or lost on time at once) has no move to number: its result and the words
// with it are written without one, and the game reads back, as do the games
// that earlier versions wrote with the number of Black's first move.
TEST(GameRecord, AGameThatEndedBeforeItsFirstMoveReadsBack)
{
    const std::string words = "engine cannot take this position: no";
    for (const char* fen : {"4k3/8/8/8/8/8/8/4K3 b - - 0 1", "4k3/8/8/8/8/8/8/4K3 w - - 0 1"}) {
        ChessGame game;
        game.set_tag("FEN", fen);
        std::string result = "1-0 {" + words + "}";
        game.set_result(result);
        const std::string written = game.pgn();
        // With no move, the words follow the blank line with a leading space and no move number,
        // whichever side is to move in the FEN.
        EXPECT_EQ(written.substr(written.find("\n\n") + 2), " {" + words + "} 1-0\n\n") << fen;
        // This second text puts "1..." before the comment, and it must give the same comment and
        // result.
        const std::string old_form = game.pgn_tags() + "\n1... {" + words + "} 1-0\n\n";
        for (const std::string& text : {written, old_form}) {
            ChessGame read(text);
            // Both forms reach an entry whose comment is the words and whose result is 1-0, and
            // what they write reads back unchanged.
            EXPECT_EQ(read.goto_end(), "") << text;
            EXPECT_EQ(read.get_comment(), words) << text;
            EXPECT_EQ(read.get_result(), "1-0") << text;
            const std::string again = read.pgn();
            EXPECT_EQ(ChessGame(again).pgn(), again);
        }
    }
}

// A text that cannot be read leaves the record that was there.
TEST(GameRecord, FailedLoadKeepsTheRecord)
{
    // The text, and whether load_pgn (which does not set up the FEN) refuses it too.
    const std::pair<std::string, bool> cases[] = {
        {"[Event \"x\"]\n\n( e4 ) d4 *\n", true},
        {"[FEN \"8/8/8 w - - 0 1\"]\n\n1. e4 *\n", false},
        {"[Event \"x\"]\n\n1. e4 e5 99999999999. Nf3 *\n", true},
        {"[Event \"x\"]\n\n{" + std::string(max_game_bytes, 'c') + "} *\n", true},
    };
    for (const auto& [bad, load_fails] : cases) {
        ChessGame game("[Event \"kept\"]\n\n1. d4 d5 2. c4 {gambit} *\n");
        // Moving onto d4 first makes the checks cover the current entry and position, not only the
        // text.
        game.forward();
        const std::string pgn = game.pgn();
        const std::string fen = game.position().fen();
        EXPECT_THROW(game.set_pgn(bad), std::logic_error);
        if (load_fails) {
            EXPECT_THROW(game.load_pgn(bad), std::logic_error);
        }
        EXPECT_EQ(game.pgn(), pgn);
        EXPECT_EQ(game.position().fen(), fen);
        EXPECT_EQ(game.current(), 1u);
        // forward from entry 1 still answers the position after d5, so the record stays usable
        // after the failure.
        EXPECT_EQ(game.forward(), fen_after({"d2d4", "d7d5"}));
    }
}

TEST(GameRecord, FenTagStartsTheNumberingAndNewGameResetsIt)
{
    ChessGame game;
    const std::string fen = "4k3/8/8/8/8/8/4P3/4K3 b - - 3 12";
    game.set_tag("FEN", fen);
    EXPECT_EQ(game.position().fen(), fen);
    // Black is to move at move 12 in the FEN, so Kd7 is numbered 12 with colour 0, and e4 opens
    // move 13. new_game drops the FEN, so numbering restarts at 1 with White, colour 1.
    add(game, "e8d7");
    add(game, "e2e4");
    EXPECT_EQ(game.tree().entry(1).number(), 12);
    EXPECT_EQ(game.tree().entry(1).colour(), 0);
    EXPECT_EQ(game.tree().entry(2).number(), 13);
    EXPECT_NE(game.pgn().find("\n12... Kd7 13.e4 *"), std::string::npos);
    game.new_game();
    add(game, "e2e4");
    EXPECT_EQ(game.tree().entry(1).number(), 1);
    EXPECT_EQ(game.tree().entry(1).colour(), 1);
    EXPECT_EQ(game.position().fen(), fen_after({"e2e4"}));
}

TEST(GameRecord, Chess960CastlingIsWrittenReadAndReplayed)
{
    const std::string fen = "1r2k1r1/pppppppp/8/8/8/8/PPPPPPPP/1R2K1R1 w GBgb - 0 1";
    ChessGame game;
    game.set_tag("SetUp", "1");
    game.set_tag("FEN", fen);
    // Castling is entered as the king moving onto its own rook's square. The record writes O-O and
    // O-O-O, and replay leaves king g1 with rook f1 and king c8 with rook d8, as the placement
    // field shows.
    add(game, "e1g1");
    add(game, "e8b8");
    const std::string final_fen = game.position().fen();
    const std::string text = game.pgn();
    EXPECT_NE(text.find("\n1.O-O O-O-O *\n"), std::string::npos) << text;
    ChessGame read(text);
    EXPECT_EQ(read.position().fen(), fen_after({}, fen));
    EXPECT_EQ(read.goto_end(), final_fen);
    EXPECT_EQ(fen_field_of(final_fen, 0), "2kr2r1/pppppppp/8/8/8/8/PPPPPPPP/1R3RK1");
}

TEST(GameRecord, InvalidFenTagChangesNothing)
{
    ChessGame game;
    add(game, "e2e4");
    const std::string fen = game.position().fen();
    // The unreadable FEN throws, and the tag, the position and the moves all stay as they were.
    EXPECT_THROW(game.set_tag("FEN", "not a position"), std::logic_error);
    EXPECT_FALSE(game.get_tag("FEN").size());
    EXPECT_EQ(game.position().fen(), fen);
    EXPECT_EQ(game.pgn(), default_tags + "\n1.e4 *\n\n");
}

TEST(GameRecord, LoadLeavesTheStandardPositionAndSetPgnUsesTheFenTag)
{
    const std::string fen = "4k3/8/8/8/8/8/4P3/4K3 w - - 0 40";
    const std::string text = "[White \"A\"]\n[FEN \"" + fen + "\"]\n\n40. e4 Kd7 *\n";
    ChessGame game;
    // load_pgn reads tags and moves but leaves the record at the root of the standard start
    // position. set_pgn sets up the FEN tag, so replay starts from it.
    game.load_pgn(text);
    EXPECT_EQ(game.current(), 0u);
    EXPECT_EQ(game.position().fen(), start_fen);
    game.set_pgn(text);
    EXPECT_EQ(game.position().fen(), fen);
    // Black is missing from the tags and shows as "?".
    EXPECT_EQ(game.title(), "A ?");
    EXPECT_EQ(game.goto_end(), fen_after({"e2e4", "e8d7"}, fen));
    // goto_end answers "" when it is already at the end, and goto_start answers the starting FEN.
    EXPECT_EQ(game.goto_end(), "");
    EXPECT_EQ(game.goto_start(), fen);
}

TEST(GameRecord, BadFenTagInTheTextReachesTheCaller)
{
    ChessGame game;
    EXPECT_THROW(game.set_pgn("[FEN \"8/8/8 w - - 0 1\"]\n\n1. e4 *\n"), std::logic_error);
    // The constructor passes the same error on to its caller.
    EXPECT_THROW(ChessGame("[FEN \"rnbqkbnr w\"]\n\n*\n"), std::logic_error);
}

TEST(GameRecord, ForwardOverAnIllegalMoveKeepsEntryAndPositionInStep)
{
    ChessGame game("[Event \"x\"]\n\n1. e4 e5 2. Ke3 Nc6 *\n");
    game.forward();
    game.forward();
    const std::string fen = game.position().fen();
    // 2.Ke3 is illegal after 1.e4 e5, so forward throws and stays on e5 with its position. A
    // second try throws again, and back still works.
    EXPECT_THROW(game.forward(), std::logic_error);
    EXPECT_EQ(game.current(), 2u);
    EXPECT_EQ(game.position().fen(), fen);
    EXPECT_THROW(game.forward(), std::logic_error);
    EXPECT_EQ(game.back(), fen_after({"e2e4"}));
    EXPECT_EQ(game.current(), 1u);
}

TEST(GameRecord, UnreadableSanInForwardKeepsEntryAndPosition)
{
    ChessGame game("1. e4 Zz9 *\n");
    game.forward();
    // Zz9 is no SAN at all, and forward fails on it just as on an illegal move.
    EXPECT_THROW(game.forward(), std::logic_error);
    EXPECT_EQ(game.current(), 1u);
    EXPECT_EQ(game.position().fen(), fen_after({"e2e4"}));
}

// A game read keeps its moves in the program's own SAN, however the text wrote
// them, in variations too; a move that is not legal keeps its text, and so do
// the moves after it.
TEST(GameRecord, ReadMovesAreKeptInTheProgramsSan)
{
    // Long forms, pawn letters, lower-case promotion pieces, e.p. marks, "!" marks and unused
    // <reserved> text are rewritten or dropped. A check sign follows the moves that give check, so
    // Ngf3# loses its sign and axb8=Q gains one. NAGs stay, and a comment makes the next Black
    // move carry its number. Once 2.Ke3 is illegal, every later move keeps its text, even Nb8-c6
    // in its variation.
    const std::pair<std::string, std::string> cases[] = {
        {"1. e2-e4 e7-e5 2. g1-f3 b8-c6 3. Bf1-b5 a7-a6 4. Bb5xc6 d7xc6 5. e1-g1 *",
         "1.e4 e5 2.Nf3 Nc6 3.Bb5 a6 4.Bxc6 dxc6 5.O-O *"},
        {"1. Pe4 e5 2. Ngf3# (2. d2-d4 e5-d4 3. Qd1xd4 Nb8-c6 $1) Nc6 *",
         "1.e4 e5 2.Nf3 ( 2.d4 exd4 3.Qxd4 Nc6 $1) Nc6 *"},
        {"[FEN \"1r5k/P1P5/8/8/8/8/1p5K/2R5 w - - 0 1\"]\n\n1. a7b8Q Kh8-g7 2. c7-c8N b2xc1R *",
         "1.axb8=Q+ Kg7 2.c8=N bxc1=R *"},
        {"1. e4 e5 2. Ke3 Nc6 (2... Nb8-c6) *", "1.e4 e5 2.Ke3 Nc6 ( 2... Nb8-c6) *"},
        // as other programs write them
        {"[FEN \"1r5k/P1P5/8/8/8/8/1p5K/2R5 w - - 0 1\"]\n\n1. axb8Q Kg7 2. c8=n bxc1r *",
         "1.axb8=Q+ Kg7 2.c8=N bxc1=R *"},
        {"[FEN \"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1\"]\n\n1. exd6 e.p. Kd7 2. Kd2 Kxd6e.p. 3. Ke3!+ *",
         "1.exd6 Kd7 2.Kd2 Kxd6 3.Ke3 *"},
        {"1. e4 e5 2. Qh5!+ Ke7 3. Qxe5?!# *", "1.e4 e5 2.Qh5 Ke7 3.Qxe5# *"},
        {"1. e4 <reserved> e5 2. Nf3 {good} Nc6 3. Bb5 *", "1.e4 e5 2.Nf3 {good} 2...Nc6 3.Bb5 *"},
    };
    for (const auto& [text, written] : cases) {
        ChessGame game(text);
        const std::string pgn = game.pgn();
        // Searching back from before the final blank line finds the blank line that ends the tags,
        // which leaves only the movetext.
        EXPECT_EQ(pgn.substr(pgn.rfind("\n\n", pgn.size() - 3) + 2), written + "\n\n") << text;
        // Reading leaves the record at its start, so position() equals what goto_start answers.
        EXPECT_EQ(game.position().fen(), game.goto_start());
    }
}

// One rule for UTF-8: overlong forms, surrogates and values past U+10FFFF
// are none, read as "?" in tags and comments; and whatever text a game was
// given, it is written in UTF-8.
TEST(GameRecord, TextThatIsNoUtf8IsReadAndWrittenAsQuestionMarks)
{
    ChessGame game("[Event \"a\xC0\xAF" "b\"]\n[Site \"\xED\xA0\x80\"]\n\n1. e4 {\xF4\x90\x80\x80 \xF0\x9F\x98\x80} *");
    // Each byte of the bad forms becomes one "?": two in the Event tag, three in the Site tag and
    // four in the comment, while the valid character after them in the comment is kept.
    EXPECT_EQ(game.get_tag("Event"), "a??b");
    EXPECT_EQ(game.get_tag("Site"), "???");
    game.forward();
    EXPECT_EQ(game.get_comment(), "???? \xF0\x9F\x98\x80");
    // Text set later is checked when written: the lone byte after Caf gives one mark and the two
    // bytes after the blank give two.
    game.set_tag("White", "Caf\xE9 \xC1\xBF");
    game.set_comment("\xED\xBF\xBF");
    const std::string text = game.pgn();
    EXPECT_NE(text.find("[White \"Caf? ??\"]"), std::string::npos) << text;
    EXPECT_NE(text.find("1.e4 {???}"), std::string::npos) << text;
}

TEST(GameRecord, AddSanMoveRefusesIllegalText)
{
    ChessGame game;
    game.add_san_move("Nf3");
    // Ke2 cannot be played by Black, and coordinate text is not SAN. Both throw and leave the
    // record on Nf3, so d5 still follows it.
    EXPECT_THROW(game.add_san_move("Ke2"), std::logic_error);
    EXPECT_THROW(game.add_san_move("e4e5"), std::logic_error);
    EXPECT_EQ(game.current(), 1u);
    game.add_san_move("d5");
    EXPECT_EQ(game.pgn(), default_tags + "\n1.Nf3 d5 *\n\n");
}

TEST(GameRecord, RemoveLastMoveLeavesAUsableRecord)
{
    ChessGame game;
    add(game, "e2e4");
    add(game, "e7e5");
    add(game, "g1f3");
    game.back();
    game.back();
    // Though the current entry is e4, the call removes Nf3, the last move of the line, and leaves
    // the record on e5, id 2.
    game.remove_last_move();
    EXPECT_EQ(game.current(), 2u);
    EXPECT_EQ(game.position().fen(), fen_after({"e2e4", "e7e5"}));
    add(game, "b1c3");
    EXPECT_EQ(game.pgn(), default_tags + "\n1.e4 e5 2.Nc3 *\n\n");
    EXPECT_EQ(game.position().fen(), fen_after({"e2e4", "e7e5", "b1c3"}));
}

TEST(GameRecord, RemoveLastMoveOfAFinishedGameRemovesTheResultFirst)
{
    ChessGame game;
    add(game, "e2e4");
    std::string result = "1-0 {time}";
    game.set_result(result);
    // The first call removes only the end entry and leaves e4. The second removes e4, and a third
    // on an empty line changes nothing. The Result tag keeps 1-0, while the movetext ends with
    // "*".
    game.remove_last_move();
    EXPECT_EQ(game.current(), 1u);
    EXPECT_EQ(game.position().fen(), fen_after({"e2e4"}));
    game.remove_last_move();
    EXPECT_EQ(game.current(), 0u);
    EXPECT_EQ(game.position().fen(), start_fen);
    game.remove_last_move();
    EXPECT_EQ(game.current(), 0u);
    add(game, "d2d4");
    // the new first move has a fresh id but still opens the movetext without a blank
    EXPECT_EQ(game.pgn(), default_tags.substr(0, default_tags.size() - 13) + "[Result \"1-0\"]\n\n1.d4 *\n\n");
}

TEST(GameRecord, CommentsAndNextMoves)
{
    ChessGame game("1. e4 (1. d4 d5) (1. c4) e5 *\n");
    game.set_root_comment("start");
    std::vector<std::string> texts;
    for (const auto& move : game.next_moves())
        texts.push_back(move.san());
    // The main move comes first, then the variations in their written order.
    EXPECT_EQ(texts, (std::vector<std::string>{"e4", "d4", "c4"}));
    game.forward();
    game.set_comment("best}");
    // A closing brace would end the comment in PGN, so it is stored as a closing parenthesis.
    EXPECT_EQ(game.get_comment(), "best)");
    game.set_comment("best");
    game.append_comment(" by test");
    EXPECT_EQ(game.get_comment(), "best by test");
    const std::string pgn = game.pgn();
    // The root comment stands before the movetext. After e4's comment and variations, Black's move
    // is numbered again as 1...e5.
    EXPECT_NE(pgn.find("{start} \n1.e4 {best by test} ( 1.d4 d5) ( 1.c4) 1...e5 *"), std::string::npos) << pgn;
}

TEST(GameRecord, CommentCommandsAreRemovedFromEveryEntry)
{
    ChessGame game("{[%evp 0,1] opening} 1. e4 {[%eval 0.25] [%emt 0:00:02]} e5 {good [%eval 0.1]} *\n");
    game.remove_comment_commands();
    // The root keeps the blank that followed its command, e4's comment is left empty, and e5's
    // becomes just "good".
    EXPECT_EQ(game.tree().entry(0).comment(), " opening");
    EXPECT_EQ(game.tree().entry(1).comment(), "");
    EXPECT_EQ(game.tree().entry(2).comment(), "good");
}

TEST(GameRecord, TextOffsetsPickTheMoveUnderTheClick)
{
    ChessGame game("[Event \"x\"]\n\n1. e4 e5 2. Nf3 (2. Bc4 Nf6 3. d3 Bc5) Nc6 3. Bb5 1-0\n");
    const std::string pgn = game.pgn();
    const std::string fen = game.position().fen();
    // Offsets in the tags, or on the blank line before the movetext, select the root, entry 0.
    EXPECT_EQ(game.goto_text_offset(3), fen);
    EXPECT_EQ(game.goto_text_offset(pgn.find("\n\n") + 1), fen);
    EXPECT_EQ(game.current(), 0u);

    const auto d3 = pgn.find("d3");
    EXPECT_EQ(game.goto_text_offset(d3 + 1), fen_after({"e2e4", "e7e5", "f1c4", "g8f6", "d2d3"}));
    // An offset inside a move's SAN selects that move. current_move_range spans its text from its
    // first character to just past its last.
    EXPECT_EQ(game.current_move_range(), std::make_pair(uint64_t(d3), uint64_t(d3 + 2)));

    const auto bb5 = pgn.find("Bb5");
    EXPECT_EQ(game.goto_text_offset(bb5), fen_after({"e2e4", "e7e5", "g1f3", "b8c6", "f1b5"}));
    EXPECT_EQ(game.current_move_range(), std::make_pair(uint64_t(bb5), uint64_t(bb5 + 3)));

    // a move number or the blank between moves does nothing
    EXPECT_EQ(game.goto_text_offset(pgn.find("2.")), game.position().fen());
    EXPECT_EQ(game.goto_text_offset(bb5 - 1), game.position().fen());

    // the result selects the end entry behind the last move
    const auto result = pgn.find("1-0\n");
    // The end entry holds the same position as the last main move, so back from it answers that
    // position again.
    EXPECT_EQ(game.goto_text_offset(result + 1), fen_after({"e2e4", "e7e5", "g1f3", "b8c6", "f1b5"}));
    EXPECT_EQ(game.tree().entry(game.current()).result(), "1-0");
    EXPECT_EQ(game.back(), fen_after({"e2e4", "e7e5", "g1f3", "b8c6", "f1b5"}));
}

TEST(GameRecord, GotoEntryReplaysToAnyEntryOfTheTree)
{
    ChessGame game("1. e4 e5 2. Nf3 (2. Bc4 Nf6 (2... Qh4)) Nc6 (2... d6 3. d7) 1-0\n");
    const std::map<std::string, std::vector<std::string>> paths = {
        {"e4", {"e2e4"}}, {"e5", {"e2e4", "e7e5"}}, {"Nf3", {"e2e4", "e7e5", "g1f3"}},
        {"Bc4", {"e2e4", "e7e5", "f1c4"}}, {"Nf6", {"e2e4", "e7e5", "f1c4", "g8f6"}},
        {"Qh4", {"e2e4", "e7e5", "f1c4", "d8h4"}}, {"Nc6", {"e2e4", "e7e5", "g1f3", "b8c6"}},
        {"", {"e2e4", "e7e5", "g1f3", "b8c6"}}, {"d6", {"e2e4", "e7e5", "g1f3", "d7d6"}}};
    std::size_t visited = 0;
    // Ids that are not entries are skipped. Besides d7, one entry is expected for each key of
    // paths, and the empty SAN is the end entry.
    for (std::uint64_t id = 1; id < game.tree().next_id(); ++id) {
        if (!game.tree().contains(id))
            continue;  // ids of brackets are not entries
        ++visited;
        const std::string san = game.tree().entry(id).san();
        // 3.d7 cannot follow 2...d6, so goto_entry throws and leaves the record on d6, the last
        // entry it could reach.
        if (san == "d7") {  // not a legal move: the record stops before it
            EXPECT_THROW(game.goto_entry(id), std::logic_error);
            EXPECT_EQ(game.tree().entry(game.current()).san(), "d6");
            continue;
        }
        EXPECT_EQ(game.goto_entry(id), fen_after(paths.at(san))) << san;
        EXPECT_EQ(game.current(), id);
        // Only the main line's last move Nc6 and the end entry after it count as where the game
        // ended.
        EXPECT_EQ(game.game_ended_here(), san == "Nc6" || san.empty()) << san;
    }
    EXPECT_EQ(visited, paths.size() + 1);
    // next_id is never an entry yet, so going there throws.
    EXPECT_THROW(game.goto_entry(game.tree().next_id()), std::logic_error);
}

TEST(GameRecord, ReadWriteReadKeepsTheGame)
{
    // The text mixes escaped quotes and backslashes in tags, NAGs, nested variations, comment
    // commands and a comment long enough to be wrapped.
    const std::string text =
        "[Event \"Round trip\"]\n[White \"Deep \\\"Thought\\\"\"]\n[Black \"b\\\\c\"]\n[Annotator \"x\"]\n\n"
        "{opening [%evp 0,1]} 1. e4 $1 {[%eval 0.25] [%depth 20]} e5 (1... c5 2. Nf3 (2. c3 d5 (2... Nf6) 3. exd5) d6) "
        "2. Nf3 Nc6 {a long comment that goes on and on so that the line has to be wrapped somewhere in here} "
        "3. Bb5 a6 $2 4. Ba4 Nf6 5. O-O Be7 6. Re1 b5 7. Bb3 d6 8. c3 O-O 9. h3 Nb8 10. d4 Nbd7 1/2-1/2\n";
    ChessGame first(text);
    const std::string written = first.pgn();
    ChessGame second(written);
    EXPECT_EQ(second.pgn(), written);
    // The two records' dumps must match as well as their written text.
    EXPECT_EQ(second.dump(), first.dump());
    second.goto_end();
    EXPECT_EQ(second.position().fen(),
              "r1bq1rk1/2pnbppp/p2p1n2/1p2p3/3PP3/1BP2N1P/PP3PP1/RNBQR1K1 w - - 1 11");
}

// Compares every id, holes included. ASSERT stops the helper at the first difference in id count
// or presence, because later entries would then be compared with the wrong ones.
void expect_same_tree(ChessGame& a, ChessGame& b)
{
    ASSERT_EQ(a.tree().next_id(), b.tree().next_id());
    for (uint64_t id = 0; id < a.tree().next_id(); ++id) {
        ASSERT_EQ(a.tree().contains(id), b.tree().contains(id)) << id;
        if (!a.tree().contains(id))
            continue;
        const auto& x = a.tree().entry(id);
        const auto& y = b.tree().entry(id);
        EXPECT_EQ(x.type(), y.type()) << id;
        EXPECT_EQ(x.pid(), y.pid()) << id;
        EXPECT_EQ(x.number(), y.number()) << id;
        EXPECT_EQ(x.colour(), y.colour()) << id;
        EXPECT_EQ(x.san(), y.san()) << id;
        EXPECT_EQ(x.nag(), y.nag()) << id;
        EXPECT_EQ(x.result(), y.result()) << id;
        EXPECT_EQ(x.children(), y.children()) << id;
        EXPECT_EQ(x.comment(), y.comment()) << id;
    }
}

TEST(GameRecord, RandomGamesWithVariationsSurviveReadWriteRead)
{
    // The fixed seed makes every run replay the same 40 games.
    std::mt19937 random(2026);
    for (int round = 0; round < 40; ++round) {
        torvane_test::RandomGameShape shape;
        shape.max_plies = 60;
        shape.variations = 4;
        shape.annotations = true;
        ChessGame game = torvane_test::random_game(random, shape);
        // The game is read once from its own text first, so both compared trees come from a read
        // and can be matched id for id.
        ChessGame first(game.pgn());
        const std::string written = first.pgn();
        ChessGame read(written);
        expect_same_tree(first, read);
        ASSERT_EQ(read.pgn(), written);
        EXPECT_EQ(read.pgn_tags(), game.pgn_tags());
        game.goto_start();
        read.goto_start();
        // Each forward step of the generated game must give the same FEN in the read record, and
        // the read record must end at the same step.
        for (std::string fen = game.forward(); !fen.empty(); fen = game.forward())
            ASSERT_EQ(read.forward(), fen) << written;
        ASSERT_EQ(read.forward(), "");
    }
}

TEST(GameRecord, RandomGamesWithoutCommandsSurviveReadWriteReadByteForByte)
{
    std::mt19937 random(1960);
    for (int round = 0; round < 40; ++round) {
        torvane_test::RandomGameShape shape;
        shape.max_plies = 80;
        shape.variations = 5;
        ChessGame game = torvane_test::random_game(random, shape);
        game.goto_start();
        // A root comment with braces is set before writing. The text must read back to the same
        // bytes, and a second read must build the same tree.
        game.set_root_comment("a game of {random} moves");
        const std::string written = game.pgn();
        ChessGame read(written);
        ASSERT_EQ(read.pgn(), written);
        ChessGame again(read.pgn());
        expect_same_tree(read, again);
    }
}

}
