#pragma once

#include <string>

// An engine's own words (how it ended with its last lines, the line with
// which it refused its position, the text it gave as its move) made fit to
// stand inside a comment of a game's text, so that a reader of the game takes
// them for nothing but words:
// - a brace or a bracket becomes a parenthesis: the words cannot end the
//   comment, and hold no comment command such as "[%clk 0:00:01]";
// - a dash between two digits gets a blank on each side: "1-0", "0-1" and
//   "1/2-1/2" in them are no result;
// - a control character (a line end among them) and a byte that is no UTF-8
//   become blanks (printable_text): the words start no line, so none is an
//   escape line ("%" at a line's start), and the PGN writer starts none at a
//   "%" when it wraps them.
// A "*" stays: inside a comment no reader takes it for a result.
std::string engine_words_for_comment(const std::string& words);
