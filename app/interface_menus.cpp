// The menu bar: every action of the window with its handler, and the menus.
#include "app/interface.h"

#include "process/program_messages.h"

#include <glibmm/error.h>

// Every action reaches its member function through guarded, with the member's own name as the
// operation text, so all menu handlers share one wrapper. The slot holds this directly, so it is
// usable only while the window exists.
sigc::slot<void> Interface::handler(const char* operation, void (Interface::*member)())
{
    return [this, operation, member] { guarded(operation, [this, member] { (this->*member)(); }); };
}

// Fills m_actions, which add_menu_bar then hands to the UI manager, so this must run first. Every
// action name used in the description there is created here.
void Interface::add_actions()
{
    m_actions = Gtk::ActionGroup::create();
    // A top-level menu entry only carries its label and has no handler.
    const auto menu = [this](const char* name, const char* label) {
        m_actions->add(Gtk::Action::create(name, label));
    };
    // The action is returned so callers can keep it and change its sensitivity later; most calls
    // discard it.
    const auto plain = [this](const char* name, const char* label, const char* operation,
                              void (Interface::*member)()) {
        Glib::RefPtr<Gtk::Action> action = Gtk::Action::create(name, label);
        m_actions->add(action, handler(operation, member));
        return action;
    };
    // The accelerator only takes effect once add_menu_bar attaches the UI manager's accel group to
    // the window.
    const auto with_key = [this](const char* name, const char* label, const char* key, const char* operation,
                                 void (Interface::*member)()) {
        m_actions->add(Gtk::Action::create(name, label), Gtk::AccelKey(key), handler(operation, member));
    };
    const auto toggle = [this](const char* name, const char* label, const char* operation,
                               void (Interface::*member)()) {
        // Created unticked with an empty tooltip. The handler runs on every change, both ticking
        // and unticking, so each toggle handler has to read the action's state itself.
        Glib::RefPtr<Gtk::ToggleAction> action = Gtk::ToggleAction::create(name, label, "", false);
        m_actions->add(action, handler(operation, member));
        return action;
    };
    // While a mode change is being undone, the radios change without their
    // handlers. The mode left hears of the change first, when the one chosen
    // is already ticked: a mode that cannot start is refused there, before
    // the mode left has let go of anything.
    const auto radio = [this](const char* name, const char* label, WindowMode mode, const char* operation,
                              void (Interface::*member)()) {
        // Every radio joins m_mode_group, so ticking one unticks the previously ticked one, and
        // both actions' slots run.
        Glib::RefPtr<Gtk::RadioAction> action = Gtk::RadioAction::create(m_mode_group, name, label);
        const sigc::slot<void> run = handler(operation, member);
        m_actions->add(action, [this, action, mode, run] {
            if (m_state.mode_changes_held())
                return;
            // Here the action is the mode being left. For example, if Analysis is left for a
            // Tournament that cannot start, go_back_to_mode(WindowMode::analysis) re-ticks
            // Analysis, and neither mode's handler runs.
            if (!action->get_active() && !chosen_mode_can_start()) {
                go_back_to_mode(mode);
                return;
            }
            // Reached by the mode being left once the new one can start, and by the chosen mode.
            // Each on_menu_mode_ handler therefore runs for both leaving and entering its mode.
            run();
        });
        return action;
    };

    // The names given here are the ones the ui description in add_menu_bar refers to in its action
    // attributes.
    menu("FileMenu", "_File");
    plain("NewGame", "New game", "on_menu_new_game", &Interface::on_menu_new_game);
    plain("LoadGame", "Load game", "on_menu_load_game", &Interface::on_menu_load_game);
    plain("SaveGame", "Save game", "on_menu_save_game", &Interface::on_menu_save_game);
    plain("LoadPosition", "Load position", "on_menu_load_position", &Interface::on_menu_load_position);
    // Ctrl+N and Ctrl+P step through the position file chosen last. load_neighbour_position does
    // nothing in Tournament mode or before any file was loaded.
    with_key("LoadNextPosition", "Load next position", "<control>n", "on_menu_load_next_position",
             &Interface::on_menu_load_next_position);
    with_key("LoadPreviousPosition", "Load previous position", "<control>p", "on_menu_load_previous_position",
             &Interface::on_menu_load_previous_position);
    plain("SavePosition", "Save position", "on_menu_save_position", &Interface::on_menu_save_position);
    plain("PolyglotBook", "Polyglot book", "on_menu_polyglot_book", &Interface::on_menu_polyglot_book);
    plain("Quit", "Quit", "on_menu_quit", &Interface::on_menu_quit);

    menu("ViewMenu", "View");
    plain("Flip", "Flip View", "on_menu_flip", &Interface::on_menu_flip);
    // The View toggles are kept in members so their ticks can be set and read outside their
    // handlers.
    m_show_output_action = toggle("ShowOutput", "Show Engine Output", "on_menu_show_output",
                                  &Interface::on_menu_show_output);
    m_show_pgn_action = toggle("ShowPgnView", "Show PGN", "on_menu_show_pgn_view", &Interface::on_menu_show_pgn_view);
    m_show_comment_action = toggle("ShowCommentEditor", "Show Comment Editor", "on_menu_show_comment_editor",
                                   &Interface::on_menu_show_comment_editor);
    m_show_epd_action = toggle("ShowEpdCommands", "Show EPD Code", "on_menu_show_epd_commands",
                               &Interface::on_menu_show_epd_commands);
    m_show_fen_action = toggle("ShowFEN", "Show FEN", "on_menu_show_fen", &Interface::on_menu_show_fen);

    menu("ModeMenu", "Mode");
    // The radios are kept so other code can switch modes. The file handlers tick
    // m_human_human_action unless m_analyze_action is active, and on_menu_new_game ticks Human -
    // computer when an engine is loaded.
    m_setup_action =
        radio("Setup", "Setup", WindowMode::setup, "on_menu_mode_setup", &Interface::on_menu_mode_setup);
    m_human_computer_action = radio("HumanComputer", "Human - computer", WindowMode::human_computer,
                                    "on_menu_mode_human_computer", &Interface::on_menu_mode_human_computer);
    m_human_human_action = radio("HumanHuman", "Human - human", WindowMode::human_human, "on_menu_mode_human_human",
                                 &Interface::on_menu_mode_human_human);
    m_analyze_action = radio("AnalyzePosition", "Analysis", WindowMode::analysis, "on_menu_mode_analyze_position",
                             &Interface::on_menu_mode_analyze_position);
    m_learn_openings_action = radio("LearnOpenings", "Learn Opening", WindowMode::learn_openings,
                                    "on_menu_mode_learn_openings", &Interface::on_menu_mode_learn_openings);
    m_tournament_action = radio("Tournament", "Tournament", WindowMode::tournament, "on_menu_mode_tournament",
                                &Interface::on_menu_mode_tournament);
    // Kept, together with m_tournament_new_action, so that on_menu_new_game can make both
    // sensitive once the engine takes Black.
    m_start_thinking_action = plain("StartThinking", "Start thinking", "on_menu_start_thinking",
                                    &Interface::on_menu_start_thinking);

    menu("TournamentMenu", "Tournament");
    m_tournament_new_action = plain("New", "New / Edit / Reset", "on_menu_tounament_new",
                                    &Interface::on_menu_tounament_new);
    plain("Load", "Load", "on_menu_tournament_load", &Interface::on_menu_tournament_load);

    menu("EngineMenu", "Engine");
    plain("Engine1", "Load engine...", "on_menu_load_engine", &Interface::on_menu_load_engine);
    plain("Install", "Install engine...", "on_menu_install_engine", &Interface::on_menu_install_engine);
    plain("LoadInstalled", "Load installed engine...", "on_menu_load_installed_engine",
          &Interface::on_menu_load_installed_engine);

    menu("OptionMenu", "Options");
    plain("TimeControl", "Time Control...", "on_menu_time_control", &Interface::on_menu_time_control);
    plain("Engine1_options", "Engine...", "on_menu_engine_options", &Interface::on_menu_engine_options);
    // Ponder and Debug are kept in members so their ticks can be read and set by other code.
    m_ponder_action = toggle("Ponder", "Ponder", "on_menu_ponder", &Interface::on_menu_ponder);
    m_debug_action = toggle("Debug", "Debug", "on_menu_debug", &Interface::on_menu_debug);

    menu("InfoMenu", "Info");
    plain("About", "About...", "on_menu_about", &Interface::on_menu_about);
}

