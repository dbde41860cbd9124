#pragma once

#include <gtkmm/dialog.h>

// The program's quit as its dialogs see it. Once the main window has begun
// to quit, no dialog is run again: a quit signal answers the dialogs on
// screen, and a dialog whose input was refused (an empty name, an increment
// that is no number) would otherwise be run anew by the loop around it and
// hold the program up. So one SIGTERM ends the program whatever chain of
// dialogs was open. GUI thread only.

// Set by the main window when it begins to quit, cleared when it is gone.
void set_program_quitting(bool quitting);

// Runs the dialog modally and returns its response; while the program is
// quitting it shows nothing and returns Gtk::RESPONSE_DELETE_EVENT, the
// answer of a dialog closed by its window's close button.
int run_unless_quitting(Gtk::Dialog& dialog);
