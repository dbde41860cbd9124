#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

// Writes text to a descriptor from a thread of its own, in the order it was
// handed over, so that whoever hands it over never waits for the descriptor
// (a terminal paused with Ctrl+S, a pager that reads no more). Keeps why a
// write failed; from then on what is handed over is dropped.
class OutputThread {
public:
    // Starts the thread that writes to the descriptor, the program's
    // standard output. Throws std::runtime_error, in the user's words, when
    // no thread can be started (start_thread).
    explicit OutputThread(int descriptor);
    // Ends the thread once it has written what waits; never waits for that
    // itself: a thread still writing is left to the program's end.
    ~OutputThread();
    OutputThread(const OutputThread&) = delete;
    OutputThread& operator=(const OutputThread&) = delete;

    // Queues the text behind what waits; dropped once a write has failed.
    void hand_over(std::string text);
    // Queues the text behind what waits unless more than backlog_bound
    // bytes would wait then, or a write has failed: then it is dropped
    // whole. True when it was queued (or is empty).
    bool hand_over_within(std::string text, std::size_t backlog_bound);
    // How many bytes were handed over and are not written yet.
    std::size_t waiting() const;
    // Waits until no more than the bytes left of what was handed over are
    // still to be written (by default none), or a write has failed, for at
    // most the time given; true when no more than those are.
    bool wait_written(std::chrono::milliseconds at_most, std::size_t left = 0) const;
    // The errno of the first failed write; 0 while none has failed.
    int error() const;

private:
    struct Shared;
    static void write_until_ended(const std::shared_ptr<Shared>& shared, int descriptor);

    // Shared with the thread, which may outlive this object.
    std::shared_ptr<Shared> m_shared;
};
