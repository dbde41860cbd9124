/*
 * Lists the system's processes by parsing the stat line of each numeric folder under /proc into a
 * ProcessEntry, and sums processor time over one process group. Entries whose stat line cannot be
 * parsed are skipped. Clock ticks become milliseconds through the system's tick rate.
 */
#include "engines/process_table.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

namespace {

std::chrono::milliseconds ticks_to_time(long long ticks)
{
    // Queried once; a non-positive rate makes every time 0.
    static const long ticks_per_second = sysconf(_SC_CLK_TCK);
    if (ticks_per_second <= 0) {
        return std::chrono::milliseconds(0);
    }
    // Multiplying before dividing keeps fractions: 250 ticks at 100 per second give 2500 ms.
    return std::chrono::milliseconds(ticks * 1000 / ticks_per_second);
}

// Reads "/proc/PID/stat": "pid (command) state ppid pgrp session tty tpgid
// flags minflt cminflt majflt cmajflt utime stime cutime cstime ...", where
// the command may hold blanks and brackets of its own.
std::optional<ProcessEntry> read_stat(const std::filesystem::path& folder, pid_t pid)
{
    std::ifstream stat(folder / "stat");
    std::string text;
    std::getline(stat, text);
    // The last ')' ends the command even when the command holds brackets itself.
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos) {
        return std::nullopt;
    }
    std::istringstream fields(text.substr(close + 1));
    ProcessEntry process;
    process.pid = pid;
    long long skipped = 0;
    long long user = 0, system = 0, children_user = 0, children_system = 0;
    fields >> process.state >> process.parent >> process.group;
    // Skips fields 6 to 13, session through cmajflt, so utime comes next.
    for (int field = 6; field <= 13; ++field) {
        fields >> skipped;
    }
    fields >> user >> system >> children_user >> children_system;
    // An unreadable or short line, as from a process that ended, fails the stream.
    if (!fields) {
        return std::nullopt;
    }
    process.processor_time = ticks_to_time(user + system + children_user + children_system);
    return process;
}

}

std::vector<ProcessEntry> list_processes()
{
    std::vector<ProcessEntry> found;
    std::error_code error;
    for (std::filesystem::directory_iterator entry("/proc", error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        if (const auto process = read_stat(entry->path(), static_cast<pid_t>(std::stol(name)))) {
            found.push_back(*process);
        }
    }
    return found;
}

std::optional<std::chrono::milliseconds> group_processor_time(pid_t group)
{
    std::optional<std::chrono::milliseconds> total;
    for (const ProcessEntry& process : list_processes()) {
        if (process.group == group) {
            // The first match starts the total at zero, so a group with no listed process stays
            // empty.
            total = total.value_or(std::chrono::milliseconds(0)) + process.processor_time;
        }
    }
    return total;
}
