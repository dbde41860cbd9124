#include "process/program_clock.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <ctime>

namespace {

// A sequence count: odd while a writer (a stop's handler, the watch for
// stops it could not see) changes the values below, so that a reader never
// pairs the values of one change with another's. Writers take turns by
// making it odd.
std::atomic<std::uint64_t> g_generation{0};
// The time spent stopped so far, and when the stop being taken began (0
// while none is).
std::atomic<std::int64_t> g_stopped_ns{0};
std::atomic<std::int64_t> g_stop_began_ns{0};
// The latest moment the program was known to run; 0 while unwatched.
std::atomic<std::int64_t> g_ran_ns{0};
// When the latest stop left out ended; 0 before the first.
std::atomic<std::int64_t> g_stop_ended_ns{0};
// When continued last found a SIGCONT waiting, just before it took it; 0
// before the first.
std::atomic<std::int64_t> g_continue_taken_ns{0};
static_assert(std::atomic<std::int64_t>::is_always_lock_free && std::atomic<std::uint64_t>::is_always_lock_free);

constexpr std::int64_t allowance_ns =
    std::chrono::duration_cast<std::chrono::nanoseconds>(ProgramClock::unseen_stop_allowance).count();

// The steady clock of the system (the one std::chrono::steady_clock reads);
// clock_gettime may be called in a signal handler.
std::int64_t steady_ns() noexcept
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Whether a SIGCONT waits for the watch of stops that the program could not
// see (every thread keeps it blocked for that watch).
bool continue_waiting() noexcept
{
    sigset_t pending;
    return sigpending(&pending) == 0 && sigismember(&pending, SIGCONT) == 1;
}

void begin_change() noexcept
{
    std::uint64_t generation = g_generation.load(std::memory_order_acquire);
    while (generation % 2 != 0 ||
           !g_generation.compare_exchange_weak(generation, generation + 1, std::memory_order_acq_rel)) {
        generation = g_generation.load(std::memory_order_acquire);
    }
}

void end_change() noexcept { g_generation.fetch_add(1, std::memory_order_acq_rel); }

// Takes the SIGCONT that waits, without waiting.
void take_continue() noexcept
{
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, SIGCONT);
    const timespec no_wait{};
    while (sigtimedwait(&only, nullptr, &no_wait) < 0 && errno == EINTR) {
    }
}

void raise_to(std::atomic<std::int64_t>& value, std::int64_t at) noexcept
{
    std::int64_t now = value.load(std::memory_order_acquire);
    while (now < at && !value.compare_exchange_weak(now, at, std::memory_order_acq_rel)) {
    }
}

// A thread that reads the clock shows that the program runs: the latest
// moment it ran moves up to now, unless a continue waits, which tells that
// the program was stopped since and is left to the watch. Looked at only
// once the latest moment is a quarter of the allowance old, so that most
// reads make no system call.
void note_reader_runs() noexcept
{
    const std::int64_t ran = g_ran_ns.load(std::memory_order_acquire);
    if (ran == 0) {
        return;
    }
    const std::int64_t now = steady_ns();
    if (now - ran > allowance_ns / 4 && !continue_waiting()) {
        raise_to(g_ran_ns, now);
    }
}

}

ProgramClock::time_point ProgramClock::now() noexcept
{
    note_reader_runs();
    for (;;) {
        const std::uint64_t generation = g_generation.load(std::memory_order_acquire);
        if (generation % 2 != 0) {
            continue;
        }
        const std::int64_t began = g_stop_began_ns.load(std::memory_order_acquire);
        const std::int64_t stopped = g_stopped_ns.load(std::memory_order_acquire);
        const std::int64_t ran = g_ran_ns.load(std::memory_order_acquire);
        std::int64_t at = began != 0 ? began : steady_ns();
        // After a stop it could not see, the program runs on before the
        // watch learns of it: no clock may read the stop meanwhile.
        if (began == 0 && ran != 0) {
            at = std::min(at, ran + allowance_ns);
        }
        if (g_generation.load(std::memory_order_acquire) == generation) {
            return time_point(duration(at - stopped));
        }
    }
}

void ProgramClock::stop_begins() noexcept
{
    begin_change();
    const std::int64_t now = steady_ns();
    g_stop_began_ns.store(now != 0 ? now : 1, std::memory_order_release);
    end_change();
}

void ProgramClock::stop_ends() noexcept
{
    begin_change();
    const std::int64_t began = g_stop_began_ns.load(std::memory_order_acquire);
    if (began != 0) {
        const std::int64_t now = steady_ns();
        g_stopped_ns.fetch_add(now - began, std::memory_order_acq_rel);
        g_stop_began_ns.store(0, std::memory_order_release);
        g_stop_ended_ns.store(now, std::memory_order_release);
        if (g_ran_ns.load(std::memory_order_acquire) != 0) {
            raise_to(g_ran_ns, now);
        }
    }
    end_change();
}

void ProgramClock::ran_at(std::chrono::steady_clock::time_point moment) noexcept
{
    const std::int64_t at = std::chrono::duration_cast<std::chrono::nanoseconds>(moment.time_since_epoch()).count();
    raise_to(g_ran_ns, std::max<std::int64_t>(at, 1));
}

void ProgramClock::continued() noexcept
{
    begin_change();
    // While the continue waits, no reader takes the time for a sign of
    // life; once it is taken, readers may, and no clock is read before the
    // change ends: the last sign of life before the stop is read first.
    const std::int64_t ran = g_ran_ns.load(std::memory_order_acquire);
    // Noted before the continue is taken, so that whoever no longer finds it
    // waiting finds it noted, and no later than it came.
    g_continue_taken_ns.store(steady_ns(), std::memory_order_seq_cst);
    take_continue();
    if (g_stop_began_ns.load(std::memory_order_acquire) == 0 && ran != 0) {
        const std::int64_t now = steady_ns();
        if (now > ran + allowance_ns) {
            g_stopped_ns.fetch_add(now - ran - allowance_ns, std::memory_order_acq_rel);
            g_stop_ended_ns.store(now, std::memory_order_release);
        }
        raise_to(g_ran_ns, now);
    }
    end_change();
}

bool ProgramClock::continue_since(std::chrono::steady_clock::time_point moment) noexcept
{
    const std::int64_t at = std::chrono::duration_cast<std::chrono::nanoseconds>(moment.time_since_epoch()).count();
    // Looked for waiting first: one taken meanwhile is noted by then.
    return continue_waiting() || g_continue_taken_ns.load(std::memory_order_seq_cst) >= at;
}

std::optional<std::chrono::steady_clock::duration> ProgramClock::since_last_stop() noexcept
{
    const std::int64_t now = steady_ns();
    // A stop under way, or one whose continue its watch has not taken yet
    // (SIGCONT, blocked in every thread, waits for it), ends now at the
    // earliest.
    if (g_stop_began_ns.load(std::memory_order_acquire) != 0 ||
        (g_ran_ns.load(std::memory_order_acquire) != 0 && continue_waiting())) {
        return std::chrono::nanoseconds(0);
    }
    const std::int64_t ended = g_stop_ended_ns.load(std::memory_order_acquire);
    if (ended == 0) {
        return std::nullopt;
    }
    return std::chrono::nanoseconds(now - ended);
}
