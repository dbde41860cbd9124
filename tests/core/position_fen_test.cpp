/*
 * Drives ChessPosition's FEN reader and writer through its refusals, each with its exact message,
 * and checks that a refused text leaves the position untouched. Accepted texts are written back in
 * one form, which is also kept as the start text and reads back to the same text and hash key.
 * Castling letters are mapped to per-rook flags, Chess960 starts are recognised, and unusable en
 * passant squares are dropped. The EPD, move list and debug print are also checked.
 */
#include "core/chess960.h"
#include "core/chess960_start.h"
#include "core/chess_position.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <string>

#include "tests/core/logic_error_text.h"
#include "tests/support/start_position.h"

namespace {

using torvane_test::start_fen;

// A fresh position per call, so no earlier text affects the result; an empty string means the text
// was accepted, as the last two cases show.
std::string read_error(const std::string& text)
{
    ChessPosition position;
    return logic_error_text([&] { position.fen(text); });
}

TEST(PositionFenTest, RefusalsCarryTheirMessages)
{
    // An empty text fails on the king count before any field is checked.
    EXPECT_EQ(read_error(""), "ChessPosition::fen()   error number of kings");
    EXPECT_EQ(read_error("KK6/8/8/8/8/8/8/k7"), "ChessPosition::fen(KK6/8/8/8/8/8/8/k7)   error number of kings");
    EXPECT_EQ(read_error("8/8/8/8/8/8/8/K7 w - -"), "ChessPosition::fen(8/8/8/8/8/8/8/K7 w - -)   error number of kings");
    // The castling and en passant fields are required, but the two clocks are not: the last case
    // has none and is accepted.
    EXPECT_EQ(read_error("4k3/8/8/8/8/8/8/4K3 w"), "ChessPosition::fen(string)   error castle field");
    EXPECT_EQ(read_error("4k3/8/8/8/8/8/8/4K3 w -"), "ChessPosition::fen(string)   error EP field");
    // A pawn on the first rank is refused even though the placement itself parses.
    EXPECT_EQ(read_error("4k3/8/8/8/8/8/8/4K2P w - -"), "BoardPosition::fen   error: white pawn on wrong square");
    // A trailing slash makes nine ranks and fails as syntax; the quoted text is the whole input.
    EXPECT_EQ(read_error("4k3/8/8/8/8/8/8/4K3/ w - -"), "BoardPosition::fen(4k3/8/8/8/8/8/8/4K3/ w - -)    syntax error");
    // A short placement is no longer shifted (the king used to land on a2).
    EXPECT_EQ(read_error("k7/8/8/8/8/8/K7 w - - 0 1"), "BoardPosition::fen(k7/8/8/8/8/8/K7 w - - 0 1)    syntax error");
    // Sixteen queens once read as bare kings, sixteen pawns as a knight ending.
    EXPECT_EQ(read_error("QQQQQQQQ/QQQQQQQQ/8/8/8/8/8/K6k w - - 0 1"), "BoardPosition::fen   error: more than 16 white pieces");
    // Pawn and piece counts are checked per side, so sixteen black pawns fail on the pawn limit.
    EXPECT_EQ(read_error("k7/pppppppp/pppppppp/8/8/8/8/KN6 w - - 0 1"), "BoardPosition::fen   error: more than 8 black pawns");
    // The side-to-move letter is case-sensitive: "W" is refused like "x".
    EXPECT_EQ(read_error("8/8/4k3/8/8/4K3/8/8 W - -"),
              "ChessPosition::fen(string)   the side to move is \"W\", which is neither w (White) nor b (Black)");
    EXPECT_EQ(read_error("8/8/4k3/8/8/4K3/8/8 x - - 0 1"),
              "ChessPosition::fen(string)   the side to move is \"x\", which is neither w (White) nor b (Black)");
    // No game reaches a position whose side not to move stands in check.
    EXPECT_EQ(read_error("4k3/8/8/8/8/8/4R3/4K3 w - -"),
              "ChessPosition::fen(string)   Black stands in check with White to move, which no game can reach");
    EXPECT_EQ(read_error("4k3/8/8/8/8/8/3p4/4K3 b - -"),
              "ChessPosition::fen(string)   White stands in check with Black to move, which no game can reach");
    EXPECT_EQ(read_error("8/8/8/4k3/4K3/8/8/8 w - -"),
              "ChessPosition::fen(string)   the two kings stand side by side, which no game can reach");
    // The same board is accepted when the checked side is the one to move.
    EXPECT_EQ(read_error("4k3/8/8/8/8/8/4R3/4K3 b - -"), "");
    EXPECT_EQ(read_error("4k3/8/8/8/8/8/8/4K3 w - -"), "");
}

// After one move the position has two ply records; a refused set_fen must leave those, the written
// text, the key, the move list and the start text exactly as they were.
TEST(PositionFenTest, BadTextLeavesThePositionAsItWasAndReports)
{
    ChessPosition position;
    position.set_start_position();
    position.make_move(position.convert_to_move("e2e4"));
    const std::string before = position.fen();
    const std::uint64_t key = position.hash_key();
    try {
        position.set_fen("4k3/8/8/8/8/8/8/4K3 w");
        FAIL() << "a text without castling field was accepted";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "ChessPosition::fen(string)   error castle field");
    }
    EXPECT_EQ(position.fen(), before);
    EXPECT_EQ(position.hash_key(), key);
    EXPECT_EQ(position.ply_records().size(), 2u);
    EXPECT_EQ(position.moves_text(), "e2e4");
    EXPECT_EQ(position.start_fen(), start_fen);
}

