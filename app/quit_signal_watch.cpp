/*
 * Runs on_signal from the main loop when the QuitSignals descriptor turns readable and take()
 * reports a signal.
 */
#include "app/quit_signal_watch.h"

QuitSignalWatch::QuitSignalWatch(std::function<void()> on_signal)
    : m_signals(false), m_on_signal(std::move(on_signal))
{
    m_watch = Glib::signal_io().connect(
        [this](Glib::IOCondition) {
            if (m_signals.take())
                m_on_signal();
            // True keeps watching for later signals.
            return true;
        },
        m_signals.descriptor(), Glib::IO_IN);
}

QuitSignalWatch::~QuitSignalWatch() { m_watch.disconnect(); }
