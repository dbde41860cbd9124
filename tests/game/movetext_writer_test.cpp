/*
 * Tests GameTree::movetext, which writes a tree of moves, comments, NAGs, variations and a result
 * as PGN movetext and records each entry's start and end offsets in that text, and wrap_movetext,
 * which breaks movetext into lines. The worked examples pin the exact text for variations, Black
 * starts, root comments and results; the wrap cases pin where breaks fall around the 80-column
 * limit, "[%" commands, "%" escape lines and a 255-character limit. The last tests build long
 * annotated games to show that movetext's wrapped text keeps its offsets right, that writing twice
 * gives the same result, and that very deep nesting is written.
 */
#include "game/game_tree.h"
#include "game/movetext_wrap.h"
#include "tests/game/tree_entries.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using torvane_test::add;

TEST(MovetextWriter, PlainGameWithOffsets)
{
    GameTree tree;
    // add takes the tree, a parent id (0 is the root) and a SAN, with an optional comment and NAG,
    // and returns the new entry's id.
    const auto e4 = add(tree, 0, "e4");
    const auto e5 = add(tree, e4, "e5");
    const auto nf3 = add(tree, e5, "Nf3");
    EXPECT_EQ(tree.movetext(), "1.e4 e5 2.Nf3 *");
    // Offsets index into "1.e4 e5 2.Nf3 *", the end one past the last character: e4 covers 2..4,
    // e5 5..7 and Nf3, after "2.", 10..13.
    EXPECT_EQ(tree.entry(e4).text_start(), 2);
    EXPECT_EQ(tree.entry(e4).text_end(), 4);
    EXPECT_EQ(tree.entry(e5).text_start(), 5);
    EXPECT_EQ(tree.entry(e5).text_end(), 7);
    EXPECT_EQ(tree.entry(nf3).text_start(), 10);
    EXPECT_EQ(tree.entry(nf3).text_end(), 13);
}

// The worked examples, built in the order a game is played.
struct ExampleCase {
    std::string name;
    std::string expected;
    // The first child added to an entry becomes its main line and any later child a variation.
    void (*build)(GameTree&);
};

void PrintTo(const ExampleCase& c, std::ostream* out)
{
    *out << c.name;
}

class WorkedExamples : public testing::TestWithParam<ExampleCase> {};

