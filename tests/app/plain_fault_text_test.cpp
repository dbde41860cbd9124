/*
 * Checks how fault texts become sentences a player reads. plain_fault_text drops the leading
 * "Class::method()   " parts and any trailing fen line, then upper-cases the first letter and ends
 * with a full stop. unreadable_move_reason builds a sentence that names the move from its number,
 * colour, SAN and fault. Each test runs a table of cases and prints the fault text when one fails;
 * one test runs under a Turkish locale.
 */
#include "app/plain_fault_text.h"
#include "game/unplayable_move.h"
#include "tests/support/scoped_locale.h"

#include <gtest/gtest.h>

namespace {

// Faults as the program's own code words them, and what a player reads.
struct Worded {
    const char* fault;
    const char* plain;
};

TEST(PlainFaultText, LeavesOutTheCodeThatPassedTheFaultOn)
{
    // Traced: "ChessPosition::fen(string)   error castle field" loses its prefix and becomes
    // "Error castle field.". Two nested prefixes are both dropped, and so is the text from "\nfen"
    // on, along with the space before it. A fault with nothing after its prefix becomes the
    // general sentence.
    const Worded cases[] = {
        {"Interface::set_position_from_line()   not a FEN or EPD line: 8/8 w", "Not a FEN or EPD line: 8/8 w."},
        {"Interface::follow_record()   the game record stops at a move: SanMove operator=(string \"Ke3\"): no "
         "moving piece found(2) \nfen   4k3/8/8/8/8/8/8/4K3 w - - 0 2\n",
         "The game record stops at a move: SanMove operator=(string \"Ke3\"): no moving piece found(2)."},
        {"move e2e5 is not legal", "Move e2e5 is not legal."},
        {"ChessPosition::fen(string)   error castle field", "Error castle field."},
        {"Interface::set_position_from_line()   ChessPosition::fen(8/8 w - -)   error number of kings",
         "Error number of kings."},
        {"Interface::x()   ", "Something went wrong inside the program."},
    };
    for (const Worded& c : cases)
        EXPECT_EQ(plain_fault_text(c.fault), c.plain) << c.fault;
}

// Turkish case rules keep 'i' small: the English texts follow ASCII's.
TEST(PlainFaultText, UpperCasesTheFirstLetterAsEnglishDoesInEveryLocale)
{
    torvane_test::ScopedLocale turkish("tr_TR.UTF-8");
    // ASSERT stops the test if the locale cannot be set, so the test never passes without checking
    // Turkish case rules.
    ASSERT_TRUE(turkish.active()) << "tr_TR.UTF-8 is missing: scripts/setup generates it";
    EXPECT_EQ(plain_fault_text("illegal move e2e5"), "Illegal move e2e5.");
}

// The move as the record holds it, and the fault it gave for the move.
TEST(PlainFaultText, NamesTheMoveAGameCannotBeReadAt)
{
    // A white move is numbered "2.", a black one "2...". An ambiguous move, coordinates without a
    // piece letter, castling with zeros and a null move each get their own explanation; every
    // other fault reads "is not a legal move".
    const struct {
        std::int32_t number;
        bool white;
        const char* san;
        const char* fault;
        const char* plain;
    } cases[] = {
        {2, true, "Ke3",
         "SanMove operator=(string \"Ke3\"): no moving piece found(2) \nfen   "
         "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2\n",
         "2. Ke3 is not a legal move."},
        {2, false, "Nf6",
         "SanMove operator=(string): illegal move \"Nf6\"\nfen()=rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b "
         "KQkq - 1 2",
         "2... Nf6 is not a legal move."},
        {3, true, "Nd2", "SanMove operator=(): ambigue sanmove found: Nd2\nfen   r1bqkbnr/pppp1ppp/2n5/4p3/8/3P1N2/PPP1PPPP/RNBQKB1R w KQkq - 2 3\n",
         "3. Nd2 is ambiguous: more than one piece can make it."},
        {7, false, "e1=K", "SanMove operator=(): wrong promotion format", "7... e1=K is not a legal move."},
        {4, true, "Qh5", "ChessGame::forward   illegal move Qh5 in 8/8/8/8/8/8/8/K6k w - - 0 4",
         "4. Qh5 is not a legal move."},
        {1, true, "g1f3",
         "SanMove operator=(string \"g1f3\"): a piece's move written in coordinates, without its letter or a dash, "
         "is not read",
         "1. g1f3 is a piece's move written as two squares alone, which is not read: it needs the piece's letter or a "
         "dash between the squares."},
        {4, true, "0-0", "SanMove operator=(string \"0-0\"): castling written with zeros is not read",
         "4. 0-0 is castling written with zeros, which is not read: it is written with the letter O."},
        {5, false, "--", "SanMove operator=(string \"--\"): a null move is no move of a piece",
         "5... -- is a null move, which is not read in the main line."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(unreadable_move_reason(c.number, c.white, c.san, c.fault), c.plain) << c.fault;
    // A word ending in a single colon is no "Class::" prefix: it stays, and only the full stop is
    // added.
    EXPECT_EQ(plain_fault_text("PgnFile: unexpected token"), "PgnFile: unexpected token.");
}

}
