#include "process/job_control.h"

#include "process/engine_groups.h"
#include "process/program_clock.h"
#include "process/signal_policy.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <pthread.h>

namespace {

constexpr int stop_signals[] = {SIGTSTP, SIGTTIN, SIGTTOU};

// Set while one handler takes a stop: a second stop signal meanwhile, in
// another thread, only stops the program again.
std::atomic<bool> g_taking_stop{false};

void install(int signal);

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
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    sigemptyset(&default_action.sa_mask);
    sigaction(signal, &default_action, nullptr);
    raise(signal);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    install(signal);
    if (first) {
        EngineGroups::signal_all(SIGCONT);
        ProgramClock::stop_ends();
        g_taking_stop = false;
    }
    errno = saved;
}

void install(int signal)
{
    struct sigaction action {};
    action.sa_handler = stop_with_engines;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
}

}

void JobControl::stop_engines_with_program()
{
    static const bool installed = [] {
        for (const int signal : stop_signals) {
            if (!ignored_at_start(signal)) {
                install(signal);
            }
        }
        return true;
    }();
    (void)installed;
}