TEST_P(WorkedExamples, AreWrittenExactly)
{
    GameTree tree;
    GetParam().build(tree);
    EXPECT_EQ(tree.movetext(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Movetext, WorkedExamples,
    testing::Values(
        ExampleCase{"CommentedMove", "1.e4 {best} 1...e5 2.Nf3 *",
                    [](GameTree& t) { add(t, add(t, add(t, 0, "e4", "best"), "e5"), "Nf3"); }},
        ExampleCase{"BlackVariation", "1.e4 e5 ( 1... c5) 2.Nf3 *",
                    [](GameTree& t) {
                        const auto e4 = add(t, 0, "e4");
                        add(t, add(t, e4, "e5"), "Nf3");
                        // c5 is added to e4 after e5, so it is written as a variation after e5,
                        // and Black's number is repeated.
                        add(t, e4, "c5");
                    }},
        ExampleCase{"BlackVariationAfterComment", "1.e4 {best} 1...e5 ( 1...c5) 2.Nf3 *",
                    [](GameTree& t) {
                        const auto e4 = add(t, 0, "e4", "best");
                        add(t, add(t, e4, "e5"), "Nf3");
                        add(t, e4, "c5");
                    }},
        ExampleCase{"WhiteVariation", "1.e4 e5 2.Nf3 ( 2.Bc4) Nc6 *",
                    [](GameTree& t) {
                        const auto e5 = add(t, add(t, 0, "e4"), "e5");
                        add(t, add(t, e5, "Nf3"), "Nc6");
                        // Bc4, added last, becomes White's alternative to Nf3, after which Black's
                        // Nc6 carries no number.
                        add(t, e5, "Bc4");
                    }},
        ExampleCase{"FinishedGame", "1.f3 e5 2.g4 Qh4# $1 0-1",
                    [](GameTree& t) {
                        // The NAG follows the move, and the result, an entry of its own, comes
                        // last.
                        const auto qh4 = add(t, add(t, add(t, add(t, 0, "f3"), "e5"), "g4"), "Qh4#", "", "$1");
                        MoveSectionEntry end;
                        end.set_result("0-1");
                        t.add_child(qh4, end);
                    }},
        // Words with the result go before it, where a reader still reads them.
        ExampleCase{"ResultWithComment", "1.e4 {White mates} 1-0",
                    [](GameTree& t) {
                        MoveSectionEntry end;
                        // The comment held with the result is written before it.
                        end.set_result("1-0 {White mates}");
                        t.add_child(add(t, 0, "e4"), end);
                    }},
        // A result is written once, at the end, whatever entry holds it.
        ExampleCase{"ResultInAVariationIsNotWritten", "1.e4 e5 ( 1... c5) *",
                    [](GameTree& t) {
                        const auto e4 = add(t, 0, "e4");
                        add(t, e4, "e5");
                        MoveSectionEntry end;
                        end.set_result("0-1");
                        // The result sits under the variation c5, so the text ends with "*".
                        t.add_child(add(t, e4, "c5"), end);
                    }},
        ExampleCase{"VariationsBeforeTheResult", "1.e4 e5 ( 1... c5) 1/2-1/2",
                    [](GameTree& t) {
                        const auto e4 = add(t, 0, "e4");
                        MoveSectionEntry end;
                        end.set_result("1/2-1/2");
                        // The result entry is linked before c5, yet the c5 variation is written
                        // ahead of it.
                        t.add_child(add(t, e4, "e5"), end);
                        add(t, e4, "c5");
                    }},
        ExampleCase{"BlackStarts", "12... Nf6 13.e4 *",
                    [](GameTree& t) {
                        t.set_start_colour(colour_black);
                        // Black starts at move 12: its first move is written "12..." and White's
                        // reply "13.".
                        t.set_start_number(12);
                        add(t, add(t, 0, "Nf6"), "e4");
                    }},
        ExampleCase{"BlackStartsAfterRootComment", "{c} \n 12...Nf6 13.e4 *",
                    [](GameTree& t) {
                        t.set_start_colour(colour_black);
                        t.set_start_number(12);
                        t.entry(0).set_comment("c");
                        add(t, add(t, 0, "Nf6"), "e4");
                    }},
        ExampleCase{"RootComment", "{c} \n1.e4 e5 *",
                    [](GameTree& t) {
                        // A root comment is followed by " \n" before the first move.
                        t.entry(0).set_comment("c");
                        add(t, add(t, 0, "e4"), "e5");
                    }},
        ExampleCase{"NoMoves", " *", [](GameTree&) {}},
        // A game that ended before Black's first move has no move to number.
        ExampleCase{"BlackStartsNoMoves", " {refused} 1-0",
                    [](GameTree& t) {
                        t.set_start_colour(colour_black);
                        t.set_start_number(12);
                        MoveSectionEntry end;
                        end.set_result("1-0 {refused}");
                        // The result's comment is still written, though no move comes before it.
                        t.add_child(0, end);
                    }},
        // Alternatives to the first move are written, not lost.
        ExampleCase{"FirstMoveAlternative", "1.e4 ( 1.d4 d5) ( 1.c4) e5 *",
                    [](GameTree& t) {
                        add(t, add(t, 0, "e4"), "e5");
                        // Children of the root after the first become variations of the first
                        // move, each written in full.
                        add(t, add(t, 0, "d4"), "d5");
                        add(t, 0, "c4");
                    }},
        ExampleCase{"BlackFirstMoveAlternative", "12... Nf6 ( 12... d5) 13.e4 *",
                    [](GameTree& t) {
                        t.set_start_colour(colour_black);
                        t.set_start_number(12);
                        add(t, add(t, 0, "Nf6"), "e4");
                        add(t, 0, "d5");
                    }},
        ExampleCase{"NestedVariations", "1.e4 e5 ( 1... c5 2.Nf3 ( 2.c3 d5) d6) 2.Nf3 *",
                    [](GameTree& t) {
                        const auto e4 = add(t, 0, "e4");
                        add(t, add(t, e4, "e5"), "Nf3");
                        const auto c5 = add(t, e4, "c5");
                        add(t, add(t, c5, "Nf3"), "d6");
                        // c3, added after Nf3 under c5, becomes a variation nested inside the c5
                        // variation.
                        add(t, add(t, c5, "c3"), "d5");
                    }}));

TEST(MovetextWriter, BlackStartRecordsTheTextBase)
{
    GameTree tree;
    tree.set_start_colour(colour_black);
    tree.set_start_number(12);
    const auto nf6 = add(tree, 0, "Nf6");
    tree.movetext();
    // text_base is 5, the length of "12...", and Nf6 begins after the blank at 6.
    EXPECT_EQ(tree.text_base(), 5);
    EXPECT_EQ(tree.entry(nf6).text_start(), 6);
}

struct WrapCase {
    std::string name;
    std::string input;
    std::string expected;
};

void PrintTo(const WrapCase& c, std::ostream* out)
{
    *out << c.name;
}

class WrapCases : public testing::TestWithParam<WrapCase> {};

TEST_P(WrapCases, BreakAtTheRightPlace)
{
    EXPECT_EQ(wrap_movetext(GetParam().input), GetParam().expected);
}

// a39, a blank and b40 fill exactly 80 columns, so one more character forces a break at that
// blank.
const std::string a39 = std::string(39, 'a');
const std::string b40 = std::string(40, 'b');
// c79 and a blank put the blank at column 80; d80 and a blank put it at column 81.
const std::string c79 = std::string(79, 'c');
const std::string d80 = std::string(80, 'd');

// A break replaces the last blank that keeps a line within 80 columns, or the first blank after a
// longer word; blanks inside a "[%...]" command are no break points, while the blank before one
// is. A line may not begin with "%", and no line may pass 255 characters, so an overlong word or
// bracket run is cut at 255.
INSTANTIATE_TEST_SUITE_P(
    Lines, WrapCases,
    testing::Values(
        WrapCase{"Exactly80", a39 + " " + b40, a39 + " " + b40},
        WrapCase{"Of81", a39 + " " + b40 + "x", a39 + "\n" + b40 + "x"},
        WrapCase{"BlankAtColumn80", d80 + " e", d80 + "\ne"},
        WrapCase{"NoBlank", std::string(100, 'z'), std::string(100, 'z')},
        WrapCase{"FirstBlankAfter80", std::string(90, 'z') + " y " + d80,
                 std::string(90, 'z') + "\ny\n" + d80},
        WrapCase{"CommandsStayWhole", c79 + " {[%eval 0.25] [%depth 20]}",
                 c79 + "\n{[%eval 0.25] [%depth 20]}"},
        // The blank before a command becomes the line feed, which every
        // reader reads as a blank again.
        WrapCase{"BreakBeforeCommand", std::string(70, 'c') + " {x [%eval 0.25] [%depth 20]}",
                 std::string(70, 'c') + " {x\n[%eval 0.25] [%depth 20]}"},
        WrapCase{"LongCommandUnbroken", "a [%eval " + std::string(100, '1') + " 2]",
                 "a\n[%eval " + std::string(100, '1') + " 2]"},
        WrapCase{"BlankBeforeCommandAtColumn80", d80 + " [%eval 0.25] x", d80 + "\n[%eval 0.25] x"},
        WrapCase{"TwoBlanksBeforeCommand", std::string(78, 'd') + "  [%eval 0.25] x",
                 std::string(78, 'd') + " \n[%eval 0.25] x"},
        WrapCase{"NoBreakBeforeCommandWithoutBlank", c79 + "{[%eval 0.25]} x", c79 + "{[%eval 0.25]}\nx"},
        WrapCase{"CommentWords", std::string(75, 'c') + " {a long comment} x",
                 std::string(75, 'c') + " {a\nlong comment} x"},
        // A line that began with "%" would be skipped as an escape line.
        WrapCase{"NoBreakBeforePercent", std::string(75, 'c') + " {a %b %c} x",
                 std::string(75, 'c') + "\n{a %b %c} x"},
        WrapCase{"LineBreakBeforePercent", "{a\n%b\r\n%c} x", "{a %b\r %c} x"},
        // No line is empty: a blank beside a line break is no break point,
        // and a line break of the text after nothing but blanks is a blank.
        WrapCase{"RootCommentLongerThanALine", "{" + std::string(100, 'w') + "} \n1.e4 e5 *",
                 "{" + std::string(100, 'w') + "} \n1.e4\ne5 *"},
        WrapCase{"RootCommentBeforeAResult", "{" + std::string(76, 'w') + "} \n 1-0 {" + std::string(80, 'r') + "}",
                 "{" + std::string(76, 'w') + "} \n 1-0\n{" + std::string(80, 'r') + "}"},
        WrapCase{"EmptyLinesOfAComment", "{a\n\nb\r\n \r\nc}", "{a\n b\r\n   c}"},
        // No line over 255 characters: a word of a comment longer than that
        // is cut, a run of brackets beside one, a command at a blank inside
        // it, and a line of words that begin with "%" before a blank.
        WrapCase{"LongWordInAComment", "{" + std::string(300, 'w') + "}",
                 "{" + std::string(254, 'w') + "\n" + std::string(46, 'w') + "}"},
        WrapCase{"LongWordAfterALineEnd", "{a " + std::string(252, 'w') + "\n" + std::string(300, 'v') + "}",
                 "{a\n" + std::string(252, 'w') + "\n" + std::string(255, 'v') + "\n" + std::string(45, 'v') + "}"},
        WrapCase{"LongRunOfBrackets", std::string(300, ')'), std::string(255, ')') + "\n" + std::string(45, ')')},
        WrapCase{"PercentWords", "{" + std::string(253, 'w') + " %a %b}",
                 "{" + std::string(253, 'w') + "\n %a %b}"},
        WrapCase{"LongCommand", "{[%pv " + std::string(260, 'p') + " q]}",
                 "{[%pv\n" + std::string(255, 'p') + "\n" + std::string(5, 'p') + " q]}"},
        WrapCase{"ManyLines", std::string(2, 'x') + " " + d80 + " " + d80 + " y",
                 std::string(2, 'x') + "\n" + d80 + "\n" + d80 + "\ny"}));

// Drops blanks and line feeds so text changed by wrapping can still be compared with an entry's
// own PGN.
std::string without_blanks(std::string text)
{
    std::erase(text, ' ');
    std::erase(text, '\n');
    return text;
}

// A game long enough to wrap, with engine information in the comments.
GameTree annotated_game(int moves)
{
    GameTree tree;
    std::uint64_t last = 0;
    const char* sans[] = {"Nf3", "Nf6", "Ng1", "Ng8"};
    for (int i = 0; i < moves; ++i) {
        // Every third move carries commands only, the one after it "ok" and an "[%emt" command:
        // for i = 3 the comment is "[%eval 0.3] [%depth 20]", for i = 4 "ok [%emt 0:00:04]".
        const std::string comment = i % 3 == 0 ? "[%eval 0." + std::to_string(i) + "] [%depth 20]"
                                                : (i % 3 == 1 ? "ok [%emt 0:00:0" + std::to_string(i % 10) + "]" : "");
        // Every seventh move gets "$1"; last follows the main line, so the next move hangs under
        // it.
        last = add(tree, last, sans[i % 4], comment, i % 7 == 0 ? "$1" : "");
        // An "a3" sibling under the same parent, added after the main move, becomes a variation.
        if (i % 11 == 5)
            add(tree, tree.entry(last).pid(), "a3");
    }
    return tree;
}

TEST(MovetextWriter, OffsetsStayRightAfterBreaksBeforeCommands)
{
    GameTree tree = annotated_game(120);
    const std::string text = tree.movetext();
    // Makes sure the text holds a break before a command, the case whose offsets are under test.
    ASSERT_NE(text.find("\n[%"), std::string::npos) << text;
    for (std::uint64_t id = 1; id < tree.next_id(); ++id) {
        const MoveSectionEntry& e = tree.entry(id);
        const auto start = static_cast<std::size_t>(e.text_start());
        const auto end = static_cast<std::size_t>(e.text_end());
        ASSERT_LE(end, text.size());
        // The SAN must sit at text_start, a commented entry's span must end at its closing brace,
        // and the span must match the entry's own PGN once blanks and line feeds are removed.
        EXPECT_EQ(text.substr(start, e.san().size()), e.san()) << "entry " << id;
        if (!e.comment().empty()) {
            EXPECT_EQ(text[end - 1], '}') << "entry " << id;
        }
        EXPECT_EQ(without_blanks(text.substr(start, end - start)), without_blanks(e.pgn())) << "entry " << id;
    }
}

TEST(MovetextWriter, LinesStayWithinEightyColumnsWhereBreaksAllow)
{
    // With these short moves and comments the test expects every line, including the last one
    // without a line feed, to fit in 80 columns.
    GameTree tree = annotated_game(300);
    const std::string text = tree.movetext();
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string::npos)
            end = text.size();
        EXPECT_LE(end - begin, 80u) << text.substr(begin, end - begin);
        begin = end + 1;
    }
}