void Interface::add_menu_bar()
{
    // The action group goes in at position 0. Adding the manager's accel group to the window lets
    // keyed actions fire even while no menu is open.
    m_ui_manager = Gtk::UIManager::create();
    m_ui_manager->insert_action_group(m_actions, 0);
    add_accel_group(m_ui_manager->get_accel_group());
    // Items appear in the order listed here, not the order the actions were created; Human -
    // human, for instance, comes before Human - computer. Actions created in add_actions but named
    // nowhere here get no menu item.
    static const char* const description =
        "<ui>"
        "  <menubar name='MenuBar'>"
        "    <menu action='FileMenu'>"
        "      <menuitem action='NewGame'/>"
        "      <separator/>"
        "      <menuitem action='LoadGame'/>"
        "      <menuitem action='SaveGame'/>"
        "      <separator/>"
        "      <menuitem action='LoadPosition'/>"
        "      <menuitem action='LoadNextPosition'/>"
        "      <menuitem action='LoadPreviousPosition'/>"
        "      <menuitem action='SavePosition'/>"
        "      <separator/>"
        "      <menuitem action='PolyglotBook'/>"
        "      <separator/>"
        "      <menuitem action='Quit'/>"
        "    </menu>"
        "    <menu action='ViewMenu'>"
        "      <menuitem action='Flip'/>"
        "      <menuitem action='ShowOutput'/>"
        "      <menuitem action='ShowPgnView'/>"
        "      <menuitem action='ShowCommentEditor'/>"
        "      <menuitem action='ShowEpdCommands'/>"
        "      <menuitem action='ShowFEN'/>"
        "    </menu>"
        "    <menu action='ModeMenu'>"
        "      <menuitem action='Setup'/>"
        "      <menuitem action='HumanHuman'/>"
        "      <menuitem action='HumanComputer'/>"
        "      <menuitem action='AnalyzePosition'/>"
        "      <menuitem action='LearnOpenings'/>"
        "      <menuitem action='Tournament'/>"
        "      <separator/>"
        "      <menuitem action='StartThinking'/>"
        "    </menu>"
        "    <menu action='TournamentMenu'>"
        "      <menuitem action='New'/>"
        "      <menuitem action='Load'/>"
        "    </menu>"
        "    <menu action='EngineMenu'>"
        "      <menuitem action='Engine1'/>"
        "      <menuitem action='Install'/>"
        "      <menuitem action='LoadInstalled'/>"
        "    </menu>"
        "    <menu action='OptionMenu'>"
        "      <menuitem action='TimeControl'/>"
        "      <menuitem action='Engine1_options'/>"
        "      <menuitem action='Ponder'/>"
        "      <menuitem action='Debug'/>"
        "    </menu>"
        "    <menu action='InfoMenu'>"
        "      <menuitem action='About'/>"
        "    </menu>"
        "  </menubar>"
        "</ui>";
    // If the description fails, the fault is reported through ProgramMessages and the window
    // carries on without its menus.
    try {
        m_ui_manager->add_ui_from_string(description);
    } catch (const Glib::Error& error) {
        ProgramMessages::say("building menus failed: " + error.what());
    }
    // get_widget gives null when no menubar was built, and packing is then skipped. PACK_SHRINK
    // keeps the bar at its natural height in m_vbox.
    if (Gtk::Widget* menu_bar = m_ui_manager->get_widget("/MenuBar"))
        m_vbox.pack_start(*menu_bar, Gtk::PACK_SHRINK, 0);
}
