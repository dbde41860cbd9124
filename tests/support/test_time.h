#pragma once

#include <chrono>
#include <ostream>

namespace torvane_test {

// How many times longer than on a plain build on an idle machine the tests'
// wall-clock bounds and waits are: the build's own slowdown (1 plain, 3 under
// AddressSanitizer, 8 under ThreadSanitizer) times the machine's slowdown
// that the tree was configured with (TORVANE_TEST_SLOWDOWN, at least 1). CTest's
// timeouts grow by the same factor.
double time_factor();

class ScaledBound;

// A bound or wait given for a plain build on an idle machine, made from any
// duration. Every wait of the tests' fixtures takes one and scales it itself;
// a bound already scaled cannot be made into one, so nothing is scaled twice.
class Bound {
public:
    template <class Rep, class Period>
    constexpr Bound(std::chrono::duration<Rep, Period> plain)
        : m_plain(std::chrono::ceil<std::chrono::milliseconds>(plain))
    {
    }
    Bound(ScaledBound) = delete;

    constexpr std::chrono::milliseconds plain() const { return m_plain; }

private:
    std::chrono::milliseconds m_plain;
};

// A bound made as long as this build and machine need. A test body compares
// the time it measured with it, or adds it to the clock for a deadline of
// its own; it turns into a plain duration only by duration(), for a sleep or
// a condition variable's wait.
class ScaledBound {
public:
    constexpr std::chrono::milliseconds duration() const { return m_scaled; }

    // A time of the program's own with a scaled slack beyond it.
    friend constexpr ScaledBound operator+(std::chrono::milliseconds program_time, ScaledBound slack)
    {
        return ScaledBound(program_time + slack.m_scaled);
    }
    friend std::chrono::steady_clock::time_point operator+(std::chrono::steady_clock::time_point from,
                                                           ScaledBound bound)
    {
        return from + bound.m_scaled;
    }
    friend constexpr bool operator<(std::chrono::nanoseconds measured, ScaledBound bound)
    {
        return measured < bound.m_scaled;
    }
    friend constexpr bool operator<=(std::chrono::nanoseconds measured, ScaledBound bound)
    {
        return measured <= bound.m_scaled;
    }
    friend constexpr bool operator>(std::chrono::nanoseconds measured, ScaledBound bound)
    {
        return measured > bound.m_scaled;
    }
    friend constexpr bool operator>=(std::chrono::nanoseconds measured, ScaledBound bound)
    {
        return measured >= bound.m_scaled;
    }
    friend std::ostream& operator<<(std::ostream& out, ScaledBound bound)
    {
        return out << bound.m_scaled.count() << " ms (scaled)";
    }

private:
    explicit constexpr ScaledBound(std::chrono::milliseconds scaled) : m_scaled(scaled) {}
    friend ScaledBound scaled(Bound plain);
    friend ScaledBound scaled_below(Bound plain, std::chrono::milliseconds program_timeout);

    std::chrono::milliseconds m_scaled;
};

// The bound or wait given for a plain build on an idle machine, made as long
// as this build and machine need: every timed bound and wait of a test goes
// through it.
ScaledBound scaled(Bound plain);

// A bound that tells "at once" from "after a timeout of the program": scaled,
// but never beyond that timeout, which does not grow with the build (what
// waits the timeout out takes at least that long).
ScaledBound scaled_below(Bound plain, std::chrono::milliseconds program_timeout);

}
