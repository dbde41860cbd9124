#pragma once

#include <sys/types.h>

// The process groups of the program's running engines, which a signal
// handler may signal all at once (JobControl stops them with the program and
// continues them with it). Each engine leads a group of its own, out of the
// reach of the terminal's Ctrl+Z. Any thread.
class EngineGroups {
public:
    // How many groups are held at most; a further engine is not stopped with
    // the program.
    static constexpr int capacity = 256;

    // An engine now leads the group.
    static void add(pid_t group);
    // The group is about to be let go (its leader reaped): once this
    // returns, no signal of this class reaches it.
    static void remove(pid_t group);
    // Sends the signal to every group held; async-signal-safe.
    static void signal_all(int signal) noexcept;
};
