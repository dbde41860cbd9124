#include "process/unseen_stops.h"

#include "process/program_clock.h"
#include "process/signal_policy.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cerrno>
#include <ctime>
#include <poll.h>
#include <pthread.h>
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
// Sent to the watch's thread alone to wake it from its rest once the first
// clock starts: a signal that the program otherwise leaves to its default
// action, which is to ignore it.
constexpr int wake_signal = SIGURG;
// The watch's thread, once it rests on the descriptor.
pthread_t g_watch_thread{};
std::atomic<bool> g_watch_rests{false};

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

// Takes the wake signal sent to this thread, if one waits, without waiting.
void take_wake() noexcept
{
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, wake_signal);
    const timespec no_wait{};
    while (sigtimedwait(&only, nullptr, &no_wait) < 0 && errno == EINTR) {
    }
}

// The watch's thread, which takes no signal: so no handler that changes
// ProgramClock can interrupt it while it changes the clock itself. It looks
// for a waiting SIGCONT instead of taking one, as one that it took before
// ProgramClock::continued would leave the clock's readers free to take the
// time since the stop for a sign of life. While no clock runs it sleeps on
// the descriptor, readable while a SIGCONT waits or once the wake signal
// comes, so that the program at rest wakes no more often for it; without
// one (too few files allowed open) it looks once an allowance, at rest too.
void watch_for_continue(int waiting)
{
    const bool can_rest = waiting >= 0;
    for (;;) {
        const bool clocks_run = g_running_clocks.load() > 0;
        pollfd ready{waiting, POLLIN, 0};
        const int interval = static_cast<int>(look_interval.count());
        poll(&ready, can_rest ? 1 : 0, clocks_run || !can_rest ? interval : -1);
        take_wake();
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
        sigset_t woken = continued;
        sigaddset(&woken, wake_signal);
        const int waiting = signalfd(-1, &woken, SFD_CLOEXEC | SFD_NONBLOCK);
        sigset_t all;
        sigfillset(&all);
        sigset_t before;
        pthread_sigmask(SIG_BLOCK, &all, &before);
        bool running = true;
        try {
            std::thread watch(watch_for_continue, waiting);
            g_watch_thread = watch.native_handle();
            pthread_setname_np(g_watch_thread, watch_thread_name);
            watch.detach();
        } catch (const std::system_error&) {
            running = false;
        }
        pthread_sigmask(SIG_SETMASK, &before, nullptr);
        if (running) {
            g_watch_rests = waiting >= 0;
            // From here on the clock runs only so far past the program's
            // last sign of life.
            ProgramClock::ran_at(std::chrono::steady_clock::now());
            pthread_sigmask(SIG_BLOCK, &continued, nullptr);
        } else if (waiting >= 0) {
            close(waiting);
        }
        return running;
    }();
    (void)started;
}

void UnseenStops::clock_started() noexcept
{
    if (g_running_clocks.fetch_add(1) == 0 && g_watch_rests.load()) {
        pthread_kill(g_watch_thread, wake_signal);
    }
}

void UnseenStops::clock_stopped() noexcept { g_running_clocks.fetch_sub(1); }
