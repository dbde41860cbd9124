/*
 * Ends a tool after a quit signal by raising that signal again under its default action; any other
 * signal only yields 128 plus its number.
 */
#include "process/program_end.h"

#include "process/signal_actions.h"
#include "process/signal_policy.h"

#include <csignal>
#include <pthread.h>
#include <sys/resource.h>

int end_after_signal(int signal)
{
    if (signal_means(signal, SignalMeaning::quit)) {
        if (signal == SIGQUIT) {
            rlimit core{};
            getrlimit(RLIMIT_CORE, &core);
            core.rlim_cur = 0;
            setrlimit(RLIMIT_CORE, &core);
        }
        SignalActions::reset(signal);
        sigset_t only;
        sigemptyset(&only);
        sigaddset(&only, signal);
        // A signal blocked in this thread would stay pending, and raise would return.
        pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
        raise(signal);
    }
    return exit_status_after(signal);
}
