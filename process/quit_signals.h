#pragma once

// Makes the quit signals of the policy (signal_policy.h: a log-out, Ctrl+C,
// a closed terminal, Ctrl+\) a request to quit, and for a tool a closed
// output (SIGPIPE) too: while one lives, each of these signals only makes
// descriptor() readable and notes the first of them (the handler writes one
// byte to a pipe and stores a number, which is all it does), so that the
// program stops as a normal stop does, ending its engines, in its own time;
// the write to the closed output itself fails. A quit signal that was ignored
// when the program started stays ignored.
//
// Those that live at one time share one pipe: a signal that came while the
// first one was made stays readable for the one made later (the window's,
// made after the program's own). When the last one ends, the signals have
// back the actions they had before the first, but for those that the program
// has given another action meanwhile (ignore_quit_signals). Engines start with
// the default actions (SignalActions::give_engine_defaults).
class QuitSignals {
public:
    // Takes the signals, SIGPIPE too when closed_output_quits. Throws
    // std::runtime_error, saying why in the user's words, when the pipe
    // cannot be made (too low a limit of open files, ulimit -n).
    explicit QuitSignals(bool closed_output_quits);
    ~QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // Readable once one of the signals has come.
    int descriptor() const;
    // Whether one of them came since the last call; empties the pipe.
    bool take();
    // The first of the signals that came since the first of the living
    // QuitSignals was made, 0 while none has; any thread. A program it
    // stopped ends with end_after_signal(first()).
    int first() const;
};

// From now on to the program's end a quit signal changes nothing: for a
// program whose quit is done but for its last steps.
void ignore_quit_signals();