struct RoundTrip {
    const char* text;
    const char* written;
};

// The start text is the written one: rights, squares and clocks the reader
// dropped or mended are not what an engine told the start is to play.
TEST(PositionFenTest, WrittenTextAndStoredStartText)
{
    // Blank runs and unreadable clocks are tolerated: clocks that don't parse fall back to 0 and
    // 1, "12abc" reads as 12, and a move number of 70000 is written as 4464, which is 70000 minus
    // 65536. Castling letters the board can't back are dropped; the rest are written as KQkq when
    // the rooks stand in the corners, and as rook files otherwise.
    const RoundTrip cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w HAha -", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"},
        {"  4k3/8/8/8/8/8/8/4K3   b  -  -  x  y extra", "4k3/8/8/8/8/8/8/4K3 b - - 0 1"},
        {"4k3/8/8/8/8/8/8/4K3 w - - 12abc 40", "4k3/8/8/8/8/8/8/4K3 w - - 12 40"},
        {"4k3/8/8/8/8/8/8/4K3 w - - 3 70000", "4k3/8/8/8/8/8/8/4K3 w - - 3 4464"},
        {"4k3/8/8/8/8/8/8/4K3 w - - 99999999999 1", "4k3/8/8/8/8/8/8/4K3 w - - 0 1"},
        {"1r2k1r1/8/8/8/8/8/8/1R2K1R1 w BGbg - 5 9", "1r2k1r1/8/8/8/8/8/8/1R2K1R1 w GBgb - 5 9"},
        {"1r2k1r1/8/8/8/8/8/8/1R2K1R1 w KQkq - 0 1", "1r2k1r1/8/8/8/8/8/8/1R2K1R1 w GBgb - 0 1"},
        {"r3k1r1/8/8/8/8/8/8/R3K2R w Kg - 0 1", "r3k1r1/8/8/8/8/8/8/R3K2R w Hg - 0 1"},
        {"4k3/8/8/8/8/8/8/RR2K3 w K - 0 1", "4k3/8/8/8/8/8/8/RR2K3 w - - 0 1"},
        {"4k3/8/8/8/8/8/8/3RK3 w K - 0 1", "4k3/8/8/8/8/8/8/3RK3 w D - 0 1"},
        {"4k3/8/8/8/8/8/8/4K3 w KQ - 0 1", "4k3/8/8/8/8/8/8/4K3 w - - 0 1"},
        {"4k3/8/8/8/8/8/4K3/7R w K - 0 1", "4k3/8/8/8/8/8/4K3/7R w - - 0 1"},
        {"r3k2r/8/8/8/8/8/8/R3K2R w XYZ z9 0 1", "r3k2r/8/8/8/8/8/8/R3K2R w - - 0 1"},
        // The king off the e-file castles as only Chess960 does: the rooks' files.
        {"rkbnnbqr/pppppppp/8/8/8/8/PPPPPPPP/RKBNNBQR w KQkq - 0 1",
         "rkbnnbqr/pppppppp/8/8/8/8/PPPPPPPP/RKBNNBQR w HAha - 0 1"},
        {"r2k3r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "r2k3r/8/8/8/8/8/8/R3K2R w HAha - 0 1"},
    };
    // Each written text must be a fixed point: reading it again gives the same text and the same
    // hash key.
    for (const RoundTrip& c : cases) {
        ChessPosition position;
        position.set_fen(c.text);
        EXPECT_EQ(position.fen(), c.written) << c.text;
        EXPECT_EQ(position.start_fen(), c.written) << c.text;
        ChessPosition again;
        again.set_fen(position.fen());
        EXPECT_EQ(again.fen(), position.fen()) << c.text;
        EXPECT_EQ(again.hash_key(), position.hash_key()) << c.text;
    }
}

