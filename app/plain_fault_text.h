#pragma once

#include <cstdint>
#include <string>

// What a message box says about a fault, in words a player reads: the
// exception texts of the program name functions and dump positions for the
// error output, which keeps them whole.

// The fault's text without the names of the operations that passed it on
// ("ChessPosition::fen(string)   ", "SanMove operator=(string \"e4\"): ")
// and without the lines after its first (position dumps); the first letter
// made capital and a full stop at the end.
std::string plain_fault_text(const std::string& what);

// Why a game of a PGN file could not be read at one of its moves, from the
// move (its number, its side, its text as the file has it) and the fault the
// record gave for it: "2. Ke3 is not a legal move." ("2... Ke3" for Black),
// "3. Nd2 is ambiguous: more than one piece can make it.", or the form of
// the text that is not read: castling with zeros ("0-0"), a null move
// ("--") or a piece's move as two squares ("g1f3").
std::string unreadable_move_reason(std::int32_t number, bool white, const std::string& san, const std::string& what);
