// The program: reads the board size (a wrong command line is told, and the
// window opens all the same), builds the main window and runs the toolkit
// until the window goes. Its messages, the window's and those of every part
// below it, go to standard error, each begun with "torvane: ". Too few files
// allowed open to start (ulimit -n) are told before the toolkit starts, with
// the exit status 1.
#include "app/board_size_argument.h"
#include "app/interface.h"
#include "process/descriptor_room.h"
#include "process/job_control.h"
#include "process/program_messages.h"
#include "process/quit_signals.h"
#include "process/signal_actions.h"
#include "process/standard_descriptors.h"
#include "process/standard_error_sink.h"

#include <gtkmm/main.h>

#include <exception>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

// The files that the window opens besides those open when it looks (the
// standard descriptors and the stop watch's): the toolkit's display
// connection and wake-ups, fonts and settings, the quit watch's pipe, the
// file chooser's look at the mounts and bookmarks. The toolkit ends the
// program with a trace trap when one of its own cannot be opened: 8 run the
// window and its file chooser, where 7 end it there. Three more are for a
// desktop's session and accessibility buses and an input method's: a limit
// of 15 for a window started with the standard descriptors alone.
constexpr int files_to_start = 11;

}

int main(int argc, char* argv[])
{
    // Before the toolkit, whose display connection must not take a closed
    // standard descriptor.
    SignalActions::note_start();
    hold_standard_descriptors();
    JobControl::follow_stops();
    StandardErrorSink messages("torvane");
    const ProgramMessages said_here(messages);
    if (descriptor_room(files_to_start) < files_to_start) {
        const std::string limit = std::to_string(limit_for_room(files_to_start));
        ProgramMessages::say("the limit of open files (ulimit -n) is too low to run: the window needs a limit of at "
                             "least " + limit + " (ulimit -n " + limit + ")");
        return 1;
    }
    const std::string program = argv[0];
    Gtk::Main kit(argc, argv, true);
    // What the toolkit leaves: its own options (--display, --class ...) are
    // none of the program's.
    const int board_size = board_size_argument(argc, argv, messages);
    // From the window's making to the program's end a quit signal never ends
    // it at once: the window's watch makes one a quit, one while the window
    // is made or goes is noted here, and once it has gone none changes
    // anything.
    std::optional<QuitSignals> held;
    try {
        held.emplace(false);
    } catch (const std::runtime_error& failure) {
        messages.say(failure.what());
        return 1;
    }
    int status = 0;
    try {
        Interface window(program, board_size);
        Gtk::Main::run(window);
    } catch (const std::exception& error) {
        messages.say(error.what());
        status = 1;
    } catch (const Glib::Exception& error) {
        messages.say(error.what());
        status = 1;
    }
    ignore_quit_signals();
    return status;
}
