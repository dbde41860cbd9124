/*
 * Gtest fixture code that drives the main Interface window. SetUp makes a fresh temporary working
 * directory, links the images into it unless sees_images says otherwise, then builds and shows the
 * window. Tests feed the window through send, apply and the pointer helpers, and answer modal
 * dialogs through timeouts that poll for a mapped dialog by title. TearDown cuts any answers still
 * pending, quits through the Quit action, and restores and deletes the directory. InterfaceProbe
 * holds a reference into the window, so quit_within drops the probe before the window is
 * destroyed.
 */
#include "window_test_fixture.h"

#include "tests/gui/widget_test_support.h"
#include "tests/support/peer_programs.h"
#include "tests/support/test_time.h"

#include "gui/board.h"
#include "gui/drawing.h"

#include <gtkmm/filechooserdialog.h>
#include <gtkmm/main.h>
#include <gtkmm/messagedialog.h>
#include <gtkmm/treeview.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <glibmm/main.h>
#include <sstream>

// Collects the text of every label under the clock row, in the order find_all returns them.
std::vector<std::string> InterfaceProbe::clock_texts()
{
    std::vector<std::string> texts;
    for (Gtk::Label* label : widget_test::find_all<Gtk::Label>(m_window.m_clocks))
        texts.push_back(label->get_text());
    return texts;
}

int InterfaceProbe::plies()
{
    // Works on a copy so the window's game keeps its current move; it counts forward steps from
    // the start until forward returns an empty result.
    ChessGame copy = m_window.m_game;
    copy.goto_start();
    int count = 0;
    while (!copy.forward().empty())
        ++count;
    return count;
}

