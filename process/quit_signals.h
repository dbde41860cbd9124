#pragma once

#include <csignal>
#include <utility>
#include <vector>

// Makes the quit signals (quit_signals in signal_policy.h) a request to quit,
// and for a tool SIGPIPE too (a write to a closed pipe, the reader of
// standard output gone): while it lives, each of these signals only makes
// descriptor() readable and notes the first of them (the handler writes one
// byte to a pipe and stores a number, which is all it does), so that the
// program stops as a normal stop does, ending its engines, in its own time;
// the write itself fails. A quit signal that was ignored when the program
// started stays ignored. One may be made while another lives: the newer takes
// the signals until it ends, and then the older again. When the last ends,
// the signals have the actions they had before it, but for those that the
// program has given another action since (ignore_quit_signals). Engines start
// with the default actions (give_engine_default_signals).
class QuitSignals {
public:
    // Installs the handlers, of SIGPIPE too when closed_output_quits; throws
    // std::runtime_error when the pipe cannot be made.
    explicit QuitSignals(bool closed_output_quits);
    // Gives the signals it still catches the actions they had before and
    // closes the pipe.
    ~QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // Readable once one of the signals has come.
    int descriptor() const { return m_read_end; }
    // Whether one of them came since the last call; empties the pipe.
    bool take();
    // The first of the signals that came since the oldest living
    // QuitSignals was made, 0 while none has; any thread. A program it
    // stopped exits with exit_status_after(first()).
    int first() const;

private:
    int m_read_end;
    int m_write_end;
    // The write end of the one this one took over from; -1 for none.
    int m_outer_write_end;
    // Each signal caught, with its action before.
    std::vector<std::pair<int, struct sigaction>> m_caught;
};
