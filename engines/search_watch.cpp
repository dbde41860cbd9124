#include "engines/search_watch.h"

void SearchWatch::begin(Clock::time_point now)
{
    m_reported = false;
    resume(now);
}

void SearchWatch::resume(Clock::time_point now)
{
    m_owed = true;
    m_start = now;
    m_last_heard = now;
    m_last_worked = now;
    m_probe.reset();
    m_readings.clear();
    m_first_reading.reset();
}

void SearchWatch::end()
{
    m_owed = false;
    m_reported = false;
    m_probe.reset();
    m_readings.clear();
    m_first_reading.reset();
}

void SearchWatch::heard(Clock::time_point now, Heard what)
{
    if (what == Heard::answer) {
        return;
    }
    m_last_heard = now;
    m_probe.reset();
    m_reported = m_reported || what == Heard::report;
}

SearchWatch::Step SearchWatch::check(Clock::time_point now, std::chrono::milliseconds grace, bool can_probe,
                                     const ProcessorTime& processor_time)
{
    if (!m_owed) {
        return Step::wait;
    }
    read_processor_time(now, grace, processor_time);
    const bool working = now - m_last_worked < grace;
    // An engine that answers every probe but never tells of the search has
    // not begun it: a real search reports its first depth at once, or at
    // least keeps the processor busy.
    if (!m_reported && now - m_start >= grace) {
        return working ? Step::wait : Step::give_up;
    }
    if (!can_probe) {
        // Without a probe, silence alone tells nothing of a search: the engine
        // has stopped only when the readings show it idle all the while.
        const bool known_idle = m_first_reading && now - *m_first_reading >= grace && !working;
        return known_idle && now - m_last_heard >= grace ? Step::give_up : Step::wait;
    }
    if (m_probe) {
        return now - *m_probe >= grace / 2 && !working ? Step::give_up : Step::wait;
    }
    return now - m_last_heard >= grace / 2 ? Step::probe : Step::wait;
}

void SearchWatch::probed(Clock::time_point now) { m_probe = now; }

void SearchWatch::read_processor_time(Clock::time_point now, std::chrono::milliseconds grace,
                                      const ProcessorTime& processor_time)
{
    const auto interval = grace / readings_per_grace;
    if (!processor_time || (!m_readings.empty() && now - m_readings.back().at < interval)) {
        return;
    }
    const std::optional<std::chrono::milliseconds> used = processor_time();
    if (!used) {
        return;
    }
    const auto span = interval * readings_per_judgement;
    while (m_readings.size() > 1 && now - m_readings[1].at >= span) {
        m_readings.pop_front();
    }
    // The group's time shrinks when one of its processes ends: no work is
    // read from that span.
    if (!m_readings.empty() && now - m_readings.front().at >= span) {
        const Reading& start = m_readings.front();
        if (*used > start.used && (*used - start.used) * working_share_of_a_core >= now - start.at) {
            m_last_worked = now;
        }
    }
    m_readings.push_back(Reading{now, *used});
    if (!m_first_reading) {
        m_first_reading = now;
    }
}
