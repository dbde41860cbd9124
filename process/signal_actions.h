#pragma once

// The one registration of the program's signal actions (signal_policy.h
// says which signals have one and what each means). The action that a
// signal had before the program first took it is kept, and given back on
// request. A signal that the policy keeps ignored and that was ignored when
// the program started is never taken.
class SignalActions {
public:
    // Reads which signals were ignored when the program started: the
    // program's first step, before any action changes (the first take reads
    // them otherwise). A second call changes nothing.
    static void note_start();
    // Whether the signal was ignored when the program started.
    static bool ignored_at_start(int signal);

    // From now on the handler takes the signal, restarting the calls it
    // interrupts and blocking only the signal itself while it runs; false,
    // with nothing changed, for a signal that stays ignored. Async-signal-safe
    // once note_start has run.
    static bool take(int signal, void (*handler)(int)) noexcept;
    // The action the signal had before the program took it, back; nothing
    // for a signal not taken since the start or the last give_back.
    static void give_back(int signal) noexcept;
    // The signal's default action from now on, the one kept for give_back
    // staying as it is; async-signal-safe.
    static void reset(int signal) noexcept;
    // From now on to the program's end the signal changes nothing.
    static void ignore(int signal) noexcept;

    // In an engine's process between fork and exec: every signal gets its
    // default action and none is blocked, whatever the program set for
    // itself (SIGPIPE ignored by a library, a signal ignored at its start, a
    // signal blocked in its threads); async-signal-safe.
    static void give_engine_defaults() noexcept;
};
