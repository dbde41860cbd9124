#include "process/quit_signals.h"

#include "process/signal_actions.h"
#include "process/signal_policy.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {

// The pipe that the living QuitSignals share, and how many live.
std::mutex g_holders_mutex;
int g_holders = 0;
int g_read_end = -1;
// For the handler: -1 while none lives.
std::atomic<int> g_write_end{-1};
// Lock-free, so the handler may set it and any thread read it.
std::atomic<int> g_first_signal{0};
static_assert(std::atomic<int>::is_always_lock_free);

bool quits(const ProgramSignal& entry, bool closed_output_quits)
{
    return entry.meaning == SignalMeaning::quit ||
           (closed_output_quits && entry.meaning == SignalMeaning::closed_output);
}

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

std::string no_pipe_words(int error)
{
    if (error == EMFILE) {
        return "the limit of open files (ulimit -n) is too low to run: no file is left to watch for Ctrl+C";
    }
    return std::string("Ctrl+C cannot be watched for: ") + std::strerror(error);
}

}

QuitSignals::QuitSignals(bool closed_output_quits)
{
    std::lock_guard lock(g_holders_mutex);
    if (g_holders == 0) {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
            throw std::runtime_error(no_pipe_words(errno));
        }
        g_read_end = ends[0];
        g_write_end = ends[1];
        g_first_signal = 0;
    }
    ++g_holders;
    for (const ProgramSignal& entry : program_signals) {
        if (quits(entry, closed_output_quits)) {
            SignalActions::take(entry.number, note_signal);
        }
    }
}

QuitSignals::~QuitSignals()
{
    std::lock_guard lock(g_holders_mutex);
    if (--g_holders > 0) {
        return;
    }
    // Every signal that one of them may have taken; give_back leaves the
    // others as they are.
    for (const ProgramSignal& entry : program_signals) {
        if (quits(entry, true)) {
            SignalActions::give_back(entry.number);
        }
    }
    close(g_write_end.exchange(-1));
    close(g_read_end);
    g_read_end = -1;
}

int QuitSignals::descriptor() const { return g_read_end; }

bool QuitSignals::take()
{
    bool taken = false;
    char bytes[64];
    while (read(g_read_end, bytes, sizeof bytes) > 0) {
        taken = true;
    }
    return taken;
}

int QuitSignals::first() const { return g_first_signal; }

void ignore_quit_signals()
{
    for (const ProgramSignal& entry : program_signals) {
        if (entry.meaning == SignalMeaning::quit) {
            SignalActions::ignore(entry.number);
        }
    }
}
