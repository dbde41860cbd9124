/*
 * Buffers one engine's error output so that only whole lines leave take: everything up to the last
 * line end is returned, an overlong rest is cut into longest_line pieces, and m_begun marks when
 * the rest still waiting began, for due.
 */
#include "engines/error_output_lines.h"

std::string ErrorOutputLines::take(std::string_view bytes, ProgramClock::time_point now)
{
    if (m_waiting.empty()) {
        m_begun = now;
    }
    m_waiting += bytes;
    std::string whole;
    if (const std::size_t last_end = m_waiting.rfind('\n'); last_end != std::string::npos) {
        whole = m_waiting.substr(0, last_end + 1);
        m_waiting.erase(0, last_end + 1);
        m_begun = now;
    }
    // Example: 150000 bytes with no line end give two 65536-byte lines; 18928 bytes wait.
    while (m_waiting.size() >= longest_line) {
        whole.append(m_waiting, 0, longest_line);
        whole += '\n';
        m_waiting.erase(0, longest_line);
        m_begun = now;
    }
    return whole;
}

std::string ErrorOutputLines::rest()
{
    if (m_waiting.empty()) {
        return {};
    }
    std::string line = std::move(m_waiting) + "\n";
    m_waiting.clear();
    return line;
}

std::optional<ProgramClock::time_point> ErrorOutputLines::due() const
{
    if (m_waiting.empty()) {
        return std::nullopt;
    }
    return m_begun + line_wait;
}
