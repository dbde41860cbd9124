#pragma once

// Leaves out of ProgramClock a stop that the program could not see coming:
// SIGSTOP from outside (a system monitor's "Stop", kill -STOP), which no
// program can catch. A thread of its own looks for a waiting SIGCONT, which
// every thread of the program keeps blocked for it: once the program is
// continued, the time since it last ran, beyond ProgramClock's allowance,
// counts on no clock. While a clock runs (a game's, a tournament's, an
// analysis's: clock_started) it also notes once an allowance that the
// program runs; while none runs it sleeps until a SIGCONT comes or a clock
// starts, so that the program at rest wakes no more often for it, and the
// program's last sign of life is the latest read of ProgramClock. The
// engines are not stopped with the program then: they never saw the stop.
class UnseenStops {
public:
    // Starts the watch for the rest of the program's life. Called before the
    // program starts any other thread, since SIGCONT is blocked in the
    // calling thread and so in every thread started from it after. A second
    // call, or one for which no thread can be started, changes nothing.
    static void watch();

    // A clock that counts the program's time starts running (a player's
    // clock), or one that runs stops; any thread.
    static void clock_started() noexcept;
    static void clock_stopped() noexcept;
};
