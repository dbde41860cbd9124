#pragma once

#include "engines/line_splitter.h"

#include <cstddef>
#include <deque>
#include <string>

// The end of what an engine writes on one of its outputs, kept small: its
// last lines tell why a start failed or why the engine ended (a missing
// library, a traceback, a missing network file, a licence it lacks).
class OutputTail {
public:
    // How many of the last lines are told, and how much of each.
    static constexpr std::size_t lines_told = 2;
    static constexpr std::size_t line_length = 120;
    // The longest line kept; a longer one is told by these words alone.
    static constexpr std::size_t longest_kept = 4096;
    static constexpr const char* overlong_line = "(a line too long to quote)";

    // Adds a chunk of the output.
    void feed(const char* data, std::size_t size);
    // The last lines_told lines that hold more than blanks (an unfinished
    // last line counts), joined by " / ", each without its outer blanks and
    // as printable_text shows it, and cut to line_length characters
    // with "..."; a line longer than longest_kept, finished or not, stands
    // as overlong_line in its place. "" when nothing but blanks was written.
    std::string text() const;

private:
    static void add(std::deque<std::string>& lines, std::string line);

    LineSplitter m_splitter{longest_kept};
    std::deque<std::string> m_lines;
    // The bytes of the unfinished line, also those the splitter dropped.
    std::size_t m_unfinished_length = 0;
};
