/*
 * Keeps the quit flag that run_unless_quitting checks before running any dialog.
 */
#include "gui/program_quitting.h"

namespace {

bool g_quitting = false;

}

void set_program_quitting(bool quitting)
{
    g_quitting = quitting;
}

int run_unless_quitting(Gtk::Dialog& dialog)
{
    return g_quitting ? Gtk::RESPONSE_DELETE_EVENT : dialog.run();
}
