/*
 * Registers signal actions through sigaction. g_before keeps the action a signal had when take
 * first replaced it, and g_kept marks that record as valid. take refuses the signals the policy
 * keeps ignored that were ignored at the start. give_back restores a kept record once, and ignore
 * drops the record.
 */
#include "process/signal_actions.h"

#include "process/signal_policy.h"

#include <atomic>
#include <csignal>

namespace {

std::atomic<bool> g_start_noted{false};
sigset_t g_ignored_at_start;
// The action of each signal before the program took it; valid while kept.
struct sigaction g_before[NSIG];
std::atomic<bool> g_kept[NSIG];
static_assert(std::atomic<bool>::is_always_lock_free);

bool valid(int signal) { return signal > 0 && signal < NSIG; }

bool kept_ignored(int signal)
{
    for (const ProgramSignal& entry : program_signals) {
        if (entry.number == signal) {
            // A signal missing from program_signals is never kept ignored, so take always installs
            // its handler.
            return entry.kept_ignored && SignalActions::ignored_at_start(signal);
        }
    }
    return false;
}

void set_action(int signal, void (*handler)(int)) noexcept
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

}

void SignalActions::note_start()
{
    // The exchange lets only the first call fill g_ignored_at_start.
    if (g_start_noted.exchange(true)) {
        return;
    }
    sigemptyset(&g_ignored_at_start);
    for (const ProgramSignal& entry : program_signals) {
        struct sigaction current {};
        if (sigaction(entry.number, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) {
            sigaddset(&g_ignored_at_start, entry.number);
        }
    }
}

bool SignalActions::ignored_at_start(int signal)
{
    note_start();
    return sigismember(&g_ignored_at_start, signal) == 1;
}

bool SignalActions::take(int signal, void (*handler)(int)) noexcept
{
    if (!valid(signal) || kept_ignored(signal)) {
        return false;
    }
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    struct sigaction before {};
    if (sigaction(signal, &action, &before) != 0) {
        return false;
    }
    // Only the first take since the last give_back keeps its before action; a second take would
    // otherwise keep the program's own handler as the one to give back.
    if (!g_kept[signal].load()) {
        g_before[signal] = before;
        g_kept[signal] = true;
    }
    return true;
}

void SignalActions::give_back(int signal) noexcept
{
    if (valid(signal) && g_kept[signal].exchange(false)) {
        sigaction(signal, &g_before[signal], nullptr);
    }
}

void SignalActions::reset(int signal) noexcept { set_action(signal, SIG_DFL); }

void SignalActions::ignore(int signal) noexcept
{
    if (valid(signal)) {
        // Cleared first, so a later give_back cannot bring back the action from before.
        g_kept[signal] = false;
        set_action(signal, SIG_IGN);
    }
}

void SignalActions::give_engine_defaults() noexcept
{
    for (int signal = 1; signal < NSIG; ++signal) {
        // sigaction fails for these two.
        if (signal != SIGKILL && signal != SIGSTOP) {
            set_action(signal, SIG_DFL);
        }
    }
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
}
