#pragma once

// Makes a stop of the program by job control (Ctrl+Z, or a background job
// that touches the terminal) a stop of its engines too: the handler notes
// the moment on ProgramClock, stops every engine group (EngineGroups) and
// then stops the program as the signal's default action does; once the
// program is continued (fg, bg), it continues the engine groups and leaves
// the stopped span out of ProgramClock. A stop signal that was ignored when
// the program started stays ignored.
class JobControl {
public:
    // Installs the handlers of SIGTSTP, SIGTTIN and SIGTTOU for the rest of
    // the program's life; a second call changes nothing.
    static void stop_engines_with_program();
};
