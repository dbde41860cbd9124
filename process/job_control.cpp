#include "process/job_control.h"

#include "process/engine_groups.h"
#include "process/program_clock.h"
#include "process/signal_actions.h"
#include "process/signal_policy.h"
#include "process/unseen_stops.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <pthread.h>

namespace {

// Set while one handler takes a stop: a second stop signal meanwhile, in
// another thread, only stops the program again.
std::atomic<bool> g_taking_stop{false};

void stop_with_engines(int signal)
{
    const int saved = errno;
    const bool first = !g_taking_stop.exchange(true);
    if (first) {
        ProgramClock::stop_begins();
        EngineGroups::signal_all(SIGSTOP);
    }
    // The default action stops the program; the signal, blocked while its
    // handler runs, arrives the moment it is unblocked, and the program goes
    // on from there once it is continued.
    SignalActions::reset(signal);
    raise(signal);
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
