/*
 * Checks how single lines printed by an engine under the xboard protocol are read: whether a line
 * announces a move and which one, what kind of line it is, and whether an error line names a given
 * sent text. A parameterised suite passes each sample line to both xboard_announced_move and
 * classify_xboard_line, so one table fixes the announced move and the line kind together. A second
 * test checks a table of error lines against candidate sent texts through xboard_error_names, then
 * checks xboard_refuses_position on three tellusererror and telluser lines.
 */
#include "engines/xboard_output.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace {

// One table row. move is nullopt where no move may be read and an empty string where the keyword
// "move" stands alone; kind is what classify_xboard_line must answer for the same line.
struct AnnouncedCase {
    std::string line;
    std::optional<std::string> move;
    XboardLineKind kind;
};

// Prints only the line, so a failing parameter is reported by the text that was read.
std::ostream& operator<<(std::ostream& out, const AnnouncedCase& param) { return out << param.line; }

class AnnouncedMove : public testing::TestWithParam<AnnouncedCase> {};

TEST_P(AnnouncedMove, IsReadOnlyFromMoveLines)
{
    // Every row that yields a move has kind move. "My move is : g1f3" and a thinking line that
    // holds "1. ... Rxa1+" yield none.
    EXPECT_EQ(xboard_announced_move(GetParam().line), GetParam().move);
    // A number with one dot, then "...", then one word is a move, and blanks and tabs around the
    // parts are allowed. Dropping or doubling the dot, shortening the dots to two, or leaving out
    // the word makes a thinking line, and a line not opening with a digit is other. For error
    // lines the named text decides: e7e5, Nf3 or a bare "Illegal move" give refused_move, while
    // "sd 15", "edit", "hard" or "#" give refused_command, whatever the parenthesised reason says.
    EXPECT_EQ(classify_xboard_line(GetParam().line), GetParam().kind);
}

// Lines as Debian's engines print them: gnuchess announces "1. ... g1f3"
// then "My move is : g1f3" for either colour; hoichess puts "1. ... Rxa1+"
// inside thinking lines; sjeng draws its board on lines starting with a rank;
// phalanx refuses the commands it lacks as moves ("Illegal move: sd 15"),
// gnuchess the lines of edit mode ("tellusererror command 'edit' not
// implemented", "Invalid move: #").
INSTANTIATE_TEST_SUITE_P(
    Lines, AnnouncedMove,
    testing::Values(AnnouncedCase{"move e2e4", "e2e4", XboardLineKind::move},
                    AnnouncedCase{"move", "", XboardLineKind::move},
                    AnnouncedCase{"1. ... g1f3", "g1f3", XboardLineKind::move},
                    AnnouncedCase{"23. ... a8a1", "a8a1", XboardLineKind::move},
                    AnnouncedCase{"  7.   ...\te1g1  ", "e1g1", XboardLineKind::move},
                    AnnouncedCase{"31. ... a7a8q", "a7a8q", XboardLineKind::move},
                    AnnouncedCase{"12. ... O-O-O", "O-O-O", XboardLineKind::move},
                    AnnouncedCase{"My move is : g1f3", std::nullopt, XboardLineKind::other},
                    AnnouncedCase{"1. e2e4", std::nullopt, XboardLineKind::thinking},
                    AnnouncedCase{"1. ...", std::nullopt, XboardLineKind::thinking},
                    AnnouncedCase{"1 ... e2e4", std::nullopt, XboardLineKind::thinking},
                    AnnouncedCase{"1.. ... e2e4", std::nullopt, XboardLineKind::thinking},
                    AnnouncedCase{"a. ... e2e4", std::nullopt, XboardLineKind::other},
                    AnnouncedCase{". ... e2e4", std::nullopt, XboardLineKind::other},
                    AnnouncedCase{"1. .. e2e4", std::nullopt, XboardLineKind::thinking},
                    AnnouncedCase{"2 633 0 52 (+) 1. ... Rxa1+ 2. Kf2 Rhxh1", std::nullopt,
                                  XboardLineKind::thinking},
                    AnnouncedCase{"8 | *R | *N | *B | *Q | *K | *B | *N | *R |", std::nullopt,
                                  XboardLineKind::thinking},
                    AnnouncedCase{"Processor time ......... 0:00:00.35", std::nullopt, XboardLineKind::other},
                    AnnouncedCase{"Invalid move: e7e5", std::nullopt, XboardLineKind::refused_move},
                    AnnouncedCase{"Invalid move: #", std::nullopt, XboardLineKind::refused_command},
                    AnnouncedCase{"Invalid FEN", std::nullopt, XboardLineKind::other},
                    AnnouncedCase{"Illegal move: e7e5", std::nullopt, XboardLineKind::refused_move},
                    AnnouncedCase{"Illegal move (no matching move): Nf3", std::nullopt, XboardLineKind::refused_move},
                    AnnouncedCase{"Illegal move", std::nullopt, XboardLineKind::refused_move},
                    AnnouncedCase{"Illegal move: sd 15", std::nullopt, XboardLineKind::refused_command},
                    AnnouncedCase{"Illegal move (unknown command): hard", std::nullopt,
                                  XboardLineKind::refused_command},
                    AnnouncedCase{"Error (command not implemented): edit", std::nullopt,
                                  XboardLineKind::refused_command},
                    AnnouncedCase{"Illegal move (at 12:30): edit", std::nullopt, XboardLineKind::refused_command},
                    AnnouncedCase{"Illegal move (bad: position): e7e5", std::nullopt, XboardLineKind::refused_move},
                    AnnouncedCase{"Illegal move (bad: time control): e7e5", std::nullopt, XboardLineKind::refused_move},
                    AnnouncedCase{"Illegal move (sorry :-(): edit", std::nullopt, XboardLineKind::refused_command},
                    AnnouncedCase{"Illegal move (sorry :-(): e7e5", std::nullopt, XboardLineKind::refused_move},
                    AnnouncedCase{"tellusererror command 'edit' not implemented", std::nullopt,
                                  XboardLineKind::refused_command},
                    AnnouncedCase{"resign", std::nullopt, XboardLineKind::resignation},
                    AnnouncedCase{"resigns", std::nullopt, XboardLineKind::resignation},
                    AnnouncedCase{"feature done=1", std::nullopt, XboardLineKind::feature},
                    AnnouncedCase{"moves 1. ... e2e4", std::nullopt, XboardLineKind::other},
                    AnnouncedCase{"", std::nullopt, XboardLineKind::other}));

