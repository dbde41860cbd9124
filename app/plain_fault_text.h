#pragma once

#include <string>

// What a message box says about a fault, in words a player reads: the
// exception texts of the program name functions and dump positions for the
// error output, which keeps them whole.

// The fault's text without the names of the operations that passed it on
// ("ChessPosition::fen(string)   ", "SanMove operator=(string \"e4\"): ")
// and without the lines after its first (position dumps); the first letter
// made capital and a full stop at the end.
std::string plain_fault_text(const std::string& what);
