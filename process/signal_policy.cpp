/*
 * Reads the start dispositions of the kept signals once, prepares the program's start, and sets
 * default actions for engines and ignore for the quit signals.
 */
#include "process/signal_policy.h"

#include "process/job_control.h"

#include <fcntl.h>
#include <unistd.h>

namespace {

// The signals whose disposition at the start is kept.
constexpr int kept_signals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU};

bool ignored_now(int signal)
{
    struct sigaction current {};
    return sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

}

bool ignored_at_start(int signal)
{
    // Filled on the first call only: whatever that call sees is taken as the state at the start.
    static const sigset_t ignored = [] {
        sigset_t set;
        sigemptyset(&set);
        for (const int kept : kept_signals) {
            if (ignored_now(kept)) {
                sigaddset(&set, kept);
            }
        }
        return set;
    }();
    return sigismember(&ignored, signal) == 1;
}

void ignore_quit_signals()
{
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    for (const int signal : quit_signals) {
        sigaction(signal, &ignore, nullptr);
    }
}

void prepare_program_start()
{
    // Called first, so that the start dispositions are read before anything changes them.
    ignored_at_start(SIGTERM);
    // open returns the lowest free descriptor: with 0 and 2 closed it gets 0, then 2, then 3,
    // which it closes before it stops.
    for (;;) {
        const int opened = open("/dev/null", O_RDWR);
        if (opened < 0) {
            break;
        }
        if (opened > STDERR_FILENO) {
            close(opened);
            break;
        }
    }
    JobControl::stop_engines_with_program();
}

void give_engine_default_signals() noexcept
{
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    sigemptyset(&default_action.sa_mask);
    // Skipped, because their actions cannot be changed.
    for (int signal = 1; signal < NSIG; ++signal) {
        if (signal != SIGKILL && signal != SIGSTOP) {
            sigaction(signal, &default_action, nullptr);
        }
    }
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
}
