#pragma once

// The program under job control: a stop that it takes (Ctrl+Z, or a
// background job that touches the terminal) is a stop of its engines too.
// The handler sends the program the stop that the signal's default action
// makes, notes the moment on ProgramClock and stops every engine group
// (EngineGroups), and then lets the stop come; once the program is continued
// (fg, bg), it continues the engine groups and leaves the stopped span out
// of ProgramClock. A continue that comes while the handler runs ends the
// stop before it comes: one fg is enough, whenever it comes. A stop that the
// program could not see coming (SIGSTOP) is left out once it is continued
// (UnseenStops). A stop signal that was ignored when the program started
// stays ignored.
class JobControl {
public:
    // Takes the stop signals of the policy (signal_policy.h) and starts the
    // watch for unseen stops, for the rest of the program's life; called
    // before the program starts any thread. A second call changes nothing.
    static void follow_stops();
    // Whether the descriptor is a terminal whose foreground is another
    // process group: a read there would stop the program (SIGTTIN) until it
    // is brought to the foreground, and what is typed there is another
    // program's, the shell's fg among it. Async-signal-safe.
    static bool in_background_on(int descriptor) noexcept;
};
