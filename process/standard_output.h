#pragma once

#include <atomic>
#include <streambuf>
#include <string>

// Standard output of a tool that keeps why a write failed: a full disk
// (/dev/full), a pipe whose reader is gone. While it lives it is the buffer of
// std::cout, buffered as the C library buffers standard output: on a terminal
// a line goes out at its end, elsewhere once a block is full; all of it at
// each flush. Once a write has failed the rest is dropped.
class StandardOutput : public std::streambuf {
public:
    // The exit status of a tool whose standard output could not be written
    // (EX_IOERR of sysexits.h), unless a signal stopped it first.
    static constexpr int write_failure_status = 74;

    // Takes std::cout over.
    StandardOutput();
    // Writes what is left and gives std::cout its buffer back.
    ~StandardOutput() override;
    StandardOutput(const StandardOutput&) = delete;
    StandardOutput& operator=(const StandardOutput&) = delete;

    // Writes what is held; false once any write has failed. The thread that
    // writes to std::cout.
    bool flush_all();
    // Whether a write has failed; any thread.
    bool failed() const { return m_error != 0; }
    // Why the first write failed ("No space left on device"); empty while
    // none has. Any thread.
    std::string failure() const;

protected:
    int_type overflow(int_type character) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;

private:
    bool write_held();

    // How much is held before it is written; 1 writes each line at its end.
    std::size_t m_block;
    std::string m_held;
    std::atomic<int> m_error{0};
    std::streambuf* m_before;
};
