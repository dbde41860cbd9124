/*
 * Keeps the engine's forwarded lines in a deque under one mutex and condition variable, which
 * trio() hands to the driver to push into. next pops without blocking, and wait sleeps until a
 * line arrives.
 */
#include "tools/engine-probe/forwarded_lines.h"

CVTrio ForwardedLines::trio() { return CVTrio(&m_mutex, &m_cv, &m_queue); }

ForwardedLines::Taken ForwardedLines::next(std::string& line, ProgramClock::time_point deadline,
                                           const std::function<bool()>& quit)
{
    if (quit()) {
        return Taken::quit;
    }
    if (ProgramClock::now() >= deadline) {
        return Taken::deadline;
    }
    std::lock_guard lock(m_mutex);
    if (m_queue.empty()) {
        return Taken::none_waits;
    }
    line = std::move(m_queue.front());
    m_queue.pop_front();
    return Taken::line;
}

void ForwardedLines::wait(ProgramClock::time_point until)
{
    std::unique_lock lock(m_mutex);
    // The predicate makes a line queued before the wait began return at once, and it ignores
    // spurious wakeups.
    m_cv.wait_until(lock, until, [this] { return !m_queue.empty(); });
}

bool ForwardedLines::empty()
{
    std::lock_guard lock(m_mutex);
    return m_queue.empty();
}
