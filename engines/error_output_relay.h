#pragma once

#include "process/output_thread.h"

#include <chrono>
#include <cstddef>
#include <optional>

// Passes what the engines write on their standard error on to the program's
// own, written by a thread of its own, so that an engine's reader never
// waits for the program's error output: when that does not move (a pager on
// its first page, a terminal paused with Ctrl+S), the engines' moves are
// still read as they come and a quit is not held. What waits to be written
// stays bounded: beyond the bound, what the engines write is left out.
// A write to an error output whose reader has gone only fails; it does not
// stop the program. Where no thread can be started for it (ulimit -u), what
// the engines write is left out.
class ErrorOutputRelay {
public:
    // How many bytes may wait to be written before more are left out.
    static constexpr std::size_t backlog_bound = std::size_t{1} << 20;
    // How long the program's end waits for what is still to be written.
    static constexpr std::chrono::milliseconds end_wait{500};

    // The program's one relay, started at its first use; at the program's
    // end (exit) it waits up to end_wait for what is still to be written.
    static ErrorOutputRelay& instance();
    ErrorOutputRelay(const ErrorOutputRelay&) = delete;
    ErrorOutputRelay& operator=(const ErrorOutputRelay&) = delete;

    // Hands the bytes over to be written behind what waits, or leaves them
    // out when the backlog would pass its bound; never waits. Any thread.
    void pass_on(const char* bytes, std::size_t size);
    // How many bytes wait to be written.
    std::size_t waiting() const;

private:
    ErrorOutputRelay();

    std::optional<OutputThread> m_writer;
};
