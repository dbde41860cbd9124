#include "process/quit_signals.h"

#include "process/signal_policy.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {

// The write end of the newest pipe, for the handler; -1 while no QuitSignals
// lives.
std::atomic<int> g_write_end{-1};
// Lock-free, so the handler may set it and any thread read it.
std::atomic<int> g_first_signal{0};
static_assert(std::atomic<int>::is_always_lock_free);

void note_signal(int signal)
{
    const int saved = errno;
    int none = 0;
    g_first_signal.compare_exchange_strong(none, signal);
    const char byte = 1;
    // A full pipe already says that a signal came.
    const ssize_t written = write(g_write_end.load(), &byte, 1);
    (void)written;
    errno = saved;
}

}

QuitSignals::QuitSignals(bool closed_output_quits)
{
    int ends[2];
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
        throw std::runtime_error(std::string("QuitSignals: no pipe: ") + std::strerror(errno));
    }
    m_read_end = ends[0];
    m_write_end = ends[1];
    m_outer_write_end = g_write_end.exchange(m_write_end);
    if (m_outer_write_end < 0) {
        g_first_signal = 0;
    }
    struct sigaction action {};
    action.sa_handler = note_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : quit_signals) {
        struct sigaction before {};
        if (!ignored_at_start(signal) && sigaction(signal, &action, &before) == 0) {
            m_caught.emplace_back(signal, before);
        }
    }
    // An ignored SIGPIPE only made the write fail, as the handler does, and a
    // closed output must still stop a tool.
    struct sigaction before {};
    if (closed_output_quits && sigaction(SIGPIPE, &action, &before) == 0) {
        m_caught.emplace_back(SIGPIPE, before);
    }
}

QuitSignals::~QuitSignals()
{
    for (const auto& [signal, before] : m_caught) {
        struct sigaction now {};
        if (sigaction(signal, nullptr, &now) == 0 && now.sa_handler == note_signal) {
            sigaction(signal, &before, nullptr);
        }
    }
    g_write_end = m_outer_write_end;
    close(m_read_end);
    close(m_write_end);
}

bool QuitSignals::take()
{
    bool taken = false;
    char bytes[64];
    while (read(m_read_end, bytes, sizeof bytes) > 0) {
        taken = true;
    }
    return taken;
}

int QuitSignals::first() const { return g_first_signal; }