namespace window_test {

using namespace std::chrono_literals;

void WindowTest::SetUp()
{
    widget_test::start_gtk();
    // The old directory is kept so TearDown can go back before removing the temporary one;
    // relative paths used later (the image link, interface.log, read_file) resolve against the new
    // directory.
    previous_directory = std::filesystem::current_path().string();
    directory = torvane_test::make_temp_dir("torvane-window");
    std::filesystem::current_path(directory);
    if (sees_images())
        std::filesystem::create_directory_symlink(std::string(TORVANE_SOURCE_DIR) + "/torvane.files", "torvane.files");
    window = std::make_unique<Interface>("torvane", 480);
    probe = std::make_unique<InterfaceProbe>(*window);
    // As main does: the window shows what it showed itself, the FEN row stays hidden.
    window->show();
    // Waits until the window is mapped, then keeps the main loop running a while longer before the
    // test acts.
    ASSERT_TRUE(run_until([this] { return window->get_mapped(); }));
    widget_test::run_for(300);
}

void WindowTest::TearDown()
{
    // Pending answers are disconnected first, so a dialog poll still running cannot fire during
    // the quit below or in a later test.
    for (sigc::connection& answer : m_answers)
        answer.disconnect();
    if (window) {
        // Only when SetUp got as far as making the window; a failed quit is recorded, but cleanup
        // still goes on.
        EXPECT_TRUE(quit_within(15s));
    }
    probe.reset();
    std::filesystem::current_path(previous_directory);
    std::filesystem::remove_all(directory);
}

bool WindowTest::run_until(const std::function<bool()>& condition, torvane_test::Bound limit)
{
    return widget_test::run_until(condition, limit);
}

void WindowTest::apply(const std::vector<std::string>& lines)
{
    // Lines are put in only once the window takes manager moves, as the manager would after
    // handling the last change of position.
    ASSERT_TRUE(run_until([this] { return probe->in_step(); }));
    for (const std::string& line : lines)
        window->put_command(line);
    ASSERT_TRUE(run_until([this] { return probe->waiting() == 0; }));
}

bool WindowTest::quit_within(torvane_test::Bound limit)
{
    activate("Quit");
    const bool hidden = run_until([this] { return !window->is_visible(); }, limit);
    // The probe refers into the window, so it goes first, even when hiding timed out.
    probe.reset();
    if (!hidden)
        return false;
    const auto start = std::chrono::steady_clock::now();
    // Destroying the window joins its manager thread; that time is checked against the same scaled
    // limit, apart from the time spent hiding.
    window.reset();
    return std::chrono::steady_clock::now() - start < torvane_test::scaled(limit);
}

void WindowTest::drag(int from, int to)
{
    auto& board = *dynamic_cast<Board*>(probe->board().get_child());
    auto& drawing = *dynamic_cast<Drawing*>(board.get_child());
    // One eighth of the width per square, used vertically too. Square 0 is bottom left: the file
    // is the low three bits and the rank the rest, so square 12 with size 60 gives centre
    // (4*60+30, (7-1)*60+30) = (270, 390).
    const int size = drawing.get_allocated_width() / 8;
    const auto centre = [size](int square) {
        return std::make_pair((square & 7) * size + size / 2, (7 - (square >> 3)) * size + size / 2);
    };
    const auto [x_from, y_from] = centre(from);
    const auto [x_to, y_to] = centre(to);
    widget_test::move_pointer(drawing, x_from, y_from);
    widget_test::send_press(board);
    // Four pointer moves with motion events, the last one on the target, so the board sees a drag
    // and not a jump.
    for (int step = 1; step <= 4; ++step) {
        widget_test::move_pointer(drawing, x_from + (x_to - x_from) * step / 4, y_from + (y_to - y_from) * step / 4);
        widget_test::send_motion(board);
    }
    widget_test::send_release(board);
    widget_test::run_for(100);
}

void WindowTest::answer_dialog(const Glib::ustring& title, std::function<void(Gtk::Dialog&)> answer)
{
    m_answers.push_back(Glib::signal_timeout().connect(
        [title, answer]() {
            // Polled every 20 ms until a mapped dialog with exactly this title appears; returning
            // false stops the timeout, true keeps polling.
            for (Gtk::Window* window : Gtk::Window::list_toplevels()) {
                auto* dialog = dynamic_cast<Gtk::Dialog*>(window);
                if (dialog && dialog->get_title() == title && dialog->get_mapped()) {
                    widget_test::run_for(300);
                    answer(*dialog);
                    return false;
                }
            }
            return true;
        },
        20));
}

void WindowTest::answer_message(std::string& primary, std::string* secondary)
{
    // Both texts are captured by reference and written later from the main loop, so they must
    // outlive the answer.
    answer_dialog("Message:", [&primary, secondary](Gtk::Dialog& dialog) {
        auto& box = dynamic_cast<Gtk::MessageDialog&>(dialog);
        primary = box.property_text().get_value();
        if (secondary)
            *secondary = box.property_secondary_text().get_value();
        dialog.response(Gtk::RESPONSE_OK);
    });
}

void WindowTest::answer_file_chooser(const std::string& path)
{
    answer_dialog("Choose File", [path](Gtk::Dialog& dialog) {
        // An empty path cancels the chooser.
        if (path.empty()) {
            dialog.response(Gtk::RESPONSE_CANCEL);
            return;
        }
        auto& chooser = dynamic_cast<Gtk::FileChooserDialog&>(dialog);
        // A save chooser takes the folder and the name separately; an open chooser takes the full
        // path.
        if (chooser.get_action() == Gtk::FILE_CHOOSER_ACTION_SAVE) {
            chooser.set_current_folder(std::filesystem::path(path).parent_path().string());
            chooser.set_current_name(std::filesystem::path(path).filename().string());
        } else {
            chooser.set_filename(path);
        }
        // The chooser reads the folder before it selects the file; answered
        // earlier, it holds no file, ignores the OK and stays open.
        EXPECT_TRUE(widget_test::run_until([&chooser, &path] { return chooser.get_filename() == path; }))
            << "the file chooser did not take " << path << " but has \"" << chooser.get_filename() << "\"";
        // It takes the OK only once it has looked the name up in the file
        // system, and on a busy machine may still be reading the folder:
        // then it drops the OK and stays open, for a user as well, who
        // presses it again. An OK that went through reaches the handlers
        // connected last; one that asks first whether to replace the file
        // is answered by the user's answer, which may keep it open.
        bool accepted = false;
        bool asked = false;
        sigc::connection accepting = dialog.signal_response().connect(
            [&accepted](int response) { accepted = response == Gtk::RESPONSE_OK; }, true);
        sigc::connection asking = chooser.signal_confirm_overwrite().connect([&asked] {
            asked = true;
            return Gtk::FILE_CHOOSER_CONFIRMATION_CONFIRM;
        });
        // Presses OK after waits of 1, 2, 4 and 8 seconds, stopping once the response arrived or
        // the overwrite question was asked; at most about 15 seconds in all.
        for (std::chrono::seconds wait = 1s; !accepted && !asked && wait <= 8s; wait *= 2) {
            dialog.response(Gtk::RESPONSE_OK);
            widget_test::run_until([&accepted, &asked] { return accepted || asked; }, wait);
        }
        // Both handlers capture locals by reference, so they are cut before the lambda returns.
        accepting.disconnect();
        asking.disconnect();
        EXPECT_TRUE(accepted || asked) << "the file chooser did not take OK for " << path;
    });
}

void WindowTest::answer_list(const std::string& title, int row)
{
    answer_dialog(title, [row](Gtk::Dialog& dialog) {
        if (row == 0) {
            dialog.response(Gtk::RESPONSE_CANCEL);
            return;
        }
        // Rows are counted from 1 here but tree paths from 0; at(0) throws when the dialog holds
        // no tree view.
        Gtk::TreeView& table = *widget_test::find_all<Gtk::TreeView>(dialog).at(0);
        table.get_selection()->select(Gtk::TreePath(std::to_string(row - 1)));
        dialog.response(Gtk::RESPONSE_OK);
    });
}

void WindowTest::save_screenshot(Gtk::Widget& widget, const std::string& name)
{
    const std::string folder = std::string(TORVANE_BINARY_DIR) + "/tests/app/screenshots";
    std::filesystem::create_directories(folder);
    widget_test::screenshot(widget)->save(folder + "/" + name + ".png", "png");
}

std::string WindowTest::read_file(const std::string& name) const
{
    // A missing file leaves the stream with nothing to read, so the returned text is empty.
    std::ifstream in(name);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WindowTest::load_engine(const std::string& command)
{
    send(command);
    // Allows 30 seconds, longer than the default limit.
    ASSERT_TRUE(run_until([this] { return !probe->awaits_load_answer() && probe->in_step(); }, 30s)) << command;
}

std::size_t WindowTest::sent(const std::string& command) const
{
    // Counts matches of a prefix, so any command beginning with the given text counts too.
    return count(log(), "--> 0 " + command);
}

std::size_t count(const std::string& text, const std::string& part)
{
    std::size_t found = 0;
    // Searching again from at + 1 counts overlaps: "aa" occurs twice in "aaa".
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++found;
    return found;
}

std::string fake_engine(const std::string& mode)
{
    // An empty mode gives the plain fake_engine; mode x gives fake_engine_x.
    return std::string(FAKE_ENGINE_DIR) + (mode.empty() ? "/fake_engine" : "/fake_engine_" + mode);
}

}
