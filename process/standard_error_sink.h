#pragma once

#include "process/message_sink.h"

#include <cstddef>
#include <string>

// A program's messages on its standard error, each begun with the program's
// name ("tournament-runner: ") and ended by a line end. The program's one
// writer of standard error (StandardErrorWriter) writes them, behind and
// never inside the lines of its engines, so that a standard error that does
// not move (a terminal paused with Ctrl+S, a pager on its first page) holds
// up no thread that says one, nor a quit: finish gives it up once it has
// not moved for half a second. While more than a megabyte waits, further
// messages are dropped whole. Where no thread can be started (ulimit -u),
// the thread that says a message writes it.
class StandardErrorSink : public MessageSink {
public:
    explicit StandardErrorSink(std::string program);
    // Finishes.
    ~StandardErrorSink() override;
    StandardErrorSink(const StandardErrorSink&) = delete;
    StandardErrorSink& operator=(const StandardErrorSink&) = delete;

    void say(const std::string& text) override;
    // Waits while what was said is being written, and no longer than half a
    // second after standard error last took something: for a program that
    // is about to end.
    void finish();

private:
    static constexpr std::size_t backlog_bound = 1024 * 1024;

    const std::string m_prefix;
};
