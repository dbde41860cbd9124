#pragma once

#include "core/position_core.h"

// Whether the game on the position is played as Chess960: it was set up
// (its first ply record) with a castling right that standard chess cannot
// write, a rook on the files b to g (the rights that fen() writes as the
// rooks' files, "HFhf") or a king off the e-file; or the position is marked
// as Chess960. Castling of such a game is the king taking its own rook, which
// an engine reads only in its Chess960 mode. The moves played since change
// nothing: the game stays what it started as.
bool chess960_start(const PositionCore& position);
