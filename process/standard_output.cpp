/*
 * Replaces std::cout's buffer while it lives and gathers text in m_held, passing it on at each
 * line for a terminal or in 4096-byte blocks otherwise. With quit signals, text goes to an output
 * thread, and the object can wait for room while watching for a signal; without them, it writes
 * directly and keeps the first error.
 */
#include "process/standard_output.h"

#include "process/write_whole.h"

#include <chrono>
#include <cstring>
#include <iostream>
#include <unistd.h>

namespace {

constexpr std::size_t block_size = 4096;
// How long a tool that a signal stopped waits for its last words to be
// written, and how often a wait for the output looks whether a signal came.
constexpr auto last_words_wait = std::chrono::milliseconds(500);
constexpr auto signal_look = std::chrono::milliseconds(50);

}

// The old buffer is kept so that the destructor can put it back.
StandardOutput::StandardOutput() : m_block(isatty(STDOUT_FILENO) ? 1 : block_size), m_before(std::cout.rdbuf(this)) {}

StandardOutput::StandardOutput(const QuitSignals& signals, std::optional<std::size_t> backlog_bound)
    : StandardOutput()
{
    m_signals = &signals;
    m_writer.emplace(STDOUT_FILENO);
    m_backlog_bound = backlog_bound;
}

StandardOutput::~StandardOutput()
{
    write_held();
    std::cout.rdbuf(m_before);
}

bool StandardOutput::flush_all()
{
    if (!write_held()) {
        return false;
    }
    if (!m_writer) {
        return true;
    }
    std::optional<std::chrono::steady_clock::time_point> last_words_end;
    // Waits without end until a quit signal comes, then sets a deadline once: a signal first seen
    // at t gives up at the first 50 ms check at or after t plus 500 ms.
    while (!m_writer->wait_written(signal_look) && m_writer->error() == 0) {
        if (m_signals->first() == 0) {
            continue;
        }
        const auto now = std::chrono::steady_clock::now();
        last_words_end = last_words_end.value_or(now + last_words_wait);
        if (now >= *last_words_end) {
            m_given_up = true;
            return false;
        }
    }
    return m_writer->error() == 0;
}

std::string StandardOutput::failure() const
{
    if (error() != 0) {
        return std::strerror(error());
    }
    return m_given_up ? "the output did not take all of it within half a second of the quit signal" : "";
}

std::size_t StandardOutput::waiting() const { return m_writer ? m_writer->waiting() : 0; }

int StandardOutput::error() const { return m_writer ? m_writer->error() : m_error.load(); }

StandardOutput::int_type StandardOutput::overflow(int_type character)
{
    // An EOF argument writes nothing, and not_eof keeps the stream from failing.
    if (!traits_type::eq_int_type(character, traits_type::eof())) {
        const char text = traits_type::to_char_type(character);
        xsputn(&text, 1);
    }
    return traits_type::not_eof(character);
}

std::streamsize StandardOutput::xsputn(const char* text, std::streamsize count)
{
    m_held.append(text, static_cast<std::size_t>(count));
    // For a terminal, any held newline writes everything held, including any text after it.
    if (m_block == 1 ? m_held.find('\n') != std::string::npos : m_held.size() >= m_block) {
        write_held();
        wait_for_room();
    }
    return count;
}

int StandardOutput::sync()
{
    const bool written = write_held();
    wait_for_room();
    return written ? 0 : -1;
}

void StandardOutput::wait_for_room() const
{
    if (!m_writer || !m_backlog_bound) {
        return;
    }
    // Stops waiting for room once a write has failed or a quit signal has come, so neither holds
    // the program.
    while (!m_writer->wait_written(signal_look, *m_backlog_bound) && m_writer->error() == 0 &&
           m_signals->first() == 0) {
    }
}

bool StandardOutput::write_held()
{
    if (m_writer) {
        // clear makes the moved-from string surely empty.
        m_writer->hand_over(std::move(m_held));
        m_held.clear();
        return m_writer->error() == 0;
    }
    // After the first failure, held text is dropped and the error is kept.
    if (m_error == 0) {
        m_error = write_whole(STDOUT_FILENO, m_held);
    }
    m_held.clear();
    return m_error == 0;
}
