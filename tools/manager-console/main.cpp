// manager-console: the game manager driven from a terminal or a test.
//
// Runs a GuiManager on its own thread in the current directory. Each line
// read from standard input is passed to the manager unchanged (the window's
// commands begin with "0 ", e.g. "0 load 1 filename /usr/games/stockfish").
// Each line the manager sends to the window is printed on standard output,
// one per line, flushed at once; nothing else goes there (its messages go
// to standard error, through its one sink, begun with "manager-console: ",
// those of the manager and the parts below it too; a standard error that
// does not move holds up no quit). A thread of its own writes the output,
// so that one that does not move (a terminal paused with Ctrl+S, a pager on
// its first page) holds up no quit signal; no line is lost to it meanwhile: while more than
// 64 KiB wait to be written, the manager waits for the output, until a quit
// signal comes. Once the engines are ended after one, what waits is given
// half a second. "0 wake_up" is sent every 400 ms, as the window's timer
// does. Once the manager has answered "quit", the console stops reading,
// joins the manager and exits with status 0; at the end of its input it
// sends "0 quit" itself if the manager still runs. SIGTERM, SIGINT, SIGHUP
// and SIGQUIT (Ctrl+\) send "0 quit" too, so the engines end with the
// program (one that was ignored when the console started stays ignored). So
// does a closed standard output (the reader of a pipe gone, which SIGPIPE
// tells): the console then exits with 141 (128 and SIGPIPE's number), unless
// a quit signal came first. So does a standard output that cannot be written
// (a full disk): the console names the error on standard error and exits
// with 74, unless a signal came first. Ctrl+Z stops the engines with the
// console, and their clocks count only the time it ran; so does a stop
// from outside (SIGSTOP) for the console, once it is continued. Sent to the
// background (bg), it reads nothing of what is typed on its terminal, which
// is the shell's, until it is brought back (fg, once). Too few files
// allowed open to run (ulimit -n), or a thread that cannot be started (ulimit
// -u, ulimit -v), are told on standard error, with the exit status 1. A
// per-user folder or tournaments folder that cannot be made (started in a
// folder it cannot write, outside /home) is told on standard error, and the
// console exits with 73 before it reads anything.
// "--help" and "-h" print the usage on standard output (status 0, or 74
// when it cannot be written); any other word that begins with "-" is an
// unknown option, told with the usage on standard error (status 2).
#include "files/home_dir.h"
#include "manager/gui_manager.h"
#include "process/job_control.h"
#include "process/program_end.h"
#include "process/program_messages.h"
#include "process/quit_signals.h"
#include "process/signal_actions.h"
#include "process/standard_descriptors.h"
#include "process/standard_error_sink.h"
#include "process/standard_output.h"
#include "process/thread_start.h"
#include "process/tool_arguments.h"
#include "tools/manager-console/console_inbox.h"

#include <cerrno>
#include <csignal>
#include <chrono>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include <poll.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto wake_up_interval = std::chrono::milliseconds(400);
// The exit status when the per-user folder cannot be made (the usual status
// of an output that cannot be created).
constexpr int unmade_folder_status = 73;
// How often the reader looks at the manager while no input arrives.
constexpr int poll_ms = 50;
// How much of the console's output may wait for an output that does not
// move before the manager waits for it, until a quit signal comes.
constexpr std::size_t output_backlog = 64 * 1024;

const char* const usage =
    "usage: manager-console   (reads the window's commands on standard input, one a line, such as\n"
    "\"0 load 1 filename /usr/games/stockfish\", and prints the manager's answers on standard output)";

// Feeds standard input to the manager, line by line, until the manager has
// quit or the input has ended; a quit signal, or an output that cannot be
// written, asks the manager to quit.
void feed(GuiManager& manager, const ConsoleInbox& inbox, QuitSignals& signals, const StandardOutput& output)
{
    bool quit_asked = false;
    std::string pending;
    auto next_wake_up = Clock::now() + wake_up_interval;
    bool input_open = true;
    while (input_open && !inbox.quit_seen()) {
        pollfd ready_fds[] = {{STDIN_FILENO, POLLIN, 0}, {signals.descriptor(), POLLIN, 0}};
        int ready = poll(ready_fds, 2, poll_ms);
        if (ready < 0 && errno != EINTR) {
            break;
        }
        if (ready > 0 && ready_fds[1].revents != 0 && signals.take()) {
            manager.command("0 quit");
        }
        if (output.failed() && !quit_asked) {
            manager.command("0 quit");
            quit_asked = true;
        }
        // In the background the console leaves the terminal's input to the
        // shell (fg among it) and reads once it is in the foreground: a read
        // there would stop it just as fg gives it the terminal, which bash
        // does without a continue for a job it takes for running.
        if (ready > 0 && ready_fds[0].revents != 0 && JobControl::in_background_on(STDIN_FILENO)) {
            poll(nullptr, 0, poll_ms);
        } else if (ready > 0 && ready_fds[0].revents != 0) {
            char buffer[4096];
            ssize_t count = read(STDIN_FILENO, buffer, sizeof buffer);
            if (count <= 0) {
                input_open = count < 0 && errno == EINTR;
            } else {
                pending.append(buffer, static_cast<std::size_t>(count));
            }
            std::size_t end;
            while ((end = pending.find('\n')) != std::string::npos) {
                manager.command(pending.substr(0, end));
                pending.erase(0, end + 1);
            }
        }
        if (Clock::now() >= next_wake_up) {
            manager.command("0 wake_up");
            next_wake_up = Clock::now() + wake_up_interval;
        }
    }
    if (!pending.empty() && !inbox.quit_seen()) {
        manager.command(pending);
    }
}

}

int main(int argc, char** argv)
{
    SignalActions::note_start();
    hold_standard_descriptors();
    JobControl::follow_stops();
    StandardErrorSink messages("manager-console");
    const ProgramMessages said_here(messages);
    const ToolArguments arguments = read_tool_arguments(argc, argv);
    if (const std::optional<int> status = status_of_options(arguments, usage, messages)) {
        return *status;
    }
    std::optional<QuitSignals> signals;
    std::optional<StandardOutput> output;
    try {
        signals.emplace(true);
        output.emplace(*signals, output_backlog);
    } catch (const std::runtime_error& failure) {
        messages.say(failure.what());
        return 1;
    }
    ConsoleInbox inbox(std::cout);
    // The manager makes the per-user folder, which fails in words here
    // rather than as an uncaught error there.
    try {
        HomeDir();
    } catch (const std::runtime_error& failure) {
        messages.say(failure.what());
        return unmade_folder_status;
    }
    GuiManager manager(argc > 0 ? argv[0] : "manager-console");
    manager.set_interface(&inbox);
    std::thread thread;
    try {
        thread = start_thread("run the game manager", std::ref(manager));
    } catch (const std::runtime_error& failure) {
        messages.say(failure.what());
        return 1;
    }
    feed(manager, inbox, *signals, *output);
    if (!inbox.quit_seen()) {
        manager.command("0 quit");
    }
    thread.join();
    if (signals->first() == SIGPIPE) {
        messages.finish();
        return end_after_signal(SIGPIPE);
    }
    if (!output->flush_all() && signals->first() == 0) {
        messages.say("standard output could not be written: " + output->failure());
        return StandardOutput::write_failure_status;
    }
    return 0;
}
