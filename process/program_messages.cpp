/*
 * Keeps one sink pointer behind a mutex; each object installs its sink when made and puts back the
 * previous one when it ends, so objects must end in reverse order of making.
 */
#include "process/program_messages.h"

#include <mutex>

namespace {

std::mutex sink_mutex;
MessageSink* program_sink = nullptr;

}

ProgramMessages::ProgramMessages(MessageSink& sink)
{
    std::lock_guard lock(sink_mutex);
    m_before = program_sink;
    program_sink = &sink;
}

ProgramMessages::~ProgramMessages()
{
    std::lock_guard lock(sink_mutex);
    program_sink = m_before;
}

void ProgramMessages::say(const std::string& text)
{
    std::lock_guard lock(sink_mutex);
    if (program_sink) {
        program_sink->say(text);
    }
}
