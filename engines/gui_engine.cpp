/*
 * Runs one engine slot. start spawns the process and a reader thread, lets detect_protocol settle
 * the protocol on a copy of the settings, then makes a UCI or xboard driver and runs it on a
 * second thread. stop_threads tells the driver and the process to end before joining both threads,
 * and only then drops the driver. An engine guessed to be xboard version 1 stays watched through
 * m_uci_listener, and take_late_handshake, run ahead of new_game, set_position and go, swaps in a
 * UCI driver once the engine answers as one. m_settings_mutex guards m_ev and m_peng against
 * threads that copy the settings.
 */
#include "engines/gui_engine.h"

#include "engines/engine_end_text.h"
#include "engines/protocol_detection.h"
#include "engines/uci_engine.h"
#include "engines/unfinished_uci_text.h"
#include "engines/xboard_engine.h"
#include "process/program_clock.h"
#include "process/program_messages.h"
#include "process/thread_start.h"

#include <chrono>
#include <exception>
#include <stdexcept>
#include <utility>

namespace {

// Runs a thread body so that no exception can end the program.
template <typename Body>
void guarded(const char* what, Body body)
{
    // An exception is reported through ProgramMessages and swallowed, so the thread body returns
    // normally.
    try {
        body();
    } catch (const std::exception& error) {
        ProgramMessages::say(std::string(what) + "   " + error.what());
    } catch (...) {
        ProgramMessages::say(std::string(what) + "   unknown exception");
    }
}

}

GuiEngine::GuiEngine()
    : m_protocol(0), m_number(0), m_token(BaseEngine::no_token), m_debug(false), m_renamed(false),
      m_uci_listener(nullptr), m_ponder(false), m_log(nullptr)
{
    // m_cvt bundles the slot's own mutex, condition variable and queue; start hands it to m_engio,
    // and the engine's lines land in m_queue during the handshake.
    m_cvt.set_mutex(&m_mtx);
    m_cvt.set_cv(&m_cv);
    m_cvt.set_queue(&m_queue);
}

GuiEngine::~GuiEngine() { unload_engine(); }

void GuiEngine::load(int number, const std::string& path, int protocol, CVTrio manager_queue,
                     const HandshakeCancel& cancel)
{
    start(number, path, protocol, manager_queue, BaseEngine::no_token, cancel);
}

std::string GuiEngine::load_failure() const { return m_load_failure; }

