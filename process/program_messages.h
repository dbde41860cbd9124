#pragma once

#include "process/message_sink.h"

#include <string>

// The one sink of the program's messages, for every class below the
// program's own code: they say a message here, and the program decides
// where it goes and what names it (StandardErrorSink). While an object of
// this class lives, its sink is the program's; the one before comes back
// when it goes. The program makes it before its threads start, and lets it
// go after they have ended.
class ProgramMessages {
public:
    explicit ProgramMessages(MessageSink& sink);
    ~ProgramMessages();
    ProgramMessages(const ProgramMessages&) = delete;
    ProgramMessages& operator=(const ProgramMessages&) = delete;

    // Says the message through the program's sink; it is dropped while the
    // program has none. Any thread.
    static void say(const std::string& text);

private:
    MessageSink* m_before;
};
