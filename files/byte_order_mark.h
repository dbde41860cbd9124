#pragma once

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