void GuiEngine::start(int number, const std::string& path, int protocol, CVTrio manager_queue, std::uint64_t token,
                      const HandshakeCancel& cancel)
{
    // The old engine's threads are joined before m_engio is reset and reused for the new one.
    unload_engine();
    m_load_failure.clear();
    m_number = number;
    m_manager_cvt = manager_queue;
    m_filename = path;
    m_protocol = protocol;
    m_token = token;
    {
        std::lock_guard lock(m_settings_mutex);
        m_ev.set_filename(path);
    }
    // Number 0 leaves the path recorded in m_ev and starts no process; m_peng stays empty.
    if (number < 1) {
        return;
    }
    if (protocol < protocol_autodetect || protocol > protocol_xboard_v2) {
        throw std::logic_error("GuiEngine::load   no protocol");
    }

    // Lines left over from an earlier engine must not answer this one's probe.
    empty_handshake_queue();
    m_engio.reset_flags();
    m_engio.set_cvtrio(m_cvt);
    m_engio.set_number(number);
    // With logging on, the log begins with the start and the handshakes.
    m_engio.set_debug(m_debug);
    m_engio.pass_on_error_output(true);
    // Taken before the spawn, so the time quoted for an unfinished UCI handshake counts from the
    // engine's start.
    const ProgramClock::time_point spawned_at = ProgramClock::now();
    m_engio.spawn_engine(path);

    // Detection works on a copy outside the lock, so threads that copy the settings never wait
    // through the handshake; the copy is stored back once detection ends.
    EngineVariables detected;
    {
        std::lock_guard lock(m_settings_mutex);
        detected = m_ev;
    }
    // What an engine announces belongs to that engine alone.
    detected.set_options({});
    detected.features() = EngineVariables::Features();
    detected.set_uci(false);
    // An engine that did not spawn is never probed; it falls to note_failed_start below.
    HandshakeEnd handshake = HandshakeEnd::decided;
    if (m_engio.spawned()) {
        start_reader();
        // detect_protocol may call respawn to start the engine again for the xboard probe.
        handshake = detect_protocol(m_engio, detected, protocol, m_cvt, [this, &path] { respawn(path); }, cancel);
    }
    {
        std::lock_guard lock(m_settings_mutex);
        m_ev = detected;
    }
    // No driver was made and unload left m_peng empty, so reload_engine returns false.
    if (handshake == HandshakeEnd::cancelled) {
        stop_threads(false);
        return;
    }
    if (handshake == HandshakeEnd::uci_unfinished) {
        // A UCI engine that never ended its handshake is no engine to drive,
        // in either protocol: its start failed.
        const auto waited = std::chrono::duration_cast<std::chrono::seconds>(ProgramClock::now() - spawned_at);
        m_engio.quit();
        m_load_failure = unfinished_uci_text(m_engio.end(), waited);
    } else {
        note_failed_start();
    }
    // respawn may have turned passing on off; the engine that is now driven passes its error
    // output on again.
    m_engio.pass_on_error_output(true);

    // Under autodetect the detected copy decides; otherwise the requested code does. A driver is
    // made even when the start failed.
    bool uci = protocol == protocol_uci || (protocol == protocol_autodetect && detected.is_uci());
    std::unique_ptr<BaseEngine> driver;
    if (uci) {
        driver = std::make_unique<UciEngine>();
    } else {
        auto xboard = std::make_unique<XboardEngine>();
        // Only an autodetect that fell back to xboard version 1 with a still running engine is
        // watched for a late UCI answer.
        if (protocol == protocol_autodetect && detected.get_protocol() == protocol_xboard_v1 &&
            m_engio.is_running()) {
            xboard->listen_for_uci();
            m_uci_listener = xboard.get();
        }
        driver = std::move(xboard);
    }
    // The driver is given the owner's record m_ev, not the detected copy, which has already been
    // stored into it.
    driver->init(number, &m_ev, &m_engio);
    // From here on the driver hears the engine; what the probe left unread
    // (an engine may print without end) is nobody's.
    empty_handshake_queue();
    driver->set_manager_cvt(m_manager_cvt);
    driver->set_token(m_token);
    {
        std::lock_guard lock(m_settings_mutex);
        // Set under the lock, since get_options and the other locked readers look at m_peng.
        m_peng = std::move(driver);
    }
    start_driver_thread();
}

void GuiEngine::start_driver_thread()
{
    // The thread holds the driver itself; stop_threads and take_over_as_uci join it before that
    // driver is destroyed or replaced.
    BaseEngine* running = m_peng.get();
    m_driver = start_thread("drive the engine",
                            [running] { guarded("GuiEngine driver thread", [running] { (*running)(); }); });
}

void GuiEngine::note_failed_start()
{
    // A spawn that failed quotes its spawn error; a process that ended is quit, which reaps it,
    // and its end is put in words. A running engine leaves m_load_failure empty.
    if (!m_engio.spawned()) {
        m_load_failure = m_engio.spawn_error();
    } else if (!m_engio.is_running()) {
        m_engio.quit();
        m_load_failure = engine_end_text(m_engio.end());
    }
}

void GuiEngine::start_reader()
{
    m_reader = start_thread("read the engine's output",
                            [this] { guarded("GuiEngine reader thread", [this] { m_engio(); }); });
}

void GuiEngine::respawn(const std::string& path)
{
    // The old reader is joined before the flags are reset and the queue emptied, so none of the
    // first process's lines can reach the queue afterwards.
    m_engio.quit();
    if (m_reader.joinable()) {
        m_reader.join();
    }
    m_engio.reset_flags();
    empty_handshake_queue();
    // Started again for the xboard probe, it says at its start what it said
    // the first time: once is enough. A failure still quotes its end.
    m_engio.pass_on_error_output(false);
    m_engio.spawn_engine(path);
    if (m_engio.spawned()) {
        start_reader();
    }
}

