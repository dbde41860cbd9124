// The xboard driver's operations for the manager's thread: new games,
// positions, searches and their stop, pings, and the watch on a search.
#include "engines/xboard_engine.h"

#include <chrono>
#include <utility>

#include "engines/engine_variables.h"
#include "engines/xboard_output.h"
#include "process/program_clock.h"
#include "process/program_messages.h"

XboardEngine::XboardEngine()
    : m_engine_known(true), m_force_mode(false), m_ponder(false), m_search_ended(false), m_stopped_moves(0),
      m_late_moves(0)
{
    // A freshly started engine holds the standard position.
    m_engine_position.set_start_position();
    m_target.set_start_position();
}

EngineVariables::Features XboardEngine::features() const
{
    std::lock_guard lock(m_features_mtx);
    return m_features.value_or(m_ev->features());
}

void XboardEngine::operator()()
{
    {
        // From here on the owner's record may change on the owner's thread
        // (it mirrors the late features): the driver keeps its own.
        std::lock_guard lock(m_features_mtx);
        if (!m_features)
            m_features = m_ev->features();
    }
    run_driver_loop("XboardEngine::operator()");
}

int XboardEngine::get_protocol() const { return 3; }

bool XboardEngine::is_uci() const { return false; }

void XboardEngine::set_ponder(bool on)
{
    std::lock_guard lock(m_sync_mtx);
    m_ponder = on;
    send(on ? "hard" : "easy");
}

void XboardEngine::new_game()
{
    if (!features().reuse)
        return;
    stop();
    reset_clock();
    std::lock_guard lock(m_sync_mtx);
    end_search_on_refused_position();
    m_engine_position.set_start_position();
    m_target.set_start_position();
    m_engine_known = true;
    m_refusal.clear();
    send_new();
    m_position_sent = false;
}

void XboardEngine::set_position(const ChessPosition& position)
{
    std::lock_guard lock(m_sync_mtx);
    m_target = position;
    if (engine_reaches_target_by(0) || engine_reaches_target_by(1))
        return;
    resend_game();
}

void XboardEngine::go()
{
    std::lock_guard lock(m_sync_mtx);
    if (!m_refusal.empty()) {
        // The manager may not have been waiting when the refusal came.
        forward("position_refused " + m_refusal);
        return;
    }
    set_state(thinking);
    // The whole text is compared, so a new depth, node count or move time is
    // sent too, not only a new clock.
    const Level level = get_level();
    if (level.to_string() != m_level_sent.to_string())
        send_level(level);
    if (engine_reaches_target_by(0)) {
        send_times(level);
        send_go();
    } else if (engine_reaches_target_by(1)) {
        send_times(level);
        ChessPosition before = m_target;
        before.take_back();
        const std::string move = move_text(before, m_target.last_move());
        m_setup.offer_move(move);
        send(move);
        m_position_sent = true;
        m_engine_position = m_target;
        // An engine that is not in force mode starts thinking on the move.
        if (m_force_mode)
            send_go();
        else
            m_move_started_search = true;
    } else {
        resend_game();
        send_times(level);
        send_go();
    }
    m_force_mode = false;
    m_search_ended = false;
    m_watch.begin(SearchWatch::Clock::now());
    start_clock();
    // A loss noticed by the driver before this search began ended nothing.
    if (engine_crashed())
        end_lost_search();
}

void XboardEngine::send_go()
{
    // After such a stop the engine is no longer known, so "force" (or "new")
    // went out before this search, and an engine stops searching without a
    // move when it reads that. It answers a ping only after reading what came
    // before, so no owed move follows the pong.
    if (m_late_moves > 0 && features().ping) {
        m_late_moves_ping = ++m_ping_number;
        send("ping " + std::to_string(m_late_moves_ping));
    }
    send("go");
    m_move_started_search = false;
    if (m_listen_for_uci)
        ++m_go_lines;
}

void XboardEngine::listen_for_uci()
{
    std::lock_guard lock(m_sync_mtx);
    m_listen_for_uci = true;
}

bool XboardEngine::answered_as_uci() const { return m_answered_as_uci; }

std::vector<std::string> XboardEngine::take_handed_over_lines()
{
    std::lock_guard lock(m_sync_mtx);
    return std::exchange(m_handed_over, {});
}

int XboardEngine::go_lines_sent() const
{
    std::lock_guard lock(m_sync_mtx);
    return m_go_lines;
}

void XboardEngine::go_infinite() { ProgramMessages::say("XboardEngine::go_infinite() not implemented"); }

void XboardEngine::stop()
{
    std::unique_lock lock(m_sync_mtx);
    m_search_ended = true;
    m_watch.end();
    if (state() == thinking) {
        if (!engine_running()) {
            // A lost engine never answers.
            end_lost_search();
            return;
        }
        m_ev->stop_clock();
        // A search left for late features was asked for its move then.
        if (!std::exchange(m_restart_when_answered, false)) {
            send("?");
            ++m_stopped_moves;
        }
    }
    if (m_stopped_moves == 0)
        return;
    if (!m_moved.wait_until(lock, ProgramClock::now() + std::chrono::milliseconds(900),
                            [this] { return m_stopped_moves == 0; })) {
        m_late_moves += m_stopped_moves;
        m_stopped_moves = 0;
        m_engine_known = false;
    }
    set_state(idle);
}

void XboardEngine::end_lost_search()
{
    if (state() == thinking)
        m_ev->stop_clock();
    m_stopped_moves = 0;
    m_late_moves = 0;
    m_restart_when_answered = false;
    m_search_on_refused_position = false;
    m_engine_known = false;
    m_watch.end();
    set_state(idle);
    m_moved.notify_all();
}

void XboardEngine::engine_lost()
{
    std::lock_guard lock(m_sync_mtx);
    end_lost_search();
    debug_line(" engine lost, search ended");
}

std::string XboardEngine::kept_refusal() const
{
    std::lock_guard lock(m_sync_mtx);
    return m_refusal;
}

void XboardEngine::ping()
{
    if (!features().ping)
        return;
    m_ev->ping_sent();
    send("ping " + std::to_string(++m_ping_number));
}

Move XboardEngine::coordinate_to_move(const std::string& text)
{
    std::lock_guard lock(m_sync_mtx);
    return m_target.convert_to_move(text);
}

bool XboardEngine::search_unanswered(std::chrono::milliseconds grace)
{
    std::lock_guard lock(m_sync_mtx);
    if (m_watch.check(SearchWatch::Clock::now(), grace, false, [this] { return engine_processor_time(); }) !=
        SearchWatch::Step::give_up)
        return false;
    debug_line(" search unanswered");
    return true;
}

bool XboardEngine::is_analysis_line(const std::string& line) const
{
    return classify_xboard_line(line) == XboardLineKind::thinking;
}

void XboardEngine::end_search_on_refused_position()
{
    if (!std::exchange(m_search_on_refused_position, false))
        return;
    // What goes next begins with "force" or "new", which ends that search
    // without a move from an engine that keeps to the protocol; with ping, a
    // move that it sends all the same comes before the pong of the next go.
    if (features().ping)
        ++m_late_moves;
}
