#pragma once

// The program under job control: a stop that it takes (Ctrl+Z, or a
// background job that touches the terminal) is a stop of its engines too.
// The handler notes the moment on ProgramClock, stops every engine group
// (EngineGroups) and then stops the program as the signal's default action
// does; once the program is continued (fg, bg), it continues the engine
// groups and leaves the stopped span out of ProgramClock. A stop that the
// program could not see coming (SIGSTOP) is left out once it is continued
// (UnseenStops). A stop signal that was ignored when the program started
// stays ignored.
class JobControl {
public:
    // Takes the stop signals of the policy (signal_policy.h) and starts the
    // watch for unseen stops, for the rest of the program's life; called
    // before the program starts any thread. A second call changes nothing.
    static void follow_stops();
};
