/*
 * Prefixes and ends each message, then hands it to the shared standard error writer, or writes it
 * directly when that writer has no thread.
 */
#include "process/standard_error_sink.h"

#include "process/standard_error_writer.h"

#include <utility>

StandardErrorSink::StandardErrorSink(std::string program) : m_prefix(std::move(program) + ": ")
{
    // Started now, before the program's other threads.
    StandardErrorWriter::instance();
}

StandardErrorSink::~StandardErrorSink() { finish(); }

void StandardErrorSink::say(const std::string& text)
{
    std::string line = m_prefix + text + "\n";
    StandardErrorWriter& writer = StandardErrorWriter::instance();
    if (writer.has_thread()) {
        // The message is dropped whole when more than a megabyte would then wait, and the result
        // is not checked.
        writer.hand_over(std::move(line), backlog_bound);
    } else {
        writer.write_directly(line);
    }
}

void StandardErrorSink::finish() { StandardErrorWriter::instance().finish(); }
