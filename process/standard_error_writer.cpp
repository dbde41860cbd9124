#include "process/standard_error_writer.h"

#include "process/write_whole.h"

#include <csignal>
#include <cstdlib>
#include <pthread.h>
#include <stdexcept>
#include <unistd.h>

namespace {

// A writer whose thread has SIGPIPE blocked (a thread takes the mask of the
// thread that starts it): a reader that has gone makes its write fail, and
// the signal stays pending on that thread alone, where it does nothing.
std::optional<OutputThread> writer_deaf_to_closed_pipes(int descriptor)
{
    sigset_t pipe_signal;
    sigset_t before;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_signal, &before);
    struct MaskBack {
        const sigset_t& mask;
        ~MaskBack() { pthread_sigmask(SIG_SETMASK, &mask, nullptr); }
    } mask_back{before};
    try {
        return std::optional<OutputThread>(std::in_place, descriptor);
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
}

}

StandardErrorWriter::StandardErrorWriter(int descriptor)
    : m_writer(writer_deaf_to_closed_pipes(descriptor)), m_descriptor(descriptor)
{
}

StandardErrorWriter& StandardErrorWriter::instance()
{
    static StandardErrorWriter* const writer = [] {
        auto* made = new StandardErrorWriter(STDERR_FILENO);
        std::atexit([] { instance().finish(); });
        return made;
    }();
    return *writer;
}

bool StandardErrorWriter::hand_over(std::string lines, std::size_t backlog_bound)
{
    return m_writer && m_writer->hand_over_within(std::move(lines), backlog_bound);
}

void StandardErrorWriter::write_directly(const std::string& lines)
{
    std::lock_guard lock(m_direct);
    write_whole(m_descriptor, lines);
}

std::size_t StandardErrorWriter::waiting() const { return m_writer ? m_writer->waiting() : 0; }

void StandardErrorWriter::finish()
{
    if (!m_writer || m_given_up) {
        return;
    }
    for (std::size_t before = m_writer->waiting(); before > 0 && m_writer->error() == 0;) {
        if (m_writer->wait_written(still_wait)) {
            return;
        }
        const std::size_t now = m_writer->waiting();
        if (now == before) {
            m_given_up = true;
            return;
        }
        before = now;
    }
}
