#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Breaks movetext into lines of at most 80 characters where a break point
// allows: at a blank outside "[%...]" comment commands, which becomes the line
// feed. Every reader reads a line break inside a comment as a blank, so a
// comment reads back as it was written. No line begins with a "%", which
// readers would skip as an escape line, and no line is empty, which readers
// take for the end of a game: a blank before a "%" or beside a line break of
// the text is no break point, and a line break of the text before a "%" or at
// the end of a line of blanks becomes a blank. Commands are not split at break
// points. No line grows past 255 characters, the longest that the PGN standard
// asks readers to take, while any place allows a line feed: where break points
// leave a longer line, a line feed goes, in this order of choice, at a blank
// inside a command or beside a variation's bracket (read as the text was);
// before a blank that may not become one (read with a blank more); inside a
// word of a comment that is longer than a line (read parted there). A line
// feed never goes before a "%". When inserted_at is given, it receives, in
// ascending order, the index in the unwrapped text before which each inserted
// line feed stands.
std::string wrap_movetext(std::string_view text, std::vector<std::size_t>* inserted_at = nullptr);