void GuiEngine::empty_handshake_queue()
{
    std::lock_guard lock(m_mtx);
    m_queue.clear();
}

void GuiEngine::stop_threads(bool reset_flags)
{
    // The listener points into m_peng, which is destroyed at the end of this method.
    m_uci_listener = nullptr;
    m_listener_position.reset();
    if (m_peng) {
        // The search is stopped, the process quit and the driver told to quit, all before either
        // thread is joined.
        m_peng->stop();
    }
    m_engio.quit();
    if (m_peng) {
        m_peng->quit();
    }
    // Only reload_engine resets the flags here; start resets them again before a new spawn.
    if (reset_flags) {
        m_engio.reset_flags();
    }
    if (m_reader.joinable()) {
        m_reader.join();
    }
    if (m_driver.joinable()) {
        m_driver.join();
    }
    // Only the reset is locked, so the locked readers see the old driver or none, never one half
    // destroyed.
    std::lock_guard lock(m_settings_mutex);
    m_peng.reset();
}

void GuiEngine::unload_engine()
{
    // With no driver and no threads there is nothing to stop, so the destructor and repeated
    // unloads are no-ops.
    if (!m_peng && !m_reader.joinable() && !m_driver.joinable()) {
        return;
    }
    stop_threads(false);
}

void GuiEngine::release_lost_process()
{
    // Only a crashed engine is quit here; a running or never loaded one is left alone.
    if (engine_crashed()) {
        m_engio.quit();
    }
}

std::string GuiEngine::end_text()
{
    if (engine_running()) {
        return "";
    }
    // A failure kept from the load wins over the process's own end, since the load already quit
    // and described it.
    if (!m_load_failure.empty()) {
        return m_load_failure;
    }
    release_lost_process();
    return engine_end_text(m_engio.end());
}

bool GuiEngine::reload_engine(const HandshakeCancel& cancel)
{
    if (m_peng) {
        // Flags are reset too, so nothing from the old run carries into the new start.
        stop_threads(true);
    } else {
        ProgramMessages::say("GuiEngine::reload_engine()   m_peng==nullptr");
    }
    // A copy, so that the path start is given does not alias the member it assigns.
    start(m_number, std::string(m_filename), m_protocol, m_manager_cvt, m_token, cancel);
    if (!m_peng) {
        return false;
    }
    m_peng->new_game();
    return true;
}

bool GuiEngine::adopt_late_handshake()
{
    take_late_handshake();
    // Returns the flag and clears it in one step, so each change of name is reported once.
    return std::exchange(m_renamed, false);
}

void GuiEngine::take_late_handshake()
{
    if (!m_peng) {
        return;
    }
    // The swap comes first, so the late identity lines are taken from the UCI driver.
    if (m_uci_listener && m_uci_listener->answered_as_uci()) {
        take_over_as_uci();
    }
    const std::vector<std::string> lines = m_peng->take_late_identity();
    if (lines.empty()) {
        return;
    }
    std::lock_guard lock(m_settings_mutex);
    for (const std::string& line : lines) {
        // The line is applied before the old flag is looked at, so every line is taken even once a
        // rename is known.
        m_renamed = take_late_identity_line(line, m_ev) || m_renamed;
    }
    // The xboard driver took the feature flags before it handed the lines
    // on; the settings show what it uses.
    if (const auto* xboard = dynamic_cast<const XboardEngine*>(m_peng.get())) {
        m_ev.features() = xboard->features();
    }
}

