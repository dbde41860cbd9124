#include "process/engine_groups.h"

#include <atomic>
#include <csignal>
#include <sched.h>

namespace {

// 0 marks a free slot.
std::atomic<pid_t> g_groups[EngineGroups::capacity];
// How many handlers are signalling the groups at this moment.
std::atomic<int> g_signalling{0};
static_assert(std::atomic<pid_t>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

}

void EngineGroups::add(pid_t group)
{
    for (std::atomic<pid_t>& slot : g_groups) {
        pid_t free = 0;
        if (slot.compare_exchange_strong(free, group)) {
            return;
        }
    }
}

void EngineGroups::remove(pid_t group)
{
    for (std::atomic<pid_t>& slot : g_groups) {
        pid_t held = group;
        slot.compare_exchange_strong(held, 0);
    }
    // A handler that read the group before it went may still be sending to
    // it: the group keeps its number until the caller reaps its leader.
    while (g_signalling.load() != 0) {
        sched_yield();
    }
}

void EngineGroups::signal_all(int signal) noexcept
{
    g_signalling.fetch_add(1);
    for (std::atomic<pid_t>& slot : g_groups) {
        if (const pid_t group = slot.load(); group > 0) {
            kill(-group, signal);
        }
    }
    g_signalling.fetch_sub(1);
}
