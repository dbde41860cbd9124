#include "process/unseen_stops.h"

#include "process/program_clock.h"
#include "process/signal_policy.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace {

// How often the program is noted to run while a clock runs and no thread
// reads the clock: once an allowance, so that a stop it could not see counts
// that much at most (the clock's readers note it too, and keep it from
// stopping short).
constexpr std::chrono::milliseconds look_interval = ProgramClock::unseen_stop_allowance;

// The watch's thread, by name (ps -L, /proc/PID/task/TID/comm).
constexpr const char* watch_thread_name = "unseen-stops";

// How many clocks run now (UnseenStops::clock_started).
std::atomic<int> g_running_clocks{0};
// Written once the first clock starts, to wake the watch from its rest; -1
// while there is none.
std::atomic<int> g_wake{-1};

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

// The descriptors that the watch sleeps on: readable while a SIGCONT waits
// (which stays waiting for ProgramClock::continued to take), and once the
// first clock starts. -1 for one that could not be made (too few files
// allowed open): the watch then looks once an allowance, at rest too.
struct WatchDescriptors {
    int continued = -1;
    int wake = -1;
};

// The watch's thread, which takes no signal: so no handler that changes
// ProgramClock can interrupt it while it changes the clock itself. It looks
// for a waiting SIGCONT instead of taking one, as one that it took before
// ProgramClock::continued would leave the clock's readers free to take the
// time since the stop for a sign of life. While no clock runs it sleeps
// until a SIGCONT comes or a clock starts: the program at rest wakes no
// more often for it.
void watch_for_continue(WatchDescriptors descriptors)
{
    pthread_setname_np(pthread_self(), watch_thread_name);
    const bool can_rest = descriptors.continued >= 0 && descriptors.wake >= 0;
    for (;;) {
        const bool clocks_run = g_running_clocks.load() > 0;
        pollfd ready[] = {{descriptors.continued, POLLIN, 0}, {descriptors.wake, POLLIN, 0}};
        const int interval = static_cast<int>(look_interval.count());
        if (poll(ready, 2, clocks_run || !can_rest ? interval : -1) > 0 && ready[1].revents != 0) {
            std::uint64_t count = 0;
            (void)!read(descriptors.wake, &count, sizeof count);
        }
        // A moment read after a stop could be taken for one before it: one
        // read while SIGCONT waits is left to the continue.
        const auto moment = std::chrono::steady_clock::now();
        if (continue_pending()) {
            ProgramClock::continued();
        } else if (g_running_clocks.load() > 0 || !can_rest) {
            ProgramClock::ran_at(moment);
        }
    }
}

}

void UnseenStops::watch()
{
    static const bool started = [] {
        const sigset_t continued = only_continue();
        WatchDescriptors descriptors;
        descriptors.continued = signalfd(-1, &continued, SFD_CLOEXEC | SFD_NONBLOCK);
        descriptors.wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        sigset_t all;
        sigfillset(&all);
        sigset_t before;
        pthread_sigmask(SIG_BLOCK, &all, &before);
        bool running = true;
        try {
            std::thread(watch_for_continue, descriptors).detach();
        } catch (const std::system_error&) {
            running = false;
        }
        pthread_sigmask(SIG_SETMASK, &before, nullptr);
        if (running) {
            g_wake = descriptors.wake;
            // From here on the clock runs only so far past the program's
            // last sign of life.
            ProgramClock::ran_at(std::chrono::steady_clock::now());
            pthread_sigmask(SIG_BLOCK, &continued, nullptr);
        } else {
            for (const int descriptor : {descriptors.continued, descriptors.wake}) {
                if (descriptor >= 0) {
                    close(descriptor);
                }
            }
        }
        return running;
    }();
    (void)started;
}

void UnseenStops::clock_started() noexcept
{
    if (g_running_clocks.fetch_add(1) == 0) {
        if (const int wake = g_wake.load(); wake >= 0) {
            const std::uint64_t one = 1;
            (void)!write(wake, &one, sizeof one);
        }
    }
}

void UnseenStops::clock_stopped() noexcept { g_running_clocks.fetch_sub(1); }
