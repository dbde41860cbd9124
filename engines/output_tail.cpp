#include "engines/output_tail.h"

#include "game/utf8.h"

#include <algorithm>

namespace {

// The line as told: control characters and bytes that are no UTF-8 as
// blanks, outer blanks gone, cut to the length.
std::string told(const std::string& line, std::size_t length)
{
    std::string text = printable_text(line);
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return "";
    }
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    if (text.size() > length) {
        // Not within a character of several bytes.
        std::size_t cut = length - 3;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xc0) == 0x80) {
            --cut;
        }
        text = text.substr(0, cut) + "...";
    }
    return text;
}

bool ends_line(char c) { return c == '\n' || c == '\r'; }

}

void OutputTail::feed(const char* data, std::size_t size)
{
    // Given to the splitter up to one line end at a time, so that a line it
    // drops for its length is told in its place among the others.
    const char* const end = data + size;
    for (const char* begin = data; begin < end;) {
        const char* line_end = std::find_if(begin, end, ends_line);
        const char* next = line_end < end ? line_end + 1 : end;
        const std::size_t dropped = m_splitter.dropped_lines();
        for (std::string& line : m_splitter.feed(begin, static_cast<std::size_t>(next - begin))) {
            add(m_lines, told(line, line_length));
        }
        if (m_splitter.dropped_lines() != dropped) {
            add(m_lines, overlong_line);
        }
        m_unfinished_length = line_end < end ? 0 : m_unfinished_length + static_cast<std::size_t>(next - begin);
        begin = next;
    }
}

void OutputTail::add(std::deque<std::string>& lines, std::string line)
{
    if (line.empty()) {
        return;
    }
    lines.push_back(std::move(line));
    if (lines.size() > lines_told) {
        lines.pop_front();
    }
}

std::string OutputTail::text() const
{
    std::deque<std::string> lines = m_lines;
    add(lines, m_unfinished_length > longest_kept ? overlong_line : told(m_splitter.pending(), line_length));
    std::string joined;
    for (const std::string& line : lines) {
        joined += joined.empty() ? line : " / " + line;
    }
    return joined;
}