void GuiEngine::take_over_as_uci()
{
    // old lives on inside m_peng until the new driver replaces it below; the listener is cleared
    // first so no later call takes over twice.
    XboardEngine& old = *m_uci_listener;
    m_uci_listener = nullptr;
    auto driver = std::make_unique<UciEngine>();
    // From here on the engine's output waits for the new driver, whose
    // thread starts once the old one has kept what it still held.
    driver->init(m_number, &m_ev, &m_engio);
    // The old driver hands over what it holds and its thread ends; the join waits for that before
    // its lines are read.
    old.hand_over();
    if (m_driver.joinable()) {
        m_driver.join();
    }
    // Lines the old driver still held reach the new driver ahead of anything the engine writes
    // later.
    driver->queue_first(old.take_handed_over_lines());
    const int started = old.go_lines_sent();
    // Read before the state is set to idle below, which would hide a search still owed.
    const bool owed = m_ev.get_state() == BaseEngine::thinking;
    {
        std::lock_guard lock(m_settings_mutex);
        m_ev.set_uci(true);
        m_ev.set_protocol(protocol_uci);
        m_ev.features() = EngineVariables::Features();
    }
    m_ev.set_state(BaseEngine::idle);
    driver->set_manager_cvt(m_manager_cvt);
    driver->set_token(m_token);
    driver->set_logstream(m_log);
    driver->set_ponder(m_ponder);
    // The count of "go" lines sent under xboard lets the UCI driver deal with the searches they
    // began.
    driver->take_over(started);
    {
        std::lock_guard lock(m_settings_mutex);
        m_peng = std::move(driver);
    }
    start_driver_thread();
    if (m_listener_position) {
        m_peng->set_position(*m_listener_position);
    }
    // A search still owed is asked for again only when a position is known; without one the clock
    // is stopped instead.
    if (owed && m_listener_position) {
        m_peng->go();
    } else if (owed) {
        m_ev.stop_clock();
    }
    m_listener_position.reset();
}

void GuiEngine::set_ponder(bool on)
{
    m_ponder = on;
    if (m_peng) {
        m_peng->set_ponder(on);
    }
}

void GuiEngine::new_game()
{
    take_late_handshake();
    if (m_peng) {
        m_peng->new_game();
    }
}

void GuiEngine::set_position(const ChessPosition& position)
{
    take_late_handshake();
    if (m_uci_listener) {
        // The position is kept only while a UCI take-over may still happen, for the driver that
        // would take over.
        m_listener_position = position;
    }
    if (m_peng) {
        m_peng->set_position(position);
    }
}

void GuiEngine::go()
{
    take_late_handshake();
    if (m_peng) {
        m_peng->go();
    }
}

void GuiEngine::go_infinite()
{
    if (m_peng) {
        m_peng->go_infinite();
    }
}

void GuiEngine::stop()
{
    if (m_peng) {
        m_peng->stop();
        // stop only asks; settle waits until the stopped search's line is dealt with.
        m_peng->settle();
    }
}

bool GuiEngine::search_unanswered(std::chrono::milliseconds grace)
{
    return m_peng && m_peng->search_unanswered(grace);
}

bool GuiEngine::is_uci() const { return m_peng && m_peng->is_uci(); }

void GuiEngine::set_number(int number)
{
    if (m_peng) {
        m_peng->set_number(number);
    }
}

void GuiEngine::set_logstream(std::ostream* log)
{
    m_log = log;
    if (m_peng) {
        m_peng->set_logstream(log);
    }
}

void GuiEngine::set_white(bool white)
{
    if (m_peng) {
        std::lock_guard lock(m_settings_mutex);
        m_peng->set_white(white);
    }
}

void GuiEngine::reset_clock()
{
    if (m_peng) {
        m_peng->reset_clock();
    }
}

void GuiEngine::start_clock()
{
    if (m_peng) {
        m_peng->start_clock();
    }
}

void GuiEngine::move_and_stop_clock(std::uint64_t stamp)
{
    if (m_peng) {
        m_peng->move_and_stop_clock(stamp);
    }
}

void GuiEngine::set_moves_made(std::uint32_t moves)
{
    if (m_peng) {
        m_peng->set_moves_made(moves);
    }
}

void GuiEngine::set_level(Level level)
{
    if (m_peng) {
        std::lock_guard lock(m_settings_mutex);
        m_peng->set_level(level);
    }
}

// Without a driver the token is not stored either, so a later reload keeps the token set before.
void GuiEngine::set_token(const std::uint64_t& token)
{
    if (m_peng) {
        m_token = token;
        m_peng->set_token(token);
    }
}

// The settings change under the lock; the lines go to the engine after it
// is released, so that readers of the settings never wait on the pipe.
void GuiEngine::set_enginevariables(const EngineVariables& ev)
{
    if (!m_peng) {
        return;
    }
    std::vector<std::string> lines;
    {
        std::lock_guard lock(m_settings_mutex);
        lines = m_peng->store_enginevariables(ev);
    }
    m_peng->send_option_lines(lines);
}

