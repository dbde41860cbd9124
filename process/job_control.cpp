#include "process/job_control.h"

#include "process/engine_groups.h"
#include "process/program_clock.h"
#include "process/signal_actions.h"
#include "process/signal_policy.h"
#include "process/unseen_stops.h"

#include <atomic>
#include <chrono>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <pthread.h>
#include <unistd.h>

namespace {

// Set while one handler takes a stop: a second stop signal meanwhile, in
// another thread, only stops the program again.
std::atomic<bool> g_taking_stop{false};

// Whether the program's group holds the terminal that one of the standard
// descriptors is: a background job that read or wrote it was brought to the
// foreground (fg) since. Async-signal-safe.
bool in_foreground() noexcept
{
    for (const int descriptor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (tcgetpgrp(descriptor) > 0) {
            return !JobControl::in_background_on(descriptor);
        }
    }
    return false;
}

// Takes the stop signal that waits for this thread, without waiting.
void drop_waiting(int signal) noexcept
{
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    const timespec no_wait{};
    while (sigtimedwait(&only, nullptr, &no_wait) < 0 && errno == EINTR) {
    }
}

void stop_with_engines(int signal)
{
    const int saved = errno;
    const auto taken = std::chrono::steady_clock::now();
    const bool first = !g_taking_stop.exchange(true);
    // A continue that waits now came since the signal was taken: it is
    // looked for before the stop is sent, which discards it, as the system
    // discards any continue that a stop follows.
    const bool continued = ProgramClock::continue_since(taken);
    // The stop is sent at once with the signal's default action, to wait,
    // blocked while its handler runs, for the moment the handler unblocks
    // it: a continue that comes from here on (fg, bg, SIGCONT from outside)
    // discards it in turn, and the program goes on.
    SignalActions::reset(signal);
    raise(signal);
    if (first) {
        ProgramClock::stop_begins();
        EngineGroups::signal_all(SIGSTOP);
    }
    // The stop is taken back for a continue that came since the signal was
    // taken (one that waited then, or one that the watch for unseen stops,
    // the only thread that takes them, took meanwhile), and for a job
    // stopped for touching the terminal that is in the foreground by now:
    // fg gave it the terminal, with a continue, or with none (bash sends
    // none to a job that it has not seen stop yet).
    if (continued || ProgramClock::continue_since(taken) || (signal != SIGTSTP && in_foreground())) {
        drop_waiting(signal);
    }
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    SignalActions::take(signal, stop_with_engines);
    if (first) {
        EngineGroups::signal_all(SIGCONT);
        ProgramClock::stop_ends();
        g_taking_stop = false;
    }
    errno = saved;
}

}

void JobControl::follow_stops()
{
    static const bool followed = [] {
        for (const ProgramSignal& entry : program_signals) {
            if (entry.meaning == SignalMeaning::stop) {
                SignalActions::take(entry.number, stop_with_engines);
            }
        }
        UnseenStops::watch();
        return true;
    }();
    (void)followed;
}

bool JobControl::in_background_on(int descriptor) noexcept
{
    const pid_t holder = tcgetpgrp(descriptor);
    return holder > 0 && holder != getpgrp();
}
