#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Length in bytes of the character that starts at text[i]: 1 for ASCII, 2 to 4
// for a well-formed UTF-8 sequence, and 0 when the bytes there do not form one
// (a stray continuation byte, a bad lead byte, a sequence cut short, an
// overlong form, a surrogate or a value past U+10FFFF). The one rule for
// UTF-8 wherever the program reads or writes text.
std::size_t utf8_sequence_length(std::string_view text, std::size_t i);

// The text with each byte that starts no well-formed UTF-8 character
// replaced by "?"; of the same length, so that places in it stay right.
std::string utf8_text(std::string_view text);

// The text as it may be shown on a terminal, in a window or written into a
// file: each byte of a control character (C0, DEL and C1, a line end and a
// tab among them) and each byte that starts no well-formed UTF-8 character
// (an overlong form, a surrogate or a value past U+10FFFF among them)
// becomes a blank; every other character stays as it is, in its place.
// Words from outside the program (what an engine writes) go through it
// before they are shown, so that none can move a terminal's cursor, recolour
// it or end a line.
std::string printable_text(std::string_view text);