void GuiEngine::set_options(const std::map<std::string, Option>& options)
{
    if (!m_peng) {
        return;
    }
    std::vector<std::string> lines;
    {
        std::lock_guard lock(m_settings_mutex);
        lines = m_peng->store_changed_options(options);
    }
    m_peng->send_option_lines(lines);
}

bool GuiEngine::engine_running() const { return m_peng && m_peng->engine_running(); }

bool GuiEngine::engine_crashed() const { return m_peng && m_peng->engine_crashed(); }

std::string GuiEngine::refusal_of_position() { return m_peng ? m_peng->refusal_of_position() : ""; }

bool GuiEngine::is_white() const
{
    std::lock_guard lock(m_settings_mutex);
    return m_peng && m_peng->is_white();
}

std::map<std::string, Option> GuiEngine::get_options() const
{
    std::lock_guard lock(m_settings_mutex);
    return m_peng ? m_peng->get_options() : std::map<std::string, Option>();
}

EngineVariables& GuiEngine::get_enginevariables()
{
    if (!m_peng) {
        throw std::logic_error("GuiEngine::get_enginevariables no engine found");
    }
    return *m_peng->get_enginevariables();
}

EngineVariables GuiEngine::copy_enginevariables() const
{
    std::lock_guard lock(m_settings_mutex);
    return m_ev;
}

Level GuiEngine::get_level() const
{
    std::lock_guard lock(m_settings_mutex);
    return m_peng ? m_peng->get_level() : Level();
}

int GuiEngine::get_number() const { return m_peng ? m_peng->get_number() : 0; }

std::int64_t GuiEngine::get_time_left() const { return m_peng ? m_peng->get_time_left() : 0; }

std::int64_t GuiEngine::get_time_left_at_move() const { return m_peng ? m_peng->get_time_left_at_move() : 0; }

std::uint64_t GuiEngine::get_move_time() const
{
    return m_peng ? static_cast<std::uint64_t>(m_peng->get_move_time()) : 0;
}

int GuiEngine::get_increment() const { return m_peng ? static_cast<int>(m_peng->get_increment()) : 0; }

std::uint64_t GuiEngine::get_opponent_time() const { return m_peng ? m_peng->get_opponent_time() : 0; }

int GuiEngine::get_opponent_increment() const
{
    return m_peng ? static_cast<int>(m_peng->get_opponent_increment()) : 0;
}

// One move to go is the default without a driver.
std::uint32_t GuiEngine::get_moves_to_go() const { return m_peng ? m_peng->get_moves_to_go() : 1; }

std::uint32_t GuiEngine::get_moves_made() const { return m_peng ? m_peng->get_moves_made() : 0; }

std::string GuiEngine::get_idname() const
{
    std::lock_guard lock(m_settings_mutex);
    return m_peng ? m_peng->get_idname() : std::string();
}

std::string GuiEngine::get_player_name() const
{
    std::lock_guard lock(m_settings_mutex);
    return m_peng ? m_peng->get_player_name() : std::string();
}

std::string GuiEngine::get_elo() const
{
    std::lock_guard lock(m_settings_mutex);
    return m_peng ? m_peng->get_elo() : std::string();
}

bool GuiEngine::is_running() const { return engine_running(); }

void GuiEngine::set_debug(bool on)
{
    m_debug = on;
    // Without a number the setting is only kept; start passes m_debug to m_engio at the next load.
    if (m_number >= 1) {
        m_engio.set_debug(on);
    }
}

// Works on m_ev directly, without the settings lock and without a driver.
void GuiEngine::set_opponent_time(std::uint64_t ms) { m_ev.set_opponent_time(ms); }

std::uint64_t GuiEngine::peek_opponent_time() const { return m_ev.get_opponent_time(); }

int GuiEngine::get_state() const { return m_ev.get_state(); }

bool GuiEngine::get_reuse() const
{
    std::lock_guard lock(m_settings_mutex);
    return m_ev.features().reuse;
}
