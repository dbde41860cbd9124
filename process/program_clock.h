#pragma once

#include <chrono>

// The program's own steady time: the system's steady clock with every span
// that the program spent stopped by job control (Ctrl+Z until fg) left out.
// The engines are stopped with the program (JobControl), so for them too
// that time never passed: every clock, bound and verdict that reads this
// clock counts only the time the program ran.
class ProgramClock {
public:
    using duration = std::chrono::nanoseconds;
    using rep = duration::rep;
    using period = duration::period;
    using time_point = std::chrono::time_point<ProgramClock>;
    static constexpr bool is_steady = true;

    // The time now; any thread. It never goes back, and stands still from
    // the moment a stop is taken until the program has been continued.
    static time_point now() noexcept;

    // The program is about to be stopped; async-signal-safe, one stop at a
    // time.
    static void stop_begins() noexcept;
    // The program has been continued: the span since stop_begins is left
    // out from now on; async-signal-safe.
    static void stop_ends() noexcept;
};