// What an error line names as refused: the line sent that it ends with,
// after a colon, whatever the reason before that colon holds; else in quotes.
TEST(RefusedText, IsReadAfterTheColonOrInQuotes)
{
    // Its spaces check that a named setboard command keeps every word up to the end of the line.
    const std::string fen = "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1";
    // named is what xboard_error_names must answer for the line paired with exactly that sent
    // text.
    const struct {
        std::string line;
        std::string sent;
        bool named;
    } rows[] = {
        {"Illegal move (no matching move): Nf3 ", "Nf3", true},
        {"Error (bad: position): setboard " + fen, "setboard " + fen, true},
        {"Error (reason 1:2): edit", "edit", true},
        {"Illegal move (at 12:30): edit", "edit", true},
        {"Error (a (nested: one) reason): e2e4", "e2e4", true},
        {"Error (unknown command): level 40 5:00 0", "level 40 5:00 0", true},
        {"Error (no colon after it) edit", "edit", false},
        {"Invalid move: #", "#", true},
        {"Illegal move: sd 15", "sd 15", true},
        {"tellusererror command 'edit' not implemented", "edit", true},
        {"tellusererror no \"setboard\" here", "setboard", true},
        {"Illegal move", "move", false},
        {"Illegal move:   ", "", false},
        {"tellusererror an 'open quote", "open quote", false},
        // A reason that leaves its parenthesis open.
        {"Error (sorry :-(): setboard " + fen, "setboard " + fen, true},
        {"Illegal move (sorry :-(): edit", "edit", true},
        {"Error (sorry :-(): e5f6", "e5f6", true},
        {"Error (sorry :-(): e5f6", "f6", false},
        {"Error (bad: time control): e5f6", "time control): e5f6", false},
        {"Illegal move: e2e4 at once", "e2e4", false},
    };
    // The sent text must be the whole text after the colon. "Error (sorry :-(): e5f6" names e5f6
    // but not its tail f6, and "Illegal move: e2e4 at once" does not name e2e4. A colon inside the
    // reason, as in "(at 12:30)" or "(bad: time control)", does not start the named text. A
    // trailing blank after Nf3 still matches, while an empty tail, a missing colon or an unclosed
    // quote names nothing.
    for (const auto& row : rows)
        EXPECT_EQ(xboard_error_names(row.line, row.sent), row.named) << row.line << " / " << row.sent;
    // A tellusererror line saying illegal position counts in either case and with a reason after
    // it; the same words after a plain telluser do not.
    EXPECT_TRUE(xboard_refuses_position("tellusererror Illegal position"));
    EXPECT_TRUE(xboard_refuses_position("tellusererror illegal position: two kings"));
    EXPECT_FALSE(xboard_refuses_position("telluser Illegal position"));
}

}