TEST(MovetextWriter, WritingTwiceGivesTheSameTextAndOffsets)
{
    GameTree tree = annotated_game(60);
    const std::string first = tree.movetext();
    // Offsets of every id, root included, are kept from the first write.
    std::vector<std::pair<std::int64_t, std::int64_t>> offsets;
    for (std::uint64_t id = 0; id < tree.next_id(); ++id)
        offsets.emplace_back(tree.entry(id).text_start(), tree.entry(id).text_end());
    EXPECT_EQ(tree.movetext(), first);
    for (std::uint64_t id = 0; id < tree.next_id(); ++id)
        EXPECT_EQ(std::make_pair(tree.entry(id).text_start(), tree.entry(id).text_end()), offsets[id]);
}

TEST(MovetextWriter, DeeplyNestedVariationsAreWritten)
{
    GameTree tree;
    std::uint64_t line = add(tree, 0, "e4");
    // Each Nf3 is added first and stays the main line; its Nc3 sibling becomes a variation that
    // the next round continues, so the variations nest 100000 deep.
    for (int depth = 0; depth < 100000; ++depth) {
        add(tree, line, "Nf3");
        line = add(tree, line, "Nc3");
    }
    const std::string text = tree.movetext();
    // One "(" and one ")" must be written for each variation.
    EXPECT_EQ(std::count(text.begin(), text.end(), '('), 100000);
    EXPECT_EQ(std::count(text.begin(), text.end(), ')'), 100000);
}

}
