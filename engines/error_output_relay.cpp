#include "engines/error_output_relay.h"

#include <csignal>
#include <cstdlib>
#include <pthread.h>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {

// A writer of the program's error output whose thread has SIGPIPE blocked
// (a thread takes the mask of the thread that starts it): a reader that has
// gone makes its write fail, and the signal stays pending on that thread
// alone, where it does nothing.
std::optional<OutputThread> writer_deaf_to_closed_pipes()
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
        return std::optional<OutputThread>(std::in_place, STDERR_FILENO);
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
}

}

ErrorOutputRelay::ErrorOutputRelay() : m_writer(writer_deaf_to_closed_pipes()) {}

ErrorOutputRelay& ErrorOutputRelay::instance()
{
    // Never destroyed: a reader thread may still pass bytes on while the
    // program ends.
    static ErrorOutputRelay* const relay = [] {
        auto* made = new ErrorOutputRelay;
        std::atexit([] {
            if (std::optional<OutputThread>& writer = instance().m_writer) {
                writer->wait_written(end_wait);
            }
        });
        return made;
    }();
    return *relay;
}

void ErrorOutputRelay::pass_on(const char* bytes, std::size_t size)
{
    if (!m_writer || m_writer->waiting() + size > backlog_bound) {
        return;
    }
    m_writer->hand_over(std::string(bytes, size));
}

std::size_t ErrorOutputRelay::waiting() const { return m_writer ? m_writer->waiting() : 0; }
