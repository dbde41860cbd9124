#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Breaks movetext into lines of at most 80 characters where a break point
// allows: at a blank outside "[%...]" comment commands (the blank becomes the
// line feed) or, after a blank, just before a "[%" (a line feed is inserted
// and the blank stays). A blank that follows a blank and precedes a "[%" is no
// break point, so every "\n[%" after a blank was inserted and the comment
// reader drops it again. No line begins with a "%", which readers would skip
// as an escape line: a blank before a "%" is no break point, and a line break
// of the text before one becomes a blank. Commands are not split at break
// points. No line grows past 255 characters, the longest that the PGN
// standard asks readers to take, while any place allows a line feed: where
// break points leave a longer line, a line feed goes, in this order of
// choice, at a blank inside a command or beside a variation's bracket (read
// as the text was); inside a comment after 255 bytes, or 254 where a "%"
// would begin the next line (the comment reader drops a line feed that ends
// a line of 254 or 255 bytes inside a comment, so neither a blank nor a line
// feed of the text ends such a line where a line can end sooner); before a
// blank that may not become one (read with a blank more); inside a word of a
// comment (read with a blank there). A line feed never goes before a "%".
// When inserted_at is given, it receives, in ascending order, the index in
// the unwrapped text before which each inserted line feed stands.
std::string wrap_movetext(std::string_view text, std::vector<std::size_t>* inserted_at = nullptr);
