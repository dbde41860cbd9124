/*
 * Holds a manager's input lines in one deque under one mutex. Lines from push fill the first
 * m_pushed_lines slots, and engine lines go through admit and InfoLineLimit. serve takes lines
 * from the front on its own thread and calls handle with the lock released. take_front tells a
 * pushed line from an engine line by that count alone. The end of serve and drop_engine_lines
 * rebuild the deque, so they reset the count and have InfoLineLimit recount what still waits.
 */
#include "manager/line_queue.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace {

bool is_blank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

std::size_t skip_blanks(const std::string& line, std::size_t at)
{
    while (at < line.size() && is_blank(line[at])) {
        ++at;
    }
    return at;
}

// Where the word after the one that starts at at begins.
std::size_t next_word(const std::string& line, std::size_t at)
{
    while (at < line.size() && !is_blank(line[at])) {
        ++at;
    }
    return skip_blanks(line, at);
}

// The engine of an analysis line "SOURCE TOKEN info ...", or nothing.
std::optional<int> analysis_source(const std::string& line)
{
    const int source = line_source(line);
    if (source != 1 && source != 2) {
        return std::nullopt;
    }
    const std::size_t word = next_word(line, next_word(line, skip_blanks(line, 0)));
    // Both the four letters and an end or blank after them are needed, so "infos" is not an
    // analysis line; "1 7 info depth 3" gives 1.
    if (line.compare(word, 4, "info") != 0 || (word + 4 < line.size() && !is_blank(line[word + 4]))) {
        return std::nullopt;
    }
    return source;
}

}

// InfoLineLimit gets the per-engine limit and analysis_source to pick out which lines it limits.
LineQueue::LineQueue() : m_pushed_lines(0), m_info_limit(waiting_info_limit, analysis_source) {}

void LineQueue::push(const std::string& line) { push(std::vector<std::string>{line}); }

void LineQueue::push(const std::vector<std::string>& lines)
{
    {
        std::lock_guard lock(m_mutex);
        // Inserting at the count puts the batch after earlier pushed lines and ahead of every
        // waiting engine line; one lock for the batch keeps other lines from coming between its
        // lines.
        m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(m_pushed_lines), lines.begin(), lines.end());
        m_pushed_lines += lines.size();
    }
    // Notifying after the lock is released spares the woken thread from blocking on it at once.
    m_cv.notify_one();
}

bool LineQueue::holds_pushed(const std::function<bool(const std::string&)>& test)
{
    std::lock_guard lock(m_mutex);
    const auto end = m_lines.begin() + static_cast<std::ptrdiff_t>(m_pushed_lines);
    return std::any_of(m_lines.begin(), end, test);
}

CVTrio LineQueue::trio()
{
    CVTrio trio(&m_mutex, &m_cv, &m_lines);
    trio.set_admission(this);
    return trio;
}

void LineQueue::admit(std::deque<std::string>& lines, const std::string& line)
{
    m_info_limit.append(lines, m_pushed_lines, line);
}

std::string LineQueue::take_front()
{
    std::string line = std::move(m_lines.front());
    m_lines.pop_front();
    // A nonzero count means the front is a pushed line, since pushed lines always sit in front;
    // otherwise InfoLineLimit learns that an engine line left.
    if (m_pushed_lines > 0) {
        --m_pushed_lines;
    } else {
        m_info_limit.taken(line);
    }
    return line;
}

void LineQueue::serve(const std::function<bool()>& stopped, const std::function<void(const std::string&)>& handle,
                      std::optional<std::chrono::milliseconds> idle_interval)
{
    const auto line_waiting = [this] { return !m_lines.empty(); };
    std::unique_lock lock(m_mutex);
    while (!stopped()) {
        if (!m_lines.empty()) {
            const std::string line = take_front();
            lock.unlock();
            handle(line);
            lock.lock();
        } else if (!idle_interval) {
            m_cv.wait(lock, line_waiting);
        } else if (!m_cv.wait_for(lock, *idle_interval, line_waiting)) {
            lock.unlock();
            handle("");
            lock.lock();
        }
    }
    // An engine may go on printing for good: only what waits now is handled.
    std::deque<std::string> last;
    // The swap empties m_lines, so the count and InfoLineLimit's tally are reset to match before
    // the lock is released; lines arriving later stay queued unhandled.
    last.swap(m_lines);
    m_pushed_lines = 0;
    m_info_limit.recount(m_lines);
    lock.unlock();
    for (const std::string& line : last) {
        handle(line);
    }
}

void LineQueue::drop_engine_lines()
{
    std::lock_guard lock(m_mutex);
    std::deque<std::string> kept;
    std::size_t pushed_kept = 0;
    for (std::size_t index = 0; index < m_lines.size(); ++index) {
        const int source = line_source(m_lines[index]);
        if (source == 1 || source == 2) {
            continue;
        }
        // A kept line was pushed exactly when its old index lay below the old count, as pushed
        // lines fill the front.
        pushed_kept += index < m_pushed_lines ? 1 : 0;
        kept.push_back(std::move(m_lines[index]));
    }
    m_lines.swap(kept);
    m_pushed_lines = pushed_kept;
    m_info_limit.recount(m_lines, m_pushed_lines);
}

int line_source(const std::string& line)
{
    std::size_t at = skip_blanks(line, 0);
    // One leading '+' is skipped, so "+2 go" gives 2. from_chars itself takes a '-', so "-1" gives
    // -1. No digits, or a number out of range, gives 0, while text after the digits is allowed.
    if (at < line.size() && line[at] == '+') {
        ++at;
    }
    int source = 0;
    const char* end = line.data() + line.size();
    if (std::from_chars(line.data() + at, end, source).ec != std::errc()) {
        return 0;
    }
    return source;
}
