/*
 * Checks Piece against a table of every code that names a piece: its signed value, absolute value,
 * name, colour and truth value. Kind tests and setters are then checked in sequence on one mutable
 * Piece. Codes that name no piece are checked to throw std::logic_error with exact texts, while
 * printing nothing to standard output.
 */
#include "core/piece.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

struct PieceCase {
    std::uint32_t code;
    int value;
    const char* name;
};

// White pieces take codes 1 to 6 and black ones 9 to 14, each black code being its white code plus
// 8; black values are the white ones negated.
constexpr PieceCase piece_cases[] = {
    {0, 0, "no piece"},          {1, 100, "white pawn"},     {2, 300, "white knight"},
    {3, 300, "white bishop"},    {4, 500, "white rook"},     {5, 900, "white queen"},
    {6, 4000, "white king"},     {9, -100, "black pawn"},    {10, -300, "black knight"},
    {11, -300, "black bishop"},  {12, -500, "black rook"},   {13, -900, "black queen"},
    {14, -4000, "black king"},
};

TEST(PieceTest, ValuesAndNamesOfEveryPiece)
{
    for (const PieceCase& c : piece_cases) {
        const Piece piece(c.code);
        EXPECT_EQ(piece.value(), c.value) << c.code;
        EXPECT_EQ(piece.abs_value(), std::abs(c.value)) << c.code;
        EXPECT_EQ(piece.name(), c.name);
        // For every listed code, black means a code of 9 or more, so code 0 is not black.
        EXPECT_EQ(piece.is_black(), c.code >= 9);
        EXPECT_EQ(static_cast<bool>(piece), c.code != 0);
    }
    // A default-constructed Piece is empty and still answers as white.
    EXPECT_TRUE(Piece().is_white());
    EXPECT_FALSE(Piece().is_black());
    EXPECT_TRUE(Piece().is_empty());
}

TEST(PieceTest, KindTestsAndSetters)
{
    Piece piece;
    piece.set_black_queen();
    EXPECT_EQ(piece.code(), 13u);
    EXPECT_TRUE(piece.is_queen());
    EXPECT_TRUE(piece.is_black_queen());
    EXPECT_FALSE(piece.is_white_queen());
    piece.set_white_knight();
    EXPECT_TRUE(piece.is_knight());
    EXPECT_TRUE(piece.is_white_knight());
    piece.set_white_king();
    EXPECT_TRUE(piece.is_king());
    piece.set_black_pawn();
    EXPECT_TRUE(piece.is_pawn());
    EXPECT_TRUE(piece.is_black_pawn());
    piece.set_none();
    EXPECT_TRUE(piece.is_empty());
}

TEST(PieceTest, CodesThatNameNoPieceFail)
{
    // The fault is told in the error alone: standard output is manager-console's protocol.
    testing::internal::CaptureStdout();
    EXPECT_THROW((void)Piece(7).value(), std::logic_error);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    try {
        (void)Piece(15).value();
        FAIL();
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "Piece::value out of range: code 15");
    }
    // Code 8 gives 0 from abs_value instead of throwing, unlike value on code 7.
    EXPECT_EQ(Piece(8).abs_value(), 0);
    try {
        (void)Piece(15).abs_value();
        FAIL();
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "Piece::abs_value out of range:");
    }
    // All four codes get the same name() message, which carries no code.
    for (std::uint32_t code : {7u, 8u, 15u, 16u}) {
        try {
            (void)Piece(code).name();
            FAIL() << code;
        } catch (const std::logic_error& error) {
            EXPECT_STREQ(error.what(), "Piece::unknown piece");
        }
    }
}

}
