#pragma once

#include <string>

// Where a program's messages to its user go, other than its windows and its
// standard output: a fault it met, why something was not done. A message is
// one line, or a few, given without its last line end.
class MessageSink {
public:
    virtual ~MessageSink() = default;

    // Takes one message; any thread, and never waits for a reader.
    virtual void say(const std::string& text) = 0;
};
