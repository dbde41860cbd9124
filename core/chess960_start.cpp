/*
 * Decides whether a game counts as Chess960: either the position's own flag is set, or the
 * castling rights in its first ply record name a rook on files b to g or a king off the e-file.
 */
#include "core/chess960_start.h"

namespace {

constexpr int king_file = 4;
constexpr std::uint16_t inner_files = 0x7E;

// One side's rights (bit f: the rook on file f) with its king's square.
bool side_beyond_standard(std::uint16_t rights, const Square& king)
{
    // Example: rights 0x81 (files a and h) with the king on file 4 are standard, so this returns
    // false.
    return rights != 0 && ((rights & inner_files) != 0 || king.file() != king_file);
}

}

bool castling_beyond_standard(std::uint16_t flags, const Square& white_king, const Square& black_king)
{
    return side_beyond_standard(flags & 0xFF, white_king) ||
           side_beyond_standard(static_cast<std::uint16_t>(flags >> 8), black_king);
}

bool chess960_start(const PositionCore& position)
{
    if (position.chess960()) {
        return true;
    }
    const PlyRecord& start = position.ply_records().front();
    return castling_beyond_standard(start.castling_flags, start.white_king, start.black_king);
}