// The low byte holds White's rights and the high byte Black's, one bit per rook file from a to h.
// For example, "Kq" sets h1 (bit 7, 0x80) and a8 (bit 8, 0x0100), giving 0x0180.
TEST(PositionFenTest, CastlingLettersAndTheirFlags)
{
    struct Case {
        const char* text;
        std::uint16_t flags;
    };
    const Case cases[] = {
        {start_fen.c_str(), 0x8181},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w HAha - 0 1", 0x8181},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w - - 0 1", 0},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w Kq - 0 1", 0x0180},
        {"4k3/8/8/8/8/8/8/RR2K3 w K - 0 1", 0},
        {"4k3/8/8/8/8/8/8/3RK3 w K - 0 1", 0x0008},
        // Letters the board cannot back give no rights.
        {"4k3/8/8/8/8/8/8/4K3 w KQkqAHah - 0 1", 0},
        {"r3k2r/8/8/8/8/8/8/R3K2R w CDcd - 0 1", 0},
        {"r3k2r/8/8/8/8/8/4K3/R6R w KQkq - 0 1", 0x8100},
        {"r6r/4k3/8/8/8/8/8/R3K2R w KQkq - 0 1", 0x0081},
        {"r3k2r/8/8/8/8/8/8/R3K2R w xyz- - 0 1", 0},
    };
    for (const Case& c : cases) {
        ChessPosition position;
        position.set_fen(c.text);
        EXPECT_EQ(position.castling_flags(), c.flags) << c.text;
    }
}

