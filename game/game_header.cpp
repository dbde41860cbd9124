/*
 * Reads the tag sections of a PGN file's games and keeps only the seven roster tags from each, as
 * key and value pairs in the order the file gives them. read_first_pgn_headers rewinds the stream
 * to its start before reading, and read_next_pgn_headers reads the section that follows. An empty
 * section gives no header. roster_of cuts the section into lines and hands each line holding a "["
 * to add_pair, which strips the tag syntax and drops keys outside the roster.
 */
#include "game/game_header.h"

#include "game/pgn_file.h"

#include <algorithm>
#include <array>
#include <istream>
#include <string_view>

namespace {

constexpr std::array<std::string_view, 7> roster = {"Event", "Site", "Date", "Round", "White", "Black", "Result"};

// The tag line reduced to key and value: brackets and quotes removed, an
// escaped quote kept as an apostrophe, an escaped backslash kept as the pair
// read. line is room to work in.
void add_pair(std::string_view raw, std::string& line, GameHeader& header)
{
    line.clear();
    // Example: [White "A \"B\""] becomes White A 'B'.
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '[' || c == ']')
            continue;
        if (c == '\\' && i + 1 < raw.size() && raw[i + 1] == '"') {
            line += '\'';
            ++i;
            continue;
        }
        if (c == '\\' && i + 1 < raw.size() && raw[i + 1] == '\\') {
            line += "\\\\";
            ++i;
            continue;
        }
        if (c != '"')
            line += c;
    }
    const auto is_white = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    // Leading whitespace is skipped, so a line holding nothing else gives no pair.
    const std::size_t key_start = std::find_if_not(line.begin(), line.end(), is_white) - line.begin();
    if (key_start == line.size())
        return;
    const std::size_t key_end = std::find_if(line.begin() + key_start, line.end(), is_white) - line.begin();
    const std::string_view key(line.data() + key_start, key_end - key_start);
    bool in_roster = false;
    for (std::string_view name : roster)
        in_roster = in_roster || key == name;
    if (!in_roster)
        return;
    // The value is everything after the key; only blanks, not tabs, are trimmed from its ends.
    std::string_view value(line.data() + key_end, line.size() - key_end);
    while (!value.empty() && value.front() == ' ')
        value.remove_prefix(1);
    while (!value.empty() && value.back() == ' ')
        value.remove_suffix(1);
    // Duplicate keys are not merged: a second "White" line adds a second pair.
    header.emplace_back(std::string(key), std::string(value));
}

// The roster pairs of the tag lines (lines holding a "[") of a tag section.
GameHeader roster_of(std::string_view tag_section)
{
    GameHeader header;
    header.reserve(roster.size());
    std::string room;
    room.reserve(tag_section.size());
    while (!tag_section.empty()) {
        // A last line without a line feed ends at the section's end, because npos is larger than
        // its size.
        const std::size_t end = std::min(tag_section.find('\n'), tag_section.size());
        std::string_view line = tag_section.substr(0, end);
        while (line.ends_with('\r'))
            line.remove_suffix(1);
        if (line.starts_with('[') || line.find('[') != std::string_view::npos)
            add_pair(line, room, header);
        tag_section.remove_prefix(std::min(end + 1, tag_section.size()));
    }
    return header;
}

}

std::optional<GameHeader> read_first_pgn_headers(PgnFile& file)
{
    std::istream& input = file.input();
    if (input.eof())
        return std::nullopt;
    input.seekg(0);
    return read_next_pgn_headers(file);
}

std::optional<GameHeader> read_next_pgn_headers(PgnFile& file)
{
    const std::string tag_section = file.read_tag_section();
    if (tag_section.empty())
        return std::nullopt;
    return roster_of(tag_section);
}
