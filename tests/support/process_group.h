#pragma once

#include "tests/support/test_time.h"

#include <sys/types.h>

#include <chrono>
#include <vector>

namespace torvane_test {

// Whether a process of the group is still running (zombies, which only wait
// to be reaped, do not count).
bool process_group_running(pid_t group);
// Whether the process is stopped (by a signal such as SIGSTOP or Ctrl+Z's).
bool process_stopped(pid_t pid);
// Whether a thread of the process sleeps in a write to its standard output,
// as one does on a pipe that is full and that nobody reads.
bool blocked_writing_output(pid_t pid);
// The memory that the process holds (its resident set) in KiB; 0 once it has
// ended.
long resident_kib(pid_t pid);
// The processes whose parent is the given one, zombies included.
std::vector<pid_t> child_processes(pid_t parent);
// Sends the signal to a process in a group of its own (to the whole group
// when to_group, as a terminal's Ctrl+C does) and waits until the group has
// ended or the bound (given for a plain build, scaled here) has passed, when
// the group is killed. Returns how long it took to end by itself, or the
// whole wait.
std::chrono::steady_clock::duration signal_until_ended(pid_t leader, int signal, bool to_group, Bound bound);
// Whether a process of the group still runs; such a group is killed, so that
// a failing test leaves nothing behind.
bool group_left_running(pid_t group);

}