// With the Chess960 flag on, even the standard start is written with file letters, and the start
// text follows the written form.
TEST(PositionFenTest, Chess960FlagWritesFileLetters)
{
    ChessPosition position;
    position.set_chess960(true);
    position.set_start_position();
    EXPECT_EQ(position.fen(), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w HAha - 0 1");
    EXPECT_EQ(position.start_fen(), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w HAha - 0 1");
    EXPECT_EQ(position.hash_key(), 0x463B96181691FC9CULL);
    position.set_chess960(false);
    // With the flag off, "Bb" with the kings on b1 and b8 backs no rook, so no rights are set.
    position.set_fen("rk2r3/8/8/8/8/8/8/RK2R3 w Bb - 0 1");
    EXPECT_EQ(position.castling_flags(), 0);
    // Black's "k" names the g8 rook, the only one on the king's side, so it is written as that
    // file.
    position.set_fen("4k1r1/8/8/8/8/8/8/4K3 w k - 0 1");
    EXPECT_EQ(position.fen(), "4k1r1/8/8/8/8/8/8/4K3 w g - 0 1");
    position.set_fen("1r4kr/8/8/8/8/8/8/1R4KR w HBhb - 0 1");
    // Each side's king's-side rook first, as "KQkq" orders them.
    EXPECT_EQ(position.fen(), "1r4kr/8/8/8/8/8/8/1R4KR w HBhb - 0 1");
    position.set_fen("5rkr/8/8/8/8/8/8/5RKR w FHfh - 0 1");
    EXPECT_EQ(position.fen(), "5rkr/8/8/8/8/8/8/5RKR w HFhf - 0 1");
}

// A game is Chess960 when its start holds a castling right that standard
// chess cannot write; the moves played since leave it so.
TEST(PositionFenTest, Chess960StartsAreThoseWhoseCastlingStandardChessCannotWrite)
{
    // Playing castling moves afterwards (g1h1, g8h8) leaves a Chess960 start recognised as one; a
    // king on d1 without rights is not Chess960.
    const struct {
        std::string fen;
        std::string moves;
        bool chess960;
    } cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "e2e4 e7e5", false},
        {"r3k2r/8/8/8/8/8/8/R3K2R w HAha - 0 1", "", false},
        {"4k3/8/8/8/8/8/8/4K2R w K - 0 1", "", false},
        {"bqnb1rkr/pp3ppp/3ppn2/2p5/5P2/P2P4/NPP1P1PP/BQ1BNRKR w HFhf - 0 1", "", true},
        {"bqnb1rkr/pp3ppp/3ppn2/2p5/5P2/P2P4/NPP1P1PP/BQ1BNRKR w HFhf - 0 1", "g1h1 g8h8", true},
        {"4rkr1/4p1p1/8/8/8/8/8/1RB3KR w HB - 0 1", "", true},
        {"4k3/8/8/8/8/8/8/R3K1R1 w G - 0 1", "", true},
        {"rnbkqbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBKQBNR w KQkq - 0 1", "", true},
        {"rnbk1bnr/pppppppp/8/8/8/8/PPPPPPPP/RNBK1BNR w - - 0 1", "", false},
    };
    for (const auto& c : cases) {
        ChessPosition position;
        position.set_fen(c.fen);
        std::istringstream moves(c.moves);
        for (std::string move; moves >> move;) {
            position.make_move(position.convert_to_move(move));
        }
        EXPECT_EQ(chess960_start(position), c.chess960) << c.fen << " " << c.moves;
    }
    // Of the 960 starts, those with the king between the rooks in their
    // corners castle as in standard chess.
    int standard_castling = 0;
    // All 960 numbered starts are checked. Corner rooks with the king on e leave b, c, d, f and g
    // for the other pieces: 3 light by 2 dark squares for the bishops, then 3 squares for the
    // queen, giving 6 × 3 = 18 starts.
    for (std::uint32_t number = 0; number < 960; ++number) {
        ChessPosition position;
        position.set_chess960_position(number);
        const std::string rank = chess960_back_rank(number);
        const bool corners = rank[0] == 'R' && rank[4] == 'K' && rank[7] == 'R';
        standard_castling += corners ? 1 : 0;
        EXPECT_EQ(chess960_start(position), !corners) << rank;
    }
    EXPECT_EQ(standard_castling, 18);
}

