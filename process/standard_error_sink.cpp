#include "process/standard_error_sink.h"

#include "process/write_whole.h"

#include <chrono>
#include <stdexcept>
#include <utility>

#include <unistd.h>

StandardErrorSink::StandardErrorSink(std::string program) : m_prefix(std::move(program) + ": ")
{
    try {
        m_writer.emplace(STDERR_FILENO);
    } catch (const std::runtime_error&) {
        // No thread could be started: said messages are then written as
        // they come.
    }
}

StandardErrorSink::~StandardErrorSink() { finish(); }

void StandardErrorSink::say(const std::string& text)
{
    std::string line = m_prefix + text + "\n";
    if (!m_writer) {
        std::lock_guard lock(m_direct);
        write_whole(STDERR_FILENO, line);
    } else if (m_writer->waiting() <= backlog_bound) {
        m_writer->hand_over(std::move(line));
    }
}

void StandardErrorSink::finish()
{
    if (!m_writer) {
        return;
    }
    const auto still = std::chrono::milliseconds(500);
    for (std::size_t before = m_writer->waiting(); before > 0 && m_writer->error() == 0;) {
        if (m_writer->wait_written(still)) {
            return;
        }
        const std::size_t now = m_writer->waiting();
        if (now == before) {
            return;
        }
        before = now;
    }
}
