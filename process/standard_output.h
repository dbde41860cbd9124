#pragma once

#include "process/output_thread.h"
#include "process/quit_signals.h"

#include <atomic>
#include <cstddef>
#include <optional>
#include <streambuf>
#include <string>

// Standard output of a tool that keeps why a write failed: a full disk
// (/dev/full), a pipe whose reader is gone. While it lives it is the buffer of
// std::cout, buffered as the C library buffers standard output: on a
// terminal a line goes out at its end, elsewhere once a block is full; all
// of it at each flush. What goes out is written by the thread that prints,
// or by a thread of its own, so that an output that does not move (a
// terminal paused with Ctrl+S, a pager that reads no more) holds printing up
// never, or only while a bounded amount waits and no quit signal has come.
// Once a write has failed the rest is dropped.
class StandardOutput : public std::streambuf {
public:
    // The exit status of a tool whose standard output could not be written
    // (EX_IOERR of sysexits.h), unless a signal stopped it first.
    static constexpr int write_failure_status = 74;

    // Takes std::cout over, written by the thread that prints.
    StandardOutput();
    // Takes std::cout over, written by a thread of its own; flush_all
    // waits for the output only a while once one of the signals has come.
    // Without a bound, printing never waits. With one, a flush, or a block
    // that fills, waits while more than that many bytes wait to be written,
    // until a write has failed or one of the signals has come: nothing
    // printed is left out, and what waits stays bounded. Throws
    // std::runtime_error, in the user's words, when its thread cannot be
    // started.
    explicit StandardOutput(const QuitSignals& signals, std::optional<std::size_t> backlog_bound = std::nullopt);
    // Gives std::cout its buffer back, and what is left to be written to the
    // writing thread, if any, without waiting for it.
    ~StandardOutput() override;
    StandardOutput(const StandardOutput&) = delete;
    StandardOutput& operator=(const StandardOutput&) = delete;

    // Writes what is held; false once any write has failed, or while
    // something waits. With a thread of its own, waits until all is
    // written, and once one of the signals has come, half a second at most
    // (the output may never move again). The thread that prints.
    bool flush_all();
    // Whether a write has failed; any thread.
    bool failed() const { return error() != 0; }
    // Why the first write failed ("No space left on device"), or that
    // flush_all stopped waiting after a signal; empty while neither
    // happened. Any thread.
    std::string failure() const;
    // How many bytes were printed and wait for a thread of its own to
    // write them; 0 without one. The thread that prints.
    std::size_t waiting() const;

protected:
    int_type overflow(int_type character) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;

private:
    bool write_held();
    void wait_for_room() const;
    int error() const;

    // How much is held before it is written; 1 writes each line at its end.
    std::size_t m_block;
    std::string m_held;
    std::atomic<int> m_error{0};
    std::streambuf* m_before;
    // The signals after which flush_all waits only a while, with a thread of
    // its own.
    const QuitSignals* m_signals = nullptr;
    std::optional<OutputThread> m_writer;
    // How much may wait for the thread of its own before printing waits.
    std::optional<std::size_t> m_backlog_bound;
    // Whether flush_all stopped waiting for the output after a signal.
    std::atomic<bool> m_given_up{false};
};
