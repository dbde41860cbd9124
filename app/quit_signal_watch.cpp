#include "app/quit_signal_watch.h"

#include <glib-unix.h>

#include <csignal>

namespace {

// What the living watch does on a signal; null while none lives.
const std::function<void()>* g_on_signal = nullptr;

gboolean pass_on(gpointer)
{
    if (g_on_signal)
        (*g_on_signal)();
    return G_SOURCE_CONTINUE;
}

bool ignored(int signal)
{
    struct sigaction current {};
    return sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

// GLib notes the signals from the first watch to the program's end: a
// removed watch would give them their default action back, and a second
// signal while the program finishes its quit would end it at once. Those
// that were ignored when the program started stay ignored.
void watch_for_good()
{
    static const bool watching = [] {
        for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
            if (!ignored(signal))
                g_unix_signal_add(signal, pass_on, nullptr);
        }
        return true;
    }();
    (void)watching;
}

}

QuitSignalWatch::QuitSignalWatch(std::function<void()> on_signal) : m_on_signal(std::move(on_signal))
{
    watch_for_good();
    g_on_signal = &m_on_signal;
}

QuitSignalWatch::~QuitSignalWatch()
{
    if (g_on_signal == &m_on_signal)
        g_on_signal = nullptr;
}
