/*
 * Builds a modal OK-only information dialog from displayable texts and runs it.
 */
#include "app/message_box.h"

#include "gui/displayable_text.h"
#include "gui/program_quitting.h"

#include <gtkmm/messagedialog.h>

void run_message_box(Gtk::Window& parent, const std::string& title, const std::string& text)
{
    Gtk::MessageDialog dialog(parent, displayable_text(title), false, Gtk::MESSAGE_INFO, Gtk::BUTTONS_OK, true);
    dialog.set_title("Message:");
    // Markup is off here and for the title, so "<" or "&" shows as typed.
    dialog.set_secondary_text(displayable_text(text), false);
    run_unless_quitting(dialog);
}
