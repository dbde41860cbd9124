/*
 * Inspects processes through the shared process list and /proc, and signals process groups,
 * polling every 20 ms up to a scaled bound and killing whatever outlives it.
 */
#include "tests/support/process_group.h"

#include "engines/process_table.h"
#include "tests/support/test_time.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <sys/syscall.h>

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

bool blocked_writing_output(pid_t pid)
{
    const auto read_file = [](const std::filesystem::path& path) {
        std::ifstream in(path);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    };
    std::error_code error;
    // The error_code form gives an empty loop when the process is gone, so the answer is false
    // rather than a throw.
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        // The syscall file starts with the call's number and its first argument in hex, so 0x1 is
        // descriptor 1, standard output.
        std::istringstream call(read_file(task.path() / "syscall"));
        long number = -1;
        std::string descriptor;
        call >> number >> descriptor;
        const std::string stat = read_file(task.path() / "stat");
        // The state follows the last ") " because the command name inside the parentheses may
        // itself hold spaces or parentheses; S is an interruptible sleep.
        const std::size_t state = stat.rfind(") ");
        if (number == SYS_write && descriptor == "0x1" && state != std::string::npos && stat[state + 2] == 'S') {
            return true;
        }
    }
    return false;
}

long resident_kib(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmRSS:")) {
            // The line reads like "VmRSS:    1234 kB"; stol skips the leading blanks and stops at
            // the space before kB, giving 1234.
            return std::stol(line.substr(6));
        }
    }
    return 0;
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
