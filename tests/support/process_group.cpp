#include "tests/support/process_group.h"

#include "engines/process_table.h"
#include "tests/support/test_time.h"

#include <csignal>
#include <thread>

namespace torvane_test {

bool process_group_running(pid_t group)
{
    for (const ProcessEntry& process : list_processes()) {
        if (process.group == group && process.state != 'Z') {
            return true;
        }
    }
    return false;
}

bool process_stopped(pid_t pid)
{
    for (const ProcessEntry& process : list_processes()) {
        if (process.pid == pid) {
            return process.state == 'T';
        }
    }
    return false;
}

std::vector<pid_t> child_processes(pid_t parent)
{
    std::vector<pid_t> found;
    for (const ProcessEntry& process : list_processes()) {
        if (process.parent == parent) {
            found.push_back(process.pid);
        }
    }
    return found;
}

std::chrono::steady_clock::duration signal_until_ended(pid_t leader, int signal, bool to_group, Bound bound)
{
    const auto start = std::chrono::steady_clock::now();
    ::kill(to_group ? -leader : leader, signal);
    const auto deadline = start + scaled(bound);
    while (process_group_running(leader)) {
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(-leader, SIGKILL);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return std::chrono::steady_clock::now() - start;
}

bool group_left_running(pid_t group)
{
    if (!process_group_running(group)) {
        return false;
    }
    ::kill(-group, SIGKILL);
    return true;
}

}
