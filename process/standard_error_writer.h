#pragma once

#include "process/output_thread.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>

// The program's standard error, written by one thread for the whole
// program: the program's messages (StandardErrorSink) and its engines' lines
// (ErrorOutputRelay) are handed over as whole lines and written one text
// after the other, in the order they came, so that every line begins a
// line. Whoever hands lines over never waits for standard error (a terminal
// paused with Ctrl+S, a pager on its first page). A write whose reader has
// gone fails, and what follows is dropped; it never stops the program.
// Where no thread can be started (ulimit -u), nothing is handed over: the
// program's messages are then written by the thread that says them.
class StandardErrorWriter {
public:
    // How long finish waits after standard error last took something.
    static constexpr std::chrono::milliseconds still_wait{500};

    // The program's: started at its first use and never destroyed (a thread
    // may hand lines over while the program ends); at the program's end
    // (exit) it finishes.
    static StandardErrorWriter& instance();
    // A writer of another descriptor, as the program's writes its standard
    // error.
    explicit StandardErrorWriter(int descriptor);
    StandardErrorWriter(const StandardErrorWriter&) = delete;
    StandardErrorWriter& operator=(const StandardErrorWriter&) = delete;

    // Whether a thread of its own writes; without one hand_over takes nothing.
    bool has_thread() const { return m_writer.has_value(); }
    // Hands whole lines over to be written behind what waits, unless more
    // than backlog_bound bytes would wait then, or a write has failed: then
    // they are dropped whole. True when they were handed over. Any thread;
    // never waits.
    bool hand_over(std::string lines, std::size_t backlog_bound);
    // Writes whole lines from the calling thread, one such write after the
    // other: for a writer without a thread of its own.
    void write_directly(const std::string& lines);
    // How many bytes handed over wait to be written.
    std::size_t waiting() const;
    // Waits while what was handed over is being written, and no longer than
    // still_wait after standard error last took something. Once it has given
    // up so, later calls return at once: for a program about to end.
    void finish();

private:
    std::optional<OutputThread> m_writer;
    std::mutex m_direct;
    int m_descriptor;
    std::atomic<bool> m_given_up{false};
};
