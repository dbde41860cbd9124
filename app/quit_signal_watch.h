#pragma once

#include "process/quit_signals.h"

#include <glibmm/main.h>

#include <functional>

// While it lives, the quit signals (SIGTERM, SIGINT, SIGHUP, SIGQUIT: a
// log-out, Ctrl+C, a closed terminal, Ctrl+\) do not end the program at once:
// the handler notes them safely and the main loop calls on_signal, which
// quits as the user would; one noted by an older QuitSignals still alive
// (the program's own, made before the window) is passed on at the first
// idle moment. When it ends, the signals have the actions they had before it.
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
    sigc::connection m_noted_before;
};
