/*
 * Keeps one engine's game clock on top of a Timer stopwatch. The budget is a 32-bit millisecond
 * count: set_time_control and restart fill it with one session's time, move_done tops it up, and
 * readers subtract the stopwatch's elapsed reading from it. Clock fields are read and written
 * under m_fields_mutex, while the stopwatch readings in time_left_now and move_time are taken
 * after the lock is released. A move is timed by start, which notes the stopwatch reading, and
 * then booked by move_done.
 */
#include "engines/chess_clock.h"

#include <cstdio>
#include <string>

namespace {

// Budget arithmetic is 32-bit and wraps rather than overflowing.
std::int32_t add_ms(std::int32_t budget, std::uint32_t ms)
{
    // Adding in unsigned arithmetic wraps instead of overflowing: a budget of 2147483000 plus 1000
    // ms comes back as -2147483296.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(budget) + ms);
}

}

ChessClock::ChessClock()
    : Timer(Measures::player_time), m_move_start(0), m_time_left(0), m_moves_per_session(0), m_session_time(0),
      m_increment(0), m_moves_made(0), m_left_at_move(0)
{
}

ChessClock::ChessClock(const ChessClock& other) : ChessClock()
{
    *this = other;
}

ChessClock& ChessClock::operator=(const ChessClock& other)
{
    // Without this check, the scoped_lock below would lock the same mutex twice.
    if (this == &other) {
        return *this;
    }
    // std::scoped_lock takes both mutexes without deadlock, even when two clocks are assigned to
    // each other at once from two threads.
    std::scoped_lock lock(m_fields_mutex, other.m_fields_mutex);
    m_move_start = other.m_move_start;
    m_time_left = other.m_time_left;
    m_moves_per_session = other.m_moves_per_session;
    m_session_time = other.m_session_time;
    m_increment = other.m_increment;
    m_moves_made = other.m_moves_made;
    m_left_at_move = other.m_left_at_move;
    return *this;
}

std::uint32_t ChessClock::elapsed_ms() { return static_cast<std::uint32_t>(elapsed().milliseconds()); }

void ChessClock::set_time_control(Level level)
{
    std::lock_guard lock(m_fields_mutex);
    m_moves_per_session = level.get_moves();
    m_increment = level.get_increment();
    m_session_time = level.get_time();
    m_moves_made = 0;
    m_time_left = static_cast<std::int32_t>(m_session_time);
    // Until a move is booked, time_left_at_move reports the whole budget.
    m_left_at_move = m_time_left;
    Timer::reset();
}

void ChessClock::restart()
{
    std::lock_guard lock(m_fields_mutex);
    Timer::stop();
    m_time_left = static_cast<std::int32_t>(m_session_time);
    m_left_at_move = m_time_left;
    m_moves_made = 0;
    Timer::reset();
    // Taken after the reset, so move_time counts from the new game's start.
    m_move_start = elapsed_ms();
}

void ChessClock::start()
{
    std::lock_guard lock(m_fields_mutex);
    Timer::start();
    // The reading at the start of thinking is noted so that move_time measures only this move.
    m_move_start = elapsed_ms();
}

void ChessClock::move_done(std::uint64_t arrival_stamp)
{
    std::lock_guard lock(m_fields_mutex);
    Timer::stop();
    // The time the move's line spent inside the program after it came is
    // given back.
    std::uint32_t credit = 0;
    if (arrival_stamp != 0) {
        std::uint64_t now = 0;
        // If the timestamp text cannot be parsed, now stays 0 and no credit is given.
        try {
            now = std::stoull(timestamp_ms());
        } catch (const std::exception&) {
            now = 0;
        }
        // Example: a line that arrived at 1000 and is booked at 1035 earns a credit of 35 ms. A
        // stamp that is not earlier than now earns nothing.
        if (arrival_stamp < now) {
            credit = static_cast<std::uint32_t>(now - arrival_stamp);
        }
    }
    // The judged value is budget plus credit minus time used: 60000 + 35 - 12000 gives 48035. It
    // is computed in 64 bits, before the increment and the session time are added.
    m_left_at_move = static_cast<std::int64_t>(m_time_left) + credit - static_cast<std::int64_t>(elapsed().milliseconds());
    std::uint32_t made = m_moves_made + 1;
    // With 40 moves per session, the 40th booked move adds the session time and starts the count
    // again at 0. A value of 0 moves per session never adds session time.
    if (m_moves_per_session != 0 && made >= m_moves_per_session) {
        m_time_left = add_ms(m_time_left, m_session_time);
        made = 0;
    }
    m_time_left = add_ms(m_time_left, m_increment);
    m_moves_made = made;
    // The credit goes into the budget as well, because the stopwatch kept running while the line
    // waited inside the program.
    m_time_left = add_ms(m_time_left, credit);
}

std::int64_t ChessClock::time_left_now()
{
    std::int32_t budget;
    {
        std::lock_guard lock(m_fields_mutex);
        budget = m_time_left;
    }
    // Subtracting in 64 bits lets the result go negative without wrapping once the time used
    // exceeds the budget.
    return static_cast<std::int64_t>(budget) - static_cast<std::int64_t>(elapsed().milliseconds());
}

std::int64_t ChessClock::time_left_at_move() const
{
    std::lock_guard lock(m_fields_mutex);
    return m_left_at_move;
}

std::int64_t ChessClock::move_time()
{
    std::uint32_t move_start;
    {
        std::lock_guard lock(m_fields_mutex);
        move_start = m_move_start;
    }
    return static_cast<std::int64_t>(elapsed().milliseconds()) - static_cast<std::int64_t>(move_start);
}

std::uint32_t ChessClock::moves_to_go() const
{
    std::lock_guard lock(m_fields_mutex);
    // Example: 40 per session with 12 made gives 28.
    return m_moves_per_session - m_moves_made;
}

std::uint32_t ChessClock::increment() const
{
    std::lock_guard lock(m_fields_mutex);
    return m_increment;
}

void ChessClock::set_moves_made(std::uint32_t moves)
{
    std::lock_guard lock(m_fields_mutex);
    // Example: a session of 40 moves with 95 moves already made gives 15.
    m_moves_made = m_moves_per_session != 0 ? moves % m_moves_per_session : moves;
}

void ChessClock::set_time_left(std::uint32_t ms)
{
    std::lock_guard lock(m_fields_mutex);
    m_time_left = static_cast<std::int32_t>(ms);
    m_left_at_move = m_time_left;
    Timer::reset();
}

void ChessClock::stop() { Timer::stop(); }

void ChessClock::set_moves_to_go(std::uint32_t moves)
{
    std::lock_guard lock(m_fields_mutex);
    // Example: a session of 40 with 10 moves to go gives 30 made.
    m_moves_made = m_moves_per_session - moves;
}

std::uint32_t ChessClock::get_moves_made() const
{
    std::lock_guard lock(m_fields_mutex);
    return m_moves_made;
}

std::string ChessClock::to_string() const
{
    std::lock_guard lock(m_fields_mutex);
    // Example: 330000 ms gives 330 s, written as "5" and then ":30"; an increment of 2000 ms gives
    // "2". Parts below a second are dropped.
    std::uint32_t seconds = m_session_time / 1000;
    std::string text = std::to_string(m_moves_per_session) + " " + std::to_string(seconds / 60);
    if (seconds % 60 != 0) {
        char two_digits[8];
        std::snprintf(two_digits, sizeof two_digits, ":%02u", seconds % 60);
        text += two_digits;
    }
    return text + " " + std::to_string(m_increment / 1000);
}
