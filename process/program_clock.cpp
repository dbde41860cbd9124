#include "process/program_clock.h"

#include <atomic>
#include <cstdint>
#include <ctime>

namespace {

// A sequence count: odd while a stop's beginning or end is being written,
// so that a reader never pairs the stopped total of one with the other's.
std::atomic<std::uint64_t> g_generation{0};
// The time spent stopped so far, and when the stop being taken began (0
// while none is).
std::atomic<std::int64_t> g_stopped_ns{0};
std::atomic<std::int64_t> g_stop_began_ns{0};
static_assert(std::atomic<std::int64_t>::is_always_lock_free && std::atomic<std::uint64_t>::is_always_lock_free);

// The steady clock of the system (the one std::chrono::steady_clock reads);
// clock_gettime may be called in a signal handler.
std::int64_t steady_ns() noexcept
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

}

ProgramClock::time_point ProgramClock::now() noexcept
{
    for (;;) {
        const std::uint64_t generation = g_generation.load(std::memory_order_acquire);
        if (generation % 2 != 0) {
            continue;
        }
        const std::int64_t began = g_stop_began_ns.load(std::memory_order_acquire);
        const std::int64_t stopped = g_stopped_ns.load(std::memory_order_acquire);
        const std::int64_t at = began != 0 ? began : steady_ns();
        if (g_generation.load(std::memory_order_acquire) == generation) {
            return time_point(duration(at - stopped));
        }
    }
}

void ProgramClock::stop_begins() noexcept
{
    g_generation.fetch_add(1, std::memory_order_acq_rel);
    const std::int64_t now = steady_ns();
    g_stop_began_ns.store(now != 0 ? now : 1, std::memory_order_release);
    g_generation.fetch_add(1, std::memory_order_acq_rel);
}

void ProgramClock::stop_ends() noexcept
{
    g_generation.fetch_add(1, std::memory_order_acq_rel);
    const std::int64_t began = g_stop_began_ns.load(std::memory_order_acquire);
    if (began != 0) {
        g_stopped_ns.fetch_add(steady_ns() - began, std::memory_order_acq_rel);
        g_stop_began_ns.store(0, std::memory_order_release);
    }
    g_generation.fetch_add(1, std::memory_order_acq_rel);
}
