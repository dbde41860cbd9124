/*
 * Gives GUI tests ways to reach into live GTK windows: walking a widget tree, answering modal
 * dialogs from a timer, making real X clicks through XTest, reading a tree view's rows and titles,
 * and fetching an engine's settings record. DialogScript polls every 20 ms from whichever main
 * loop is turning, so its steps run inside a dialog's own run(). click moves the pointer, lets the
 * main loop run, sends the press and release, then runs the loop again so the widget has handled
 * them before it returns. engine_record keeps each record it loads, so a program and protocol pair
 * is started again only if its earlier load failed.
 */
#include "dialog_test_support.h"

#include "engines/cv_trio.h"
#include "engines/gui_engine.h"
#include "tests/support/peer_programs.h"
#include "widget_test_support.h"

#include <gdk/gdkx.h>
#include <gdkmm/seat.h>
#include <gtk/gtk.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>

namespace dialog_test {

namespace {

// Pre-order walk: the widget itself first, then each child in turn with its whole subtree.
// gtk_container_forall, unlike foreach, also visits internal children, which is how a dialog's
// action-area buttons are found.
void collect(GtkWidget* widget, gpointer found)
{
    auto* widgets = static_cast<std::vector<Gtk::Widget*>*>(found);
    widgets->push_back(Glib::wrap(widget));
    if (GTK_IS_CONTAINER(widget)) {
        gtk_container_forall(GTK_CONTAINER(widget), collect, found);
    }
}

}

std::vector<Gtk::Widget*> all_widgets(Gtk::Widget& root)
{
    std::vector<Gtk::Widget*> found;
    collect(root.gobj(), &found);
    return found;
}

DialogScript::DialogScript()
{
    // Fires every 20 ms for the script's whole life. The connection is kept so the destructor can
    // stop the timer before the object it calls into is gone.
    m_tick = Glib::signal_timeout().connect(sigc::mem_fun(*this, &DialogScript::on_tick), 20);
}

DialogScript::~DialogScript()
{
    m_tick.disconnect();
}

// Always returns true so the timeout stays connected. A step returns false while its window is not
// yet mapped; it then stays at the front and is retried on the next tick, so the steps run
// strictly in order.
bool DialogScript::on_tick()
{
    // A step may itself run a main loop (a screenshot waits for drawing);
    // the next step waits until it has finished.
    if (m_acting || m_steps.empty()) {
        return true;
    }
    m_acting = true;
    if (m_steps.front()()) {
        m_steps.pop_front();
    }
    m_acting = false;
    return true;
}

void click(Gtk::Widget& widget, int x, int y)
{
    int window_x = 0;
    int window_y = 0;
    // Coordinates are turned into the toplevel's own before the pointer is moved there.
    widget.translate_coordinates(*widget.get_toplevel(), x, y, window_x, window_y);
    widget_test::move_pointer(*widget.get_toplevel(), window_x, window_y);
    // The pause lets the enter and motion events reach the widget before the press, as with a real
    // pointer. Button 1 is the left button, and XFlush sends the requests to the server at once.
    widget_test::run_for(30);
    Display* display = gdk_x11_display_get_xdisplay(widget.get_display()->gobj());
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XFlush(display);
    // Runs the loop again so the press and the release have been handled before the caller goes
    // on.
    widget_test::run_for(60);
}

void click_row(Gtk::TreeView& view, int row)
{
    Gdk::Rectangle cell;
    // The cell area comes in bin-window coordinates (below any header), so it is converted to
    // widget coordinates, which is what click expects. The point is the middle of the row's
    // first-column cell.
    view.get_cell_area(Gtk::TreePath(std::to_string(row)), *view.get_column(0), cell);
    int x = 0;
    int y = 0;
    view.convert_bin_window_to_widget_coords(cell.get_x() + cell.get_width() / 2,
                                              cell.get_y() + cell.get_height() / 2, x, y);
    click(view, x, y);
}

void double_click_row(Gtk::TreeView& view, int row)
{
    // Placed on the screen from the rows' own window, which the view's
    // header and a dialog's decorations do not move.
    Gdk::Rectangle area;
    view.get_background_area(Gtk::TreePath(std::to_string(row)), *view.get_column(0), area);
    int origin_x = 0;
    int origin_y = 0;
    view.get_bin_window()->get_origin(origin_x, origin_y);
    Glib::RefPtr<Gdk::Device> pointer = view.get_display()->get_default_seat()->get_pointer();
    // The rows' left edge is clamped at 0, and the pointer lands 10 pixels in from it, halfway
    // down the row.
    pointer->warp(view.get_screen(), origin_x + std::max(area.get_x(), 0) + 10,
                  origin_y + area.get_y() + area.get_height() / 2);
    widget_test::run_for(30);
    Display* display = gdk_x11_display_get_xdisplay(view.get_display()->gobj());
    // As a hand clicks: each press and release some tens of milliseconds
    // after the one before (the X server waits out each delay).
    for (int press = 0; press < 2; ++press) {
        // The first press goes at once and every later event 60 ms after the one before, so the
        // second press comes 120 ms after the first. Unlike click, this does not run the main loop
        // afterwards; the caller has to let it run for the events to arrive.
        XTestFakeButtonEvent(display, 1, True, press == 0 ? CurrentTime : 60);
        XTestFakeButtonEvent(display, 1, False, 60);
    }
    XFlush(display);
}

std::vector<std::string> table_rows(Gtk::TreeView& view)
{
    std::vector<std::string> rows;
    const Glib::RefPtr<Gtk::TreeModel> model = view.get_model();
    // Only top-level rows are read. A column that does not hold a string is read as an unsigned
    // number, and a null string becomes empty; a row holding "Hash" and 16 gives "Hash|16".
    for (const Gtk::TreeRow& row : model->children()) {
        std::string text;
        for (int column = 0; column < model->get_n_columns(); ++column) {
            GValue value = G_VALUE_INIT;
            gtk_tree_model_get_value(model->gobj(), const_cast<GtkTreeIter*>(row.gobj()), column, &value);
            const char* string = G_VALUE_HOLDS_STRING(&value) ? g_value_get_string(&value) : nullptr;
            text += (column ? "|" : "")
                    + (G_VALUE_HOLDS_STRING(&value) ? std::string(string ? string : "")
                                                    : std::to_string(g_value_get_uint(&value)));
            // Releases whatever the value holds, such as its copy of a string, before the next
            // column reuses the name.
            g_value_unset(&value);
        }
        rows.push_back(text);
    }
    return rows;
}

std::vector<std::string> column_titles(Gtk::TreeView& view)
{
    std::vector<std::string> titles;
    for (Gtk::TreeViewColumn* column : view.get_columns()) {
        titles.push_back(column->get_title());
    }
    return titles;
}

EngineVariables engine_record(const std::string& program, int protocol)
{
    // Lives for the whole test program and is keyed by program and protocol, such as "stockfish 1"
    // for stockfish over protocol 1.
    static std::map<std::string, EngineVariables> loaded;
    const std::string key = program + " " + std::to_string(protocol);
    if (auto known = loaded.find(key); known != loaded.end()) {
        return known->second;
    }
    // These are handed to the engine through CVTrio and live only in this call. The engine is
    // unloaded before they go out of scope.
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::string> lines;
    GuiEngine owner;
    owner.load(1, torvane_test::peer_program(program), protocol, CVTrio(&mutex, &wake, &lines));
    if (!owner.engine_running()) {
        throw std::runtime_error("engine_record: " + program + " did not start");
    }
    // Copied while the engine still runs, so the record outlives the unload.
    EngineVariables record = owner.copy_enginevariables();
    owner.unload_engine();
    // emplace gives the newly inserted entry, and the caller receives a copy of it.
    return loaded.emplace(key, record).first->second;
}

std::vector<Option> option_list(const EngineVariables& record)
{
    std::vector<Option> options;
    // The options are taken in the record's own iteration order; only the values are kept, not the
    // keys.
    for (const auto& [name, option] : record.get_options()) {
        options.push_back(option);
    }
    return options;
}

}
