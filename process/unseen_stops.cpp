#include "process/unseen_stops.h"

#include "process/program_clock.h"
#include "process/signal_policy.h"

#include <chrono>
#include <csignal>
#include <pthread.h>
#include <system_error>
#include <thread>

namespace {

// How often the program is noted to run while no thread reads the clock:
// once an allowance, so that a stop it could not see counts that much at most
// (the clock's readers note it too, and keep it from stopping short).
constexpr std::chrono::milliseconds look_interval = ProgramClock::unseen_stop_allowance;

// The signals that continue the program (signal_policy.h).
sigset_t only_continue()
{
    sigset_t set;
    sigemptyset(&set);
    for (const ProgramSignal& entry : program_signals) {
        if (entry.meaning == SignalMeaning::continued) {
            sigaddset(&set, entry.number);
        }
    }
    return set;
}

bool continue_pending()
{
    sigset_t pending;
    if (sigpending(&pending) != 0) {
        return false;
    }
    for (const ProgramSignal& entry : program_signals) {
        if (entry.meaning == SignalMeaning::continued && sigismember(&pending, entry.number) == 1) {
            return true;
        }
    }
    return false;
}

// The watch's thread, which takes no signal: so no handler that changes
// ProgramClock can interrupt it while it changes the clock itself. It looks
// for a waiting SIGCONT instead of waiting for one, as one that it took
// before ProgramClock::continued would leave the clock's readers free to
// take the time since the stop for a sign of life.
void watch_for_continue()
{
    for (;;) {
        std::this_thread::sleep_for(look_interval);
        // A moment read after a stop could be taken for one before it: one
        // read while SIGCONT waits is left to the continue.
        const auto moment = std::chrono::steady_clock::now();
        if (continue_pending()) {
            ProgramClock::continued();
        } else {
            ProgramClock::ran_at(moment);
        }
    }
}

}

void UnseenStops::watch()
{
    static const bool started = [] {
        sigset_t all;
        sigfillset(&all);
        sigset_t before;
        pthread_sigmask(SIG_BLOCK, &all, &before);
        bool running = true;
        try {
            std::thread(watch_for_continue).detach();
        } catch (const std::system_error&) {
            running = false;
        }
        pthread_sigmask(SIG_SETMASK, &before, nullptr);
        if (running) {
            // From here on the clock runs only so far past the program's
            // last sign of life.
            ProgramClock::ran_at(std::chrono::steady_clock::now());
            const sigset_t continued = only_continue();
            pthread_sigmask(SIG_BLOCK, &continued, nullptr);
        }
        return running;
    }();
    (void)started;
}
