#pragma once

#include "core/position_core.h"

// Whether castling rights (bit f: White may castle with its rook on file f;
// bit 8 + f: Black) with the kings on these squares hold one that standard
// chess cannot write as "KQkq": a rook on the files b to g, or a king off
// the e-file.
bool castling_beyond_standard(std::uint16_t flags, const Square& white_king, const Square& black_king);

// Whether the game on the position is played as Chess960: it was set up
// (its first ply record) with a castling right that standard chess cannot
// write (castling_beyond_standard, the rights that fen() writes as the
// rooks' files, "HFhf", "HAha"); or the position is marked as Chess960.
// Castling of such a game is the king taking its own rook, which an engine
// reads only in its Chess960 mode. The moves played since change nothing:
// the game stays what it started as.
bool chess960_start(const PositionCore& position);
