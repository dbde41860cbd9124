#include "core/chess960_start.h"

namespace {

constexpr int king_file = 4;
constexpr std::uint16_t inner_files = 0x7E;

// One side's rights (bit f: the rook on file f) with its king's square.
bool beyond_standard_castling(std::uint16_t rights, const Square& king)
{
    return rights != 0 && ((rights & inner_files) != 0 || king.file() != king_file);
}

}

bool chess960_start(const PositionCore& position)
{
    if (position.chess960()) {
        return true;
    }
    const PlyRecord& start = position.ply_records().front();
    return beyond_standard_castling(start.castling_flags & 0xFF, start.white_king) ||
           beyond_standard_castling(static_cast<std::uint16_t>(start.castling_flags >> 8), start.black_king);
}
