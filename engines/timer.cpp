/*
 * Adds up the runs of a stopwatch on the program's clock and builds text stamps from the system
 * clock and the program's clock; every public method that touches the run state holds m_mutex. For
 * a player's clock, start, stop, reset and the destructor pass each change between stopped and
 * running to UnseenStops through note_running. note_running compares against the old m_stopped, so
 * it must run before m_stopped is changed.
 */
#include "engines/timer.h"

#include "process/program_clock.h"
#include "process/unseen_stops.h"

#include <chrono>
#include <cstdio>

Timer::Timer() : Timer(Measures::program_time) {}

Timer::Timer(Measures measures) : m_run_start(0), m_total_ns(0.0), m_stopped(true), m_measures(measures) {}

Timer::~Timer() { note_running(false); }

void Timer::start()
{
    std::lock_guard lock(m_mutex);
    note_running(true);
    m_stopped = false;
    m_run_start = running_ns();
}

void Timer::stop()
{
    std::lock_guard lock(m_mutex);
    if (m_stopped) {
        return;
    }
    note_running(false);
    m_stopped = true;
    m_total_ns += static_cast<double>(running_ns() - m_run_start);
}

void Timer::reset()
{
    std::lock_guard lock(m_mutex);
    note_running(false);
    m_stopped = true;
    m_total_ns = 0.0;
}

void Timer::note_running(bool running)
{
    // Only a real change is passed on. A second start while running, or a stop or reset while
    // stopped, reports nothing, so each clock_started is matched by one clock_stopped.
    if (m_measures != Measures::player_time || running != m_stopped) {
        return;
    }
    if (running) {
        UnseenStops::clock_started();
    } else {
        UnseenStops::clock_stopped();
    }
}

Seconds Timer::elapsed()
{
    std::lock_guard lock(m_mutex);
    if (m_stopped) {
        return Seconds(m_total_ns / 1e9);
    }
    return Seconds(m_total_ns / 1e9 + static_cast<double>(running_ns() - m_run_start) / 1e9);
}

Seconds Timer::current_run()
{
    std::lock_guard lock(m_mutex);
    return Seconds(static_cast<double>(running_ns() - m_run_start) / 1e9);
}

Seconds Timer::now() const { return Seconds(static_cast<double>(now_ns()) / 1e9); }

std::string Timer::timestamp() const { return log_stamp_of(now_ms()); }

std::string Timer::timestamp_ms() const
{
    return arrival_stamp_of(static_cast<std::uint64_t>(running_ns() / 1000000));
}

std::string Timer::log_stamp_of(std::uint64_t ms)
{
    char text[32];
    // Seconds wrap at 65536 so they stay five digits: ms 1234567 gives "01234.567".
    std::snprintf(text, sizeof text, "%05u.%03u", static_cast<unsigned>((ms / 1000) % 65536),
                  static_cast<unsigned>(ms % 1000));
    return text;
}

// Only the low 32 bits are kept: 4294967301 gives "5".
std::string Timer::arrival_stamp_of(std::uint64_t ms) { return std::to_string(ms & 0xffffffffULL); }

std::int64_t Timer::now_ns()
{
    using namespace std::chrono;
    return duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
}

std::uint64_t Timer::now_ms() { return Seconds(static_cast<double>(now_ns()) / 1e9).milliseconds(); }

std::int64_t Timer::running_ns() { return ProgramClock::now().time_since_epoch().count(); }
