#pragma once

#include <string>
#include <string_view>

// The UTF-8 byte-order mark, which some editors write at the start of a text
// file. Every reader of the user's text files (positions, opening suites,
// games, tournaments, engines.cfg) passes over it, so that such a file reads
// as it would without it.
inline constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

// The text without a byte-order mark at its start.
constexpr std::string_view without_byte_order_mark(std::string_view text)
{
    return text.starts_with(byte_order_mark) ? text.substr(byte_order_mark.size()) : text;
}

// Drops a byte-order mark from the start of a file's first line, read on its own.
inline void drop_byte_order_mark(std::string& first_line)
{
    first_line.erase(0, first_line.size() - without_byte_order_mark(first_line).size());
}
