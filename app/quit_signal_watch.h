#pragma once

#include <functional>

// While it lives, SIGTERM, SIGINT and SIGHUP (a log-out, Ctrl+C, a closed
// terminal) do not end the program at once: GLib notes them safely and the
// main loop calls on_signal, which quits as the user would. Once the first
// watch is made they never end the program at once again: after the last
// watch a signal changes nothing, so a second one while the program finishes
// its quit leaves it to end as the first asked. A signal that was ignored
// when the first watch was made (SIGHUP under nohup, SIGINT in a script's
// background job) stays ignored. One at a time; GUI thread only.
class QuitSignalWatch {
public:
    explicit QuitSignalWatch(std::function<void()> on_signal);
    // Stops passing the signals on.
    ~QuitSignalWatch();
    QuitSignalWatch(const QuitSignalWatch&) = delete;
    QuitSignalWatch& operator=(const QuitSignalWatch&) = delete;

private:
    std::function<void()> m_on_signal;
};
