#pragma once

#include <csignal>

// The signal policy of the window and the tools, in one place.

// The signals that ask the program to quit as the user would, its engines
// ended: SIGTERM, SIGINT (Ctrl+C), SIGHUP (a closed terminal) and SIGQUIT
// (Ctrl+\).
inline constexpr int quit_signals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};

// Whether the signal was ignored when the program started (SIGHUP under
// nohup, SIGINT and SIGQUIT in a script's background job): such a signal
// stays ignored. The dispositions are read at the first call, which the
// program makes before it handles any signal.
bool ignored_at_start(int signal);

// From now on to the program's end a quit signal changes nothing: for a
// program whose quit is done but for its last steps.
void ignore_quit_signals();

// The exit status of a program that a signal stopped, as the shell reports a
// program that the signal ended: 128 and the signal's number.
constexpr int exit_status_after(int signal) { return 128 + signal; }

// What every program does first: reads which signals were ignored, opens
// /dev/null in place of each of the standard descriptors 0-2 that was closed
// (so that no descriptor the program opens later is taken for one of them,
// and what it writes there goes nowhere) and stops the engines with the
// program (JobControl).
void prepare_program_start();

// In an engine's process between fork and exec: every signal gets its
// default disposition and none is blocked, whatever the program set for
// itself (SIGPIPE ignored by a library, a signal ignored at its start);
// async-signal-safe.
void give_engine_default_signals() noexcept;
