#include "engines/output_tail.h"

namespace {

// The line as told: control characters as blanks, outer blanks gone, cut to
// the length.
std::string told(const std::string& line, std::size_t length)
{
    std::string text = line;
    for (char& c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            c = ' ';
        }
    }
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

}

void OutputTail::feed(const char* data, std::size_t size)
{
    for (const std::string& line : m_splitter.feed(data, size)) {
        keep(line);
    }
}

void OutputTail::keep(const std::string& line)
{
    std::string text = told(line, line_length);
    if (text.empty()) {
        return;
    }
    m_lines.push_back(std::move(text));
    if (m_lines.size() > lines_told) {
        m_lines.pop_front();
    }
}

std::string OutputTail::text() const
{
    std::deque<std::string> lines = m_lines;
    if (std::string last = told(m_splitter.pending(), line_length); !last.empty()) {
        lines.push_back(std::move(last));
        if (lines.size() > lines_told) {
            lines.pop_front();
        }
    }
    std::string joined;
    for (const std::string& line : lines) {
        joined += joined.empty() ? line : " / " + line;
    }
    return joined;
}