// A square is kept only on the rank for the side to move, with an enemy pawn in front of it, both
// it and the square behind empty, and a pawn of the side to move beside that enemy pawn. With
// White to move, d4 is written as d6.
TEST(PositionFenTest, ImpossibleEnPassantSquaresAreDropped)
{
    struct Case {
        const char* text;
        const char* square;
    };
    const Case cases[] = {
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "d6"},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d4 0 1", "d6"},
        {"4k3/8/8/8/3Pp3/8/8/4K3 b - d3 0 1", "d3"},
        // Wrong rank for the side to move.
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d3 0 1", "no_square"},
        {"4k3/8/8/8/3Pp3/8/8/4K3 w - d3 0 1", "no_square"},
        // No enemy pawn in front of the square.
        {"4k3/8/8/4P3/8/8/8/4K3 w - d6 0 1", "no_square"},
        // The square or the one the pawn came from is occupied.
        {"4k3/8/3n4/3pP3/8/8/8/4K3 w - d6 0 1", "no_square"},
        {"4k3/3n4/8/3pP3/8/8/8/4K3 w - d6 0 1", "no_square"},
        // No pawn of the side to move beside the pushed pawn.
        {"4k3/8/8/3p4/8/8/8/4K3 w - d6 0 1", "no_square"},
        {"4k3/8/8/p6P/8/8/8/4K3 w - a6 0 1", "no_square"},
        {"4k3/8/8/Pp6/8/8/8/4K3 w - b6 0 1", "b6"},
        {"4k3/8/8/6Pp/8/8/8/4K3 w - h6 0 1", "h6"},
    };
    for (const Case& c : cases) {
        ChessPosition position;
        position.set_fen(c.text);
        EXPECT_EQ(position.en_passant_square().name(), c.square) << c.text;
    }
}

// A text without clocks reads as halfmove 0 and move 1, and the start text is stored with those
// clocks added. epd() leaves the clocks out. After castling and one king move, both clocks read 2.
TEST(PositionFenTest, EpdAndMovesText)
{
    ChessPosition position;
    position.set_fen("4k3/8/8/8/8/8/8/4K2R w K -");
    EXPECT_EQ(position.halfmove_clock(), 0);
    EXPECT_EQ(position.move_number(), 1);
    EXPECT_EQ(position.start_fen(), "4k3/8/8/8/8/8/8/4K2R w K - 0 1");
    EXPECT_EQ(position.epd(), "4k3/8/8/8/8/8/8/4K2R w K -");
    EXPECT_EQ(position.moves_text(), "");
    position.make_move(position.convert_to_move("e1g1"));
    position.make_move(position.convert_to_move("e8d7"));
    EXPECT_EQ(position.moves_text(), "e1g1 e8d7");
    EXPECT_EQ(position.fen(), "8/3k4/8/8/8/8/8/5RK1 w - - 2 2");
    EXPECT_EQ(position.start_fen(), "4k3/8/8/8/8/8/8/4K2R w K - 0 1");
}

// The bishop on e2 is pinned by the e4 rook against the king on e1. Square e2 is index 12 counting
// from a1, so the mask prints as hex 0x1000. In the grid, rows run from the eighth rank down, so
// row 6 is the second rank.
TEST(PositionFenTest, PrintShowsBoardKeyAndPins)
{
    ChessPosition position;
    position.set_fen("4k3/8/8/8/4r3/8/4B3/4K3 w - - 0 1");
    const std::string text = position.print();
    EXPECT_EQ(text.rfind("side to move: 1\nwhite pawn: \n", 0), 0u);
    EXPECT_NE(text.find("\n\ntotal moves: 1\nhash: "), std::string::npos);
    std::string pinned = "pinned pieces: 0000000000001000\n";
    for (int row = 0; row < 8; ++row) {
        pinned += row == 6 ? "00001000\n" : "00000000\n";
    }
    EXPECT_NE(text.find(pinned + "\ndiscovering pieces: 0000000000000000\n"), std::string::npos);
    // The key is printed in lowercase hexadecimal with no zero padding, which is what the stream
    // here produces.
    std::ostringstream key;
    key << std::hex << position.hash_key();
    EXPECT_NE(text.find("hash: " + key.str() + "\n"), std::string::npos);
}

}
