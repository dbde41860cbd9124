#pragma once

#include <csignal>
#include <utility>
#include <vector>

// Makes SIGTERM, SIGINT and SIGHUP a request to quit, and SIGPIPE too (a
// write to a closed pipe, the reader of standard output gone): while it
// lives, each of these signals only makes descriptor() readable and notes
// the first of them (the handler writes one byte to a pipe and stores a
// number, which is all it does), so that the program stops as a normal stop
// does, ending its engines, in its own time; the write itself fails. A quit
// signal that was ignored when the program started (SIGHUP under nohup,
// SIGINT in a script's background job) stays ignored. One at a time in a
// program. A program started meanwhile (an engine) gets the caught signals
// with their default actions, as exec gives them.
class QuitSignals {
public:
    // Installs the handlers; throws std::runtime_error when the pipe cannot
    // be made.
    QuitSignals();
    // Gives the signals it caught the actions they had before and closes
    // the pipe.
    ~QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // Readable once one of the signals has come.
    int descriptor() const { return m_read_end; }
    // Whether one of them came since the last call; empties the pipe.
    bool take();
    // The first of the signals that came while this object lived, 0 while
    // none has; any thread. A program it stopped exits with 128 and it, as
    // the shell reports a program ended by that signal.
    int first() const;

private:
    int m_read_end;
    int m_write_end;
    // Each signal caught, with its action before.
    std::vector<std::pair<int, struct sigaction>> m_caught;
};
