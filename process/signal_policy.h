#pragma once

#include <csignal>

// The signal policy of the window and the tools: every signal that the
// program gives an action of its own, and what it means to the program.
// SignalActions sets the actions; QuitSignals, JobControl and UnseenStops
// act on the meanings.

enum class SignalMeaning {
    // Asks the program to quit as the user would, its engines ended.
    quit,
    // A write to a pipe whose reader has gone: a tool quits as at a quit
    // signal, and the write itself fails.
    closed_output,
    // Job control stops the program (Ctrl+Z, a background job that touches
    // the terminal): its engines are stopped with it.
    stop,
    // The program goes on after a stop: one it took, or one that it could not
    // see coming (SIGSTOP, which no program can catch).
    continued,
};

struct ProgramSignal {
    int number;
    SignalMeaning meaning;
    // Ignored when the program started (SIGHUP under nohup, SIGINT in a
    // script's background job), the signal stays ignored.
    bool kept_ignored;
};

inline constexpr ProgramSignal program_signals[] = {
    {SIGTERM, SignalMeaning::quit, true},
    {SIGINT, SignalMeaning::quit, true},
    {SIGHUP, SignalMeaning::quit, true},
    {SIGQUIT, SignalMeaning::quit, true},
    // Ignored at the start, it only made the write fail: a closed output
    // must still stop a tool.
    {SIGPIPE, SignalMeaning::closed_output, false},
    {SIGTSTP, SignalMeaning::stop, true},
    {SIGTTIN, SignalMeaning::stop, true},
    {SIGTTOU, SignalMeaning::stop, true},
    // Ignored or not, it continues the program.
    {SIGCONT, SignalMeaning::continued, false},
};

// Whether the table gives the signal that meaning.
constexpr bool signal_means(int signal, SignalMeaning meaning)
{
    for (const ProgramSignal& entry : program_signals) {
        if (entry.number == signal && entry.meaning == meaning) {
            return true;
        }
    }
    return false;
}

// The exit status of a program that a signal stopped, as the shell reports a
// program that the signal ended: 128 and the signal's number.
constexpr int exit_status_after(int signal) { return 128 + signal; }
