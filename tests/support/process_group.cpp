#include "tests/support/process_group.h"

#include "engines/process_table.h"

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

}
