#pragma once

#include <chrono>
#include <optional>

// The program's own steady time: the system's steady clock with every span
// that the program spent stopped left out. A stop by job control (Ctrl+Z
// until fg) is left out from its beginning, and the engines are stopped
// with the program (JobControl), so for them too that time never passed. A
// stop that the program could not see coming (SIGSTOP from outside) is left
// out once the program is continued (UnseenStops): from the program's last
// sign of life before it, up to a small allowance, to the continue. Every
// clock, bound and verdict that reads this clock counts only the time the
// program ran.
class ProgramClock {
public:
    using duration = std::chrono::nanoseconds;
    using rep = duration::rep;
    using period = duration::period;
    using time_point = std::chrono::time_point<ProgramClock>;
    static constexpr bool is_steady = true;

    // How far the clock runs past the program's last sign of life while
    // UnseenStops watches: a stop that it could not see counts that much at
    // most, and no clock reads the stop before the continue is seen.
    static constexpr std::chrono::milliseconds unseen_stop_allowance{100};

    // The time now; any thread. It never goes back, and stands still from
    // the moment a stop is taken until the program has been continued.
    static time_point now() noexcept;

    // The program is about to be stopped; async-signal-safe, one stop at a
    // time.
    static void stop_begins() noexcept;
    // The program has been continued: the span since stop_begins is left
    // out from now on; async-signal-safe.
    static void stop_ends() noexcept;

    // For UnseenStops: the program ran at that moment of the system's steady
    // clock (the first call starts the allowance).
    static void ran_at(std::chrono::steady_clock::time_point moment) noexcept;
    // For UnseenStops, once a SIGCONT waits: the program has been
    // continued. Takes that SIGCONT, and unless a stop the program took is
    // under way, the time since it last ran, beyond the allowance, is left
    // out from now on; no clock is read meanwhile.
    static void continued() noexcept;

    // Whether a continue (SIGCONT) came at or after the moment of the
    // system's steady clock: one that continued took since, or one that
    // waits for it. Async-signal-safe.
    static bool continue_since(std::chrono::steady_clock::time_point moment) noexcept;

    // The real time since the latest stop that was left out ended: 0 while
    // one is under way or its continue is not taken yet, none before the
    // first. Any thread.
    static std::optional<std::chrono::steady_clock::duration> since_last_stop() noexcept;
};
