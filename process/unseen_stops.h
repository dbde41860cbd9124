#pragma once

// Leaves out of ProgramClock a stop that the program could not see coming:
// SIGSTOP from outside (a system monitor's "Stop", kill -STOP), which no
// program can catch. A thread of its own notes once an allowance that the
// program runs, and looks for a waiting SIGCONT, which every thread of the
// program keeps blocked for it: once the program is continued, the time
// since it last ran, beyond ProgramClock's allowance, counts on no clock.
// The engines are not stopped with the program then: they never saw the
// stop.
class UnseenStops {
public:
    // Starts the watch for the rest of the program's life. Called before the
    // program starts any other thread, since SIGCONT is blocked in the
    // calling thread and so in every thread started from it after. A second
    // call, or one for which no thread can be started, changes nothing.
    static void watch();
};
