#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <vector>

// One process as the system lists it under /proc.
struct ProcessEntry {
    pid_t pid = 0;
    // 'R', 'S', ...; 'Z' for a zombie, which only waits to be reaped.
    char state = 'Z';
    pid_t parent = 0;
    pid_t group = 0;
    // Processor time used by the process and by the children it has reaped.
    std::chrono::milliseconds processor_time{0};
};

// Every process the system lists now; one that ends while the list is read
// is left out.
std::vector<ProcessEntry> list_processes();

// The processor time used so far by the processes of the group (and by the
// children they reaped); nothing when no process of the group is listed.
std::optional<std::chrono::milliseconds> group_processor_time(pid_t group);
