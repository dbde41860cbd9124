/*
 * Passes text to a detached writer thread through a queue that one mutex guards: callers append
 * and signal work, and the thread takes all that is queued as one piece, writes it with the lock
 * let go, and signals progress. The waiting and in-hand byte counts together are the backlog that
 * hand_over_within bounds and wait_written waits on.
 */
#include "process/output_thread.h"

#include "process/thread_start.h"
#include "process/write_whole.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

struct OutputThread::Shared {
    std::mutex mutex;
    // To the thread: there is text, or the end.
    std::condition_variable work;
    // From the thread: what it took is written, or a write failed.
    std::condition_variable progress;
    std::deque<std::string> texts;
    std::size_t waiting = 0;
    // Taken by the thread and not yet written.
    std::size_t in_hand = 0;
    // The errno of the first failed write; setting it also empties the queue, and hand_over drops
    // any text handed over after it.
    int error = 0;
    bool ending = false;
};

OutputThread::OutputThread(int descriptor) : m_shared(std::make_shared<Shared>())
{
    // The lambda holds its own shared pointer, so Shared outlives this object while the thread
    // runs.
    start_thread("write the standard output", [shared = m_shared, descriptor] {
        write_until_ended(shared, descriptor);
    }).detach();
}

OutputThread::~OutputThread()
{
    {
        std::lock_guard lock(m_shared->mutex);
        m_shared->ending = true;
    }
    m_shared->work.notify_all();
}

void OutputThread::hand_over(std::string text)
{
    if (text.empty()) {
        return;
    }
    {
        std::lock_guard lock(m_shared->mutex);
        if (m_shared->error != 0) {
            return;
        }
        m_shared->waiting += text.size();
        m_shared->texts.push_back(std::move(text));
    }
    m_shared->work.notify_all();
}

bool OutputThread::hand_over_within(std::string text, std::size_t backlog_bound)
{
    if (text.empty()) {
        return true;
    }
    {
        std::lock_guard lock(m_shared->mutex);
        // With 300 bytes in hand, 100 waiting and a bound of 500, a 150-byte text is refused,
        // since 550 > 500.
        if (m_shared->error != 0 || m_shared->waiting + m_shared->in_hand + text.size() > backlog_bound) {
            return false;
        }
        m_shared->waiting += text.size();
        m_shared->texts.push_back(std::move(text));
    }
    m_shared->work.notify_all();
    return true;
}

std::size_t OutputThread::waiting() const
{
    std::lock_guard lock(m_shared->mutex);
    return m_shared->waiting + m_shared->in_hand;
}

bool OutputThread::wait_written(std::chrono::milliseconds at_most, std::size_t left) const
{
    std::unique_lock lock(m_shared->mutex);
    const Shared& shared = *m_shared;
    const auto few_enough = [&shared, left] { return shared.waiting + shared.in_hand <= left; };
    m_shared->progress.wait_for(lock, at_most, [&shared, &few_enough] { return shared.error != 0 || few_enough(); });
    // Checked again because the wait also ends on an error or when the time runs out.
    return few_enough();
}

int OutputThread::error() const
{
    std::lock_guard lock(m_shared->mutex);
    return m_shared->error;
}

void OutputThread::write_until_ended(const std::shared_ptr<Shared>& shared, int descriptor)
{
    std::unique_lock lock(shared->mutex);
    for (;;) {
        shared->work.wait(lock, [&shared] { return shared->ending || !shared->texts.empty(); });
        // An empty queue here means ending was set, and text queued before that has been written.
        if (shared->texts.empty()) {
            return;
        }
        std::string piece;
        for (const std::string& text : shared->texts) {
            piece += text;
        }
        shared->texts.clear();
        shared->waiting -= piece.size();
        shared->in_hand = piece.size();
        // The lock is let go for the write so callers can queue meanwhile; their text forms the
        // next piece.
        lock.unlock();
        const int error = write_whole(descriptor, piece);
        lock.lock();
        shared->in_hand = 0;
        if (error != 0) {
            shared->error = error;
            shared->texts.clear();
            shared->waiting = 0;
        }
        shared->progress.notify_all();
    }
}
