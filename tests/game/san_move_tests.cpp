/*
 * Tests SanMove in both directions against the move generator. Reading text in a position must
 * give the generator's move, its kind and check flag, and keep the text as it was given. Bad text
 * must throw a logic_error whose message starts as listed. Writing a generated move must give
 * standard text that reads back to an equal move. Every reading and writing test also checks that
 * the position's FEN is the same afterwards, so SanMove may probe the position but must restore
 * it. The last tests cover copying a SanMove and its is_legal probe.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>

#include "core/move_generator.h"
#include "core/chess_position.h"
#include "game/game.h"
#include "game/san_move.h"

namespace {

// White to move can play Qxf7, which is mate, so this position covers both check marks and the
// mate mark.
constexpr const char* start_fen = Game::standard_start_fen;
const char* const scholar_fen = "r1bqkbnr/pppp1ppp/2n5/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4";

// set_fen is trusted here: a bad FEN in a table shows up later as a missing move or a wrong text,
// not as an error at this point.
ChessPosition position_of(const std::string& fen)
{
    ChessPosition position;
    position.set_fen(fen);
    return position;
}

// The legal move with this coordinate text (castling in king-takes-rook form),
// as the generator builds it, check mark included.
Move legal_move(ChessPosition& position, const std::string& coordinates)
{
    // Matching on the generator's own list gives back the Move exactly as built, with its check
    // flag and kind, so the writer is given what a real caller would pass.
    MoveGenerator generator;
    MoveList moves;
    generator.generate(position, moves);
    for (const Move& move : moves)
        if (move.to_string(true) == coordinates)
            return move;
    // Throwing here means a table row naming an illegal move fails loudly instead of building a
    // Move by hand.
    throw std::runtime_error("no legal move " + coordinates + " in " + position.fen());
}

// One row for reading: the SAN text, the coordinate form it must resolve to, the move kind, and
// whether the move checks.
struct ReadCase {
    const char* fen;
    const char* san;
    const char* coordinates; // king-takes-rook form for castling
    MoveKind kind;
    bool gives_check;
};

// Gives gtest a readable name for each parameter in failure output.
std::ostream& operator<<(std::ostream& out, const ReadCase& c) { return out << c.san << " in " << c.fen; }

class SanReading : public testing::TestWithParam<ReadCase> {};

TEST_P(SanReading, FindsTheMove)
{
    const ReadCase& c = GetParam();
    ChessPosition position = position_of(c.fen);
    const std::string fen_before = position.fen();
    // The text is passed as a std::string so that the text constructor is chosen over the Move
    // one.
    const SanMove read(position, std::string(c.san));
    EXPECT_EQ(read.m_move.to_string(true), c.coordinates);
    EXPECT_EQ(read.m_move.kind(), c.kind);
    EXPECT_EQ(read.m_move.gives_check(), c.gives_check);
    // Any move read from text is expected to carry xnormal_move, whatever its kind.
    EXPECT_EQ(read.m_move.xkind(), xnormal_move);
    // san() returns the text exactly as read, suffixes and trailing space included, so "Pe4" stays
    // "Pe4" and is not rewritten as "e4".
    EXPECT_EQ(read.san(), c.san);
    EXPECT_EQ(position.fen(), fen_before);
}

// The rows cover several groups of input. Annotation suffixes ("!?", "?!", "+!") are read, and "+"
// stands in for "#". Castling is read in standard and Chess960 positions (GBgb, HAha); "e1-g1" and
// "Ke1-c1" are king-destination forms that give the king-takes-rook move e1h1 or e1a1.
// Disambiguation comes by file, rank or full square. Pinned pieces are left out, so "Nd2" and
// "Re4" are not ambiguous. Long coordinate forms are read with a dash, a capture x, or a piece
// letter. Promotions may be written without "=" and with a small letter.
INSTANTIATE_TEST_SUITE_P(Cases, SanReading, testing::Values(
    ReadCase{start_fen, "e4", "e2e4", normal_move, false},
    ReadCase{start_fen, "Nf3", "g1f3", normal_move, false},
    ReadCase{start_fen, "Pe4", "e2e4", normal_move, false},
    ReadCase{start_fen, "e3", "e2e3", normal_move, false},
    ReadCase{start_fen, "e4!?", "e2e4", normal_move, false},
    ReadCase{start_fen, "e4 ", "e2e4", normal_move, false},
    ReadCase{start_fen, "Nf3?!", "g1f3", normal_move, false},
    ReadCase{scholar_fen, "Qxf7#", "h5f7", normal_move, true},
    ReadCase{scholar_fen, "Qxf7+", "h5f7", normal_move, true},
    ReadCase{scholar_fen, "Qxf7+!", "h5f7", normal_move, true},
    ReadCase{"4k3/8/8/8/8/8/8/4K2R w K - 0 1", "O-O", "e1h1", castling, false},
    ReadCase{"4k3/8/8/8/8/8/8/R3K3 w Q - 0 1", "O-O-O", "e1a1", castling, false},
    ReadCase{"r3k3/8/8/8/8/8/8/4K3 b q - 0 1", "O-O-O+", "e8a8", castling, true},
    ReadCase{"1r2k1r1/pppppppp/8/8/8/8/PPPPPPPP/1R2K1R1 w GBgb - 0 1", "O-O", "e1g1", castling, false},
    ReadCase{"1r2k1r1/pppppppp/8/8/8/8/PPPPPPPP/1R2K1R1 w GBgb - 0 1", "O-O-O", "e1b1", castling, false},
    ReadCase{"rk5r/pppppppp/8/8/8/8/PPPPPPPP/RK5R b HAha - 0 1", "O-O-O", "b8a8", castling, false},
    ReadCase{"8/4P3/8/8/8/k7/8/K7 w - - 0 1", "e8=Q", "e7e8q", promo_queen, false},
    ReadCase{"3r4/4P3/8/8/8/k7/8/K7 w - - 0 1", "exd8=N", "e7d8n", promo_knight, false},
    ReadCase{"4k3/8/8/3pP3/8/8/8/4K3 w - - 0 1", "exd6", "e5d6", en_passant, false},
    ReadCase{"4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1", "Nbd2", "b1d2", normal_move, false},
    ReadCase{"4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1", "N1d2", "b1d2", normal_move, false},
    ReadCase{"4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1", "Nfd2", "f3d2", normal_move, false},
    ReadCase{"1k6/8/8/8/4Q2Q/8/8/K6Q w - - 0 1", "Qh4e1", "h4e1", normal_move, false},
    ReadCase{"1k6/8/8/8/4Q2Q/8/8/K6Q w - - 0 1", "Qee1", "e4e1", normal_move, false},
    // the knight on f3 is pinned by the bishop on c6 and cannot go to d2
    ReadCase{"4k3/8/2b5/8/8/5N2/8/1N5K w - - 0 1", "Nd2", "b1d2", normal_move, false},
    // both rooks are pinned; only the one on the pin line can go to e4
    ReadCase{"4r2k/8/8/b7/1R6/8/4R3/4K3 w - - 0 1", "Re4", "e2e4", normal_move, false},
    // the long forms move the piece on the square they name
    ReadCase{start_fen, "e2-e4", "e2e4", normal_move, false},
    ReadCase{start_fen, "g1-f3", "g1f3", normal_move, false},
    ReadCase{start_fen, "Ng1-f3", "g1f3", normal_move, false},
    ReadCase{start_fen, "Ng1f3", "g1f3", normal_move, false},
    ReadCase{"rnbqkbnr/pppppppp/8/8/8/5N2/PPPPPPPP/RNBQKB1R b KQkq - 1 1", "g8-f6", "g8f6", normal_move, false},
    ReadCase{"4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1", "e4-d5", "e4d5", normal_move, false},
    ReadCase{"4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1", "e4xd5", "e4d5", normal_move, false},
    ReadCase{"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5-d6", "e5d6", en_passant, false},
    ReadCase{"4k3/8/8/8/8/8/8/4K2R w K - 0 1", "e1-g1", "e1h1", castling, false},
    ReadCase{"4k3/8/8/8/8/8/8/R3K3 w Q - 0 1", "Ke1-c1", "e1a1", castling, false},
    ReadCase{"1r2k1r1/pppppppp/8/8/8/8/PPPPPPPP/1R2K1R1 w GBgb - 0 1", "e1-g1", "e1g1", castling, false},
    ReadCase{"1r2k1r1/pppppppp/8/8/8/8/PPPPPPPP/1R2K1R1 w GBgb - 0 1", "e1-c1", "e1b1", castling, false},
    ReadCase{"3r4/4P3/8/8/8/k7/8/K7 w - - 0 1", "e7d8N", "e7d8n", promo_knight, false},
    ReadCase{"8/4P3/8/8/8/k7/8/K7 w - - 0 1", "e7-e8Q", "e7e8q", promo_queen, false},
    // promotions as other programs write them: without "=", the letter small
    ReadCase{"8/4P3/8/8/8/k7/8/K7 w - - 0 1", "e8Q", "e7e8q", promo_queen, false},
    ReadCase{"3r4/4P3/8/8/8/k7/8/K7 w - - 0 1", "exd8N", "e7d8n", promo_knight, false},
    ReadCase{"8/4P3/8/8/8/k7/8/K7 w - - 0 1", "e8=q", "e7e8q", promo_queen, false},
    ReadCase{"3r4/4P3/8/8/8/k7/8/K7 w - - 0 1", "exd8b+", "e7d8b", promo_bishop, true},
    ReadCase{"k7/8/8/8/8/8/4p3/K7 b - - 0 1", "e1r", "e2e1r", promo_rook, false},
    ReadCase{"8/4P3/8/8/8/k7/8/K7 w - - 0 1", "e7e8q", "e7e8q", promo_queen, false}));

// message_start is a prefix, since several full messages end with the position's FEN.
struct RefusedCase {
    const char* fen;
    const char* san;
    const char* message_start;
};

std::ostream& operator<<(std::ostream& out, const RefusedCase& c) { return out << c.san << " in " << c.fen; }

class SanRefusal : public testing::TestWithParam<RefusedCase> {};

// Only logic_error and its subclasses are caught; any other exception escapes the test and gtest
// reports it as a failure.
TEST_P(SanRefusal, ThrowsItsMessage)
{
    const RefusedCase& c = GetParam();
    ChessPosition position = position_of(c.fen);
    try {
        SanMove read(position, std::string(c.san));
        FAIL() << c.san << " was read as " << read.m_move.to_string();
    } catch (const std::logic_error& error) {
        // rfind with start position 0 matches only at index 0, so this is a starts-with test.
        EXPECT_EQ(std::string(error.what()).rfind(c.message_start, 0), 0u) << error.what();
    }
}

// "O-O!" is refused, although "e4!?" and "O-O-O+" are read. Castling written with zeros, null
// moves, and bare coordinates for a piece ("g1f3") are refused. A king is no promotion piece in
// either case. "Nd2" with knights on b1 and f3 is ambiguous. The last rows show that a long form
// never falls back to another move: "Ng1-f6" names a square whose knight does not belong to the
// side to move, and "Kb1-d1" is no castling in this position.
INSTANTIATE_TEST_SUITE_P(Cases, SanRefusal, testing::Values(
    RefusedCase{"4k3/8/8/8/8/8/8/4K1NR w K - 0 1", "O-O", "SanMove operator=(string): illegal move \"O-O\"\nfen()="},
    RefusedCase{"4k3/8/8/8/8/8/8/RN2K3 w Q - 0 1", "O-O-O", "SanMove operator=(string): illegal move"},
    RefusedCase{"4k3/8/8/8/8/8/8/4K2R w K - 0 1", "O-O!", "SanMove operator=(string \"O-O!\"): no moving piece found(2) \nfen   "},
    RefusedCase{"4k3/8/8/8/8/8/8/4K2R w K - 0 1", "0-0",
                "SanMove operator=(string \"0-0\"): castling written with zeros is not read"},
    RefusedCase{"r3k3/8/8/8/8/8/8/4K3 b q - 0 1", "0-0-0+",
                "SanMove operator=(string \"0-0-0+\"): castling written with zeros is not read"},
    RefusedCase{start_fen, "--", "SanMove operator=(string \"--\"): a null move is no move of a piece"},
    RefusedCase{start_fen, "g1f3",
                "SanMove operator=(string \"g1f3\"): a piece's move written in coordinates, without its letter or a "
                "dash, is not read"},
    RefusedCase{"8/4P3/8/8/8/k7/8/K7 w - - 0 1", "e8=k", "SanMove operator=(): wrong promotion format"},
    RefusedCase{"8/4P3/8/8/8/k7/8/K7 w - - 0 1", "e8=K", "SanMove operator=(): wrong promotion format"},
    RefusedCase{"8/4P3/8/8/8/k7/8/K7 w - - 0 1", "e8K", "SanMove operator=(string \"e8K\"): no moving piece found(2)"},
    RefusedCase{"4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1", "Nd2", "SanMove operator=(): ambigue sanmove found: Nd2\nfen   "},
    RefusedCase{start_fen, "e4)", "SanMove operator=(): Illegal character found"},
    RefusedCase{start_fen, "1-0", "SanMove operator=(string \"1-0\"): no moving piece found(2)"},
    RefusedCase{start_fen, "Ne4", "SanMove operator=(string \"Ne4\"): no moving piece found(2)"},
    RefusedCase{start_fen, "", "SanMove operator=(string \"\"): no moving piece found(2)"},
    RefusedCase{start_fen, "!!", "SanMove operator=(string \"!!\"): no moving piece found(2)"},
    // no move text is read as another move
    RefusedCase{"rnbqkbnr/pppppppp/8/8/8/5N2/PPPPPPPP/RNBQKB1R b KQkq - 1 1", "Ng1-f6",
                "SanMove operator=(string \"Ng1-f6\"): no black knight on g1 can go to f6 \nfen   "},
    RefusedCase{start_fen, "g1-g3", "SanMove operator=(string \"g1-g3\"): no white knight on g1 can go to g3"},
    RefusedCase{start_fen, "e3-e4", "SanMove operator=(string \"e3-e4\"): no white piece on e3 can go to e4"},
    RefusedCase{start_fen, "e7-e5", "SanMove operator=(string \"e7-e5\"): no white piece on e7 can go to e5"},
    RefusedCase{start_fen, "Se4", "SanMove operator=(string \"Se4\"): no moving piece found(2)"},
    RefusedCase{start_fen, "N-f3", "SanMove operator=(string \"N-f3\"): no moving piece found(2)"},
    RefusedCase{start_fen, "Nf", "SanMove operator=(string \"Nf\"): no moving piece found(2)"},
    RefusedCase{"8/4P3/8/8/8/k7/8/K7 w - - 0 1", "Ne8Q",
                "SanMove operator=(string \"Ne8Q\"): no moving piece found(2)"},
    RefusedCase{"rk5r/pppppppp/8/8/8/8/PPPPPPPP/RK5R w HAha - 0 1", "Kb1-d1",
                "SanMove operator=(string \"Kb1-d1\"): no white king on b1 can go to d1"}));

// One row for writing: a legal move in coordinates and the SAN the writer must produce for it.
struct WriteCase {
    const char* fen;
    const char* coordinates; // a legal move, castling in king-takes-rook form
    const char* san;
};

std::ostream& operator<<(std::ostream& out, const WriteCase& c) { return out << c.coordinates << " in " << c.fen; }

class SanWriting : public testing::TestWithParam<WriteCase> {};

TEST_P(SanWriting, WritesTheText)
{
    const WriteCase& c = GetParam();
    ChessPosition position = position_of(c.fen);
    const std::string fen_before = position.fen();
    // The move comes from the generator, so its check flag is already set when it reaches the
    // writer.
    const Move move = legal_move(position, c.coordinates);
    const SanMove written(position, move);
    EXPECT_EQ(written.san(), c.san);
    EXPECT_EQ(position.fen(), fen_before);
    // Writing leaves exactly one ply record in the position, so nothing pushed while writing is
    // left behind.
    EXPECT_EQ(position.ply_records().size(), 1u);
    // and the reader takes the written text back to the same move
    const SanMove read(position, written.san());
    // dump() is printed on a mismatch because equal coordinate text can hide other fields that
    // differ.
    EXPECT_EQ(read.m_move, move) << read.m_move.dump() << " / " << move.dump();
}

// Disambiguation follows the usual order: file first, then rank, then the full square. With queens
// on e4, h4 and h1, all three reach e1. e4 is alone on file e, so "Qee1". h1 shares file h with h4
// but is alone on rank 1, so "Q1e1". h4 shares its file with h1 and its rank with e4, so "Qh4e1".
// Rooks on a1 and a5 share a file, so "R1a3" and "R5a3". The pinned f3 knight gives no rival, so
// plain "Nd2".
INSTANTIATE_TEST_SUITE_P(Cases, SanWriting, testing::Values(
    WriteCase{start_fen, "e2e4", "e4"},
    WriteCase{start_fen, "g1f3", "Nf3"},
    WriteCase{"4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1", "b1d2", "Nbd2"},
    WriteCase{"4k3/8/8/R7/8/8/8/R3K3 w - - 0 1", "a1a3", "R1a3"},
    WriteCase{"4k3/8/8/R7/8/8/8/R3K3 w - - 0 1", "a5a3", "R5a3"},
    WriteCase{"1k6/8/8/8/4Q2Q/8/8/K6Q w - - 0 1", "h4e1", "Qh4e1"},
    WriteCase{"1k6/8/8/8/4Q2Q/8/8/K6Q w - - 0 1", "e4e1", "Qee1"},
    // the knight leaving e4 uncovers the bishop on h1
    WriteCase{"k7/8/8/8/4N3/8/8/K6B w - - 0 1", "e4c5", "Nc5+"},
    WriteCase{"1k6/8/8/8/4Q2Q/8/8/K6Q w - - 0 1", "h1e1", "Q1e1"},
    WriteCase{"4k3/8/2b5/8/8/5N2/8/1N5K w - - 0 1", "b1d2", "Nd2"},
    WriteCase{"4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1", "e4d5", "exd5"},
    WriteCase{"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", "exd6"},
    WriteCase{"k7/4P3/8/8/8/8/8/K7 w - - 0 1", "e7e8q", "e8=Q+"},
    WriteCase{"k7/4P3/8/8/8/8/8/K7 w - - 0 1", "e7e8n", "e8=N"},
    WriteCase{"5k2/8/8/8/8/8/8/4K2R w K - 0 1", "e1h1", "O-O+"},
    WriteCase{"4k3/8/8/8/8/8/8/R3K3 w Q - 0 1", "e1a1", "O-O-O"},
    WriteCase{"1r2k1r1/pppppppp/8/8/8/8/PPPPPPPP/1R2K1R1 w GBgb - 0 1", "e1g1", "O-O"},
    WriteCase{"1r2k1r1/pppppppp/8/8/8/8/PPPPPPPP/1R2K1R1 w GBgb - 0 1", "e1b1", "O-O-O"},
    WriteCase{"rk5r/pppppppp/8/8/8/8/PPPPPPPP/RK5R b HAha - 0 1", "b8a8", "O-O-O"},
    WriteCase{"rk5r/pppppppp/8/8/8/8/PPPPPPPP/RK5R b HAha - 0 1", "b8h8", "O-O"},
    // the king already stands on g1: castling moves only the rook
    WriteCase{"4k3/8/8/8/8/8/8/6KR w H - 0 1", "g1h1", "O-O"},
    WriteCase{scholar_fen, "h5f7", "Qxf7#"},
    WriteCase{"6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", "a1a8", "Ra8#"},
    // the king escapes to h7: check, not mate
    WriteCase{"6k1/5pp1/8/8/8/8/8/R5K1 w - - 0 1", "a1a8", "Ra8+"},
    // the checking knight can be taken: check, not mate
    WriteCase{"5rk1/5pbp/7N/8/8/8/8/6K1 b - - 0 1", "g7h6", "Bxh6"}));

// Clearing the flag removes "#" too, so the writer takes its check and mate marks from the move's
// flag, not from the position alone.
TEST(SanWriter, MateMarkOnlyForAMoveFlaggedAsCheck)
{
    ChessPosition position = position_of(scholar_fen);
    Move move = legal_move(position, "h5f7");
    ASSERT_TRUE(move.gives_check());
    move.set_gives_check(false);
    EXPECT_EQ(SanMove(position, move).san(), "Qxf7");
}

TEST(SanWriter, RefusesAMoveThatNoPieceCanMake)
{
    ChessPosition position = position_of(start_fen);
    // The message below names this move as d1d5. In the start position the pawn on d2 blocks that
    // path, so no piece can make it.
    const Move impossible(Square(3), Square(35), normal_move, Piece(5), Piece());
    try {
        SanMove written(position, impossible);
        FAIL() << written.san();
    } catch (const std::logic_error& error) {
        // The writer's message begins with the FEN, while the reader's messages begin with the
        // operator name.
        EXPECT_EQ(std::string(error.what()), "FEN " + position.fen() + "\nSanMove::operator=(d1d5):   no piece can make this move");
    }
}

// Copying resets the score to 0, yet the two moves still compare equal, so operator== on moves
// ignores the score. The copy keeps the original's text and points to the same position.
TEST(SanMoveRecord, CopyDropsTheScore)
{
    ChessPosition position = position_of(start_fen);
    SanMove original(position, std::string("e4"));
    original.m_move.set_score(77);
    const SanMove copy(original);
    EXPECT_EQ(copy.m_move.score(), 0);
    EXPECT_EQ(copy.m_move, original.m_move);
    EXPECT_EQ(copy.san(), "e4");
    EXPECT_EQ(copy.m_position, &position);
}

// Squares are numbered from a1 = 0 along each rank, as the message's "from e7 to e5" for 52 and 36
// shows. An empty from-square (28, e4) and a piece of the side not to move both throw. A move onto
// one's own pawn (g1 to e2) returns false, and g1 to f3 returns true.
TEST(SanMoveRecord, IsLegalRefusesEmptySquaresAndTheWrongSide)
{
    ChessPosition position = position_of(start_fen);
    const SanMove probe(position);
    EXPECT_THROW(probe.is_legal(Square(28), Square(36)), std::logic_error);
    try {
        probe.is_legal(Square(52), Square(36));
        FAIL();
    } catch (const std::logic_error& error) {
        EXPECT_EQ(std::string(error.what()),
                  "SanMove::is_legal   black piece wants to move while side to move is white\nFEN "
                      + position.fen() + "\nfrom e7 to e5");
    }
    EXPECT_FALSE(probe.is_legal(Square(6), Square(12)));
    EXPECT_TRUE(probe.is_legal(Square(6), Square(21)));
}

}
