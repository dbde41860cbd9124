#pragma once

#include <cstdint>
#include <string>

class ChessGame;

// Why a game read from a file cannot be played at one of its moves, in words
// a player reads, from the move (its number, its side, its text as the file
// has it) and the fault the record gave for it: "2. Ke3 is not a legal
// move." ("2... Ke3" for Black), "3. Nd2 is ambiguous: more than one piece
// can make it.", or the form of the text that is not read: castling with
// zeros ("0-0"), a null move ("--") or a piece's move as two squares ("g1f3").
std::string unreadable_move_reason(std::int32_t number, bool white, const std::string& san, const std::string& what);

// The same for the main-line move after the game's current entry, which
// stepping forward refused with the fault what; "" when no move follows it.
std::string unplayable_move_reason(const ChessGame& game, const std::string& what);
