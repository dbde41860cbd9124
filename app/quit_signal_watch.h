#pragma once

#include "process/quit_signals.h"

#include <glibmm/main.h>

#include <functional>

// While it lives, the quit signals (SIGTERM, SIGINT, SIGHUP, SIGQUIT: a
// log-out, Ctrl+C, a closed terminal, Ctrl+\) do not end the program at once:
// the handler notes them safely and the main loop calls on_signal, which
// quits as the user would; one noted while the window was being made (by
// the program's own QuitSignals, made before it) is passed on as soon as the
// main loop runs. When the last QuitSignals ends, the signals have the actions
// they had before the first.
// A signal that was ignored when the program started (SIGHUP under nohup,
// SIGINT in a script's background job) stays ignored. GUI thread only.
class QuitSignalWatch {
public:
    explicit QuitSignalWatch(std::function<void()> on_signal);
    // Stops passing the signals on.
    ~QuitSignalWatch();
    QuitSignalWatch(const QuitSignalWatch&) = delete;
    QuitSignalWatch& operator=(const QuitSignalWatch&) = delete;

private:
    QuitSignals m_signals;
    std::function<void()> m_on_signal;
    sigc::connection m_watch;
};
