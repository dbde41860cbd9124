#include "process/quit_signals.h"
#include "process/signal_actions.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

void earlier_handler(int) {}

// The action the signal has now is the handler, or SIG_IGN.
bool acts_with(int signal, void (*handler)(int))
{
    struct sigaction now {};
    return ::sigaction(signal, nullptr, &now) == 0 && now.sa_handler == handler;
}

// Once the last quit watch ends, each signal it took has the action it had
// before the first: a handler of the program's own, or SIGPIPE ignored (as a
// library leaves it), not their default actions. Another watch made and
// ended later gives them back again.
TEST(QuitSignals, TheActionsBeforeTheWatchAreGivenBackAtItsEnd)
{
    const pid_t program = ::fork();
    if (program == 0) {
        SignalActions::note_start();
        std::signal(SIGTERM, earlier_handler);
        std::signal(SIGQUIT, earlier_handler);
        std::signal(SIGPIPE, SIG_IGN);
        int fault = 0;
        for (int watch = 0; watch < 2; ++watch) {
            {
                const QuitSignals signals(true);
                if (acts_with(SIGTERM, earlier_handler) || acts_with(SIGPIPE, SIG_IGN))
                    fault |= 1;
            }
            if (!acts_with(SIGTERM, earlier_handler) || !acts_with(SIGQUIT, earlier_handler) ||
                !acts_with(SIGPIPE, SIG_IGN) || !acts_with(SIGINT, SIG_DFL))
                fault |= 2;
        }
        ::_exit(fault);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(program, &status, 0), program);
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status) & 1, 0) << "the watch did not take the signals";
    EXPECT_EQ(WEXITSTATUS(status) & 2, 0) << "the actions from before the watch are not back";
}

}
