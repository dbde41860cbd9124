/*
 * Forwards engine error lines to the shared writer, trimmed to the whole lines that still fit
 * under backlog_bound.
 */
#include "engines/error_output_relay.h"

#include <string>

ErrorOutputRelay::ErrorOutputRelay(StandardErrorWriter& writer) : m_writer(writer) {}

ErrorOutputRelay& ErrorOutputRelay::instance()
{
    // Never destroyed: a reader thread may still pass lines on while the
    // program ends.
    static ErrorOutputRelay* const relay = new ErrorOutputRelay(StandardErrorWriter::instance());
    return *relay;
}

void ErrorOutputRelay::pass_on(std::string_view lines)
{
    const std::size_t waiting = m_writer.waiting();
    if (lines.empty() || waiting >= backlog_bound) {
        return;
    }
    const std::size_t room = backlog_bound - waiting;
    if (lines.size() > room) {
        // With 10 bytes of room, the last line end must lie within the first 10 bytes; if none
        // does, even the first line would not fit and nothing is handed over.
        const std::size_t last_end = lines.rfind('\n', room - 1);
        if (last_end == std::string_view::npos) {
            return;
        }
        lines = lines.substr(0, last_end + 1);
    }
    m_writer.hand_over(std::string(lines), backlog_bound);
}

std::size_t ErrorOutputRelay::waiting() const { return m_writer.waiting(); }
