#pragma once

#include "process/program_clock.h"

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// One engine's error output cut at its line ends, so that only whole lines
// are passed on to the program's own: the start of a line waits for its
// end. A line that waits is given a line end of its own once it is
// longest_line bytes long (the rest follows as the next line), once its end
// has not come within line_wait, and when the output ends (rest).
class ErrorOutputLines {
public:
    static constexpr std::size_t longest_line = 64 * 1024;
    static constexpr std::chrono::milliseconds line_wait{1000};

    // Takes the bytes the engine wrote, read at the time given, and returns
    // the whole lines that they end, each with its line end, with what
    // waited before them.
    std::string take(std::string_view bytes, ProgramClock::time_point now);
    // The line that waits, given its end; empty when none waits. Nothing
    // waits afterwards.
    std::string rest();
    // When the line that waits is to be passed on as it stands; none while
    // no line waits.
    std::optional<ProgramClock::time_point> due() const;

private:
    std::string m_waiting;
    ProgramClock::time_point m_begun{};
};
