#pragma once

#include "process/standard_error_writer.h"

#include <cstddef>
#include <string_view>

// Passes the whole lines that the engines write on their standard error
// (ErrorOutputLines) on to the program's own, through the program's one
// writer there (StandardErrorWriter), which writes them behind and never
// inside the program's own messages. An engine's reader never waits for the
// program's error output: when that does not move (a pager on its first
// page, a terminal paused with Ctrl+S), the engines' moves are still read as
// they come and a quit is not held. What waits to be written stays bounded:
// beyond the bound, the engines' lines are left out, whole. Where no thread
// can write (ulimit -u), the engines' lines are left out.
class ErrorOutputRelay {
public:
    // How many bytes may wait to be written before lines are left out.
    static constexpr std::size_t backlog_bound = std::size_t{1} << 20;

    // The program's one relay, onto its standard error.
    static ErrorOutputRelay& instance();
    // A relay onto the writer given, which must outlive it.
    explicit ErrorOutputRelay(StandardErrorWriter& writer);
    ErrorOutputRelay(const ErrorOutputRelay&) = delete;
    ErrorOutputRelay& operator=(const ErrorOutputRelay&) = delete;

    // Hands whole lines (each ended by a line end) over to be written behind
    // what waits; the first line that would make more than backlog_bound
    // bytes wait is left out, with every line after it. Any thread; never
    // waits.
    void pass_on(std::string_view lines);
    // How many bytes wait to be written.
    std::size_t waiting() const;

private:
    StandardErrorWriter& m_writer;
};
