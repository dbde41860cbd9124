// The xboard driver thread's side: every line the engine prints, handled by
// its kind (classify_xboard_line) and turned into the UCI vocabulary that
// the manager reads.
#include "engines/xboard_engine.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engines/legal_move.h"
#include "engines/line_words.h"
#include "engines/xboard_output.h"
#include "game/san_move.h"

namespace {

// A line of a UCI handshake by which an engine that seemed to speak no
// protocol shows itself as a UCI engine.
bool opens_uci_handshake(const std::vector<std::string>& words)
{
    return line_word_at(words, 0) == "uciok" || (line_word_at(words, 0) == "id" && line_word_at(words, 1) == "name");
}

}

std::optional<std::string> XboardEngine::handle_line(const std::string& line)
{
    const std::vector<std::string> words = line_words(line);
    const auto now = SearchWatch::Clock::now();
    if (hand_over_to_uci(line, words))
        return std::nullopt;
    {
        std::lock_guard lock(m_sync_mtx);
        m_watch.heard(now, line_word_at(words, 0) == "pong" ? SearchWatch::Heard::answer : SearchWatch::Heard::sign_of_life);
    }
    switch (classify_xboard_line(line)) {
    case XboardLineKind::move:
        return on_move(xboard_announced_move(line).value_or(""));
    case XboardLineKind::pong:
        return on_pong(words, line);
    case XboardLineKind::feature:
        return on_feature(line);
    case XboardLineKind::resignation:
        return on_resignation();
    case XboardLineKind::refused_move:
        return on_refused_move(line);
    case XboardLineKind::refused_command:
        return on_refused_command(line);
    case XboardLineKind::comment:
    case XboardLineKind::result:
        return "";
    case XboardLineKind::thinking:
        return on_thinking(line, now);
    case XboardLineKind::other:
        break;
    }
    return line;
}

bool XboardEngine::hand_over_to_uci(const std::string& line, const std::vector<std::string>& words)
{
    std::lock_guard lock(m_sync_mtx);
    if (!m_answered_as_uci && !(m_listen_for_uci && opens_uci_handshake(words)))
        return false;
    m_handed_over.push_back(line);
    m_answered_as_uci = true;
    return true;
}

std::optional<std::string> XboardEngine::on_move(const std::string& text)
{
    std::lock_guard lock(m_sync_mtx);
    if (m_late_moves > 0) {
        --m_late_moves;
        return std::nullopt;
    }
    const std::optional<Move> move = read_engine_move(text);
    if (m_stopped_moves > 0) {
        --m_stopped_moves;
        if (move) {
            m_engine_position = m_target;
            m_engine_position.make_move(*move);
        } else {
            m_engine_known = false;
        }
        m_moved.notify_all();
        restart_search_if_answered();
        return std::nullopt;
    }
    if (std::exchange(m_search_on_refused_position, false)) {
        // The answer in the position the engine held.
        m_engine_known = false;
        return std::nullopt;
    }
    set_state(idle);
    m_watch.end();
    move_and_stop_clock(0);
    if (!move) {
        // The manager judges the move it cannot find among the legal ones.
        m_engine_known = false;
        return "bestmove " + text;
    }
    m_target.make_move(*move);
    m_engine_position = m_target;
    m_setup.engine_moved();
    // An engine that moves as an xboard engine is one.
    m_listen_for_uci = false;
    return "bestmove " + move->to_string();
}

std::optional<Move> XboardEngine::read_engine_move(const std::string& text)
{
    std::string coordinates = text;
    if (!coordinates.empty() && (coordinates.front() == '0' || coordinates.front() == 'O' || coordinates.front() == 'o'))
        coordinates = castling_to_coordinates(coordinates);
    if (features().san) {
        try {
            coordinates = SanMove(m_target, coordinates).m_move.to_string();
        } catch (const std::logic_error&) {
            // Not SAN after all: read as coordinates.
        }
    }
    return find_legal_move(m_target, coordinates);
}

std::string XboardEngine::castling_to_coordinates(const std::string& text) const
{
    static const std::vector<std::string> king_side = {"0-0", "0_0", "O-O", "O_O", "o-o", "o_o"};
    static const std::vector<std::string> queen_side = {"0-0-0", "0_0_0", "O-O-O", "O_O_O", "o-o-o", "o_o_o"};
    const bool short_castling = std::find(king_side.begin(), king_side.end(), text) != king_side.end();
    const bool long_castling = std::find(queen_side.begin(), queen_side.end(), text) != queen_side.end();
    if (!short_castling && !long_castling)
        return text;
    if (features().san)
        return short_castling ? "O-O" : "O-O-O";
    if (m_target.board().side_to_move() == 1)
        return short_castling ? "e1g1" : "e1c1";
    return short_castling ? "e8g8" : "e8c8";
}

std::optional<std::string> XboardEngine::on_resignation()
{
    std::lock_guard lock(m_sync_mtx);
    if (m_late_moves > 0 || m_stopped_moves > 0) {
        // The engine gives up instead of moving when "?" ends its search:
        // the answer to a stopped search, which is not forwarded. Its game
        // is over, so the next search sends the game afresh.
        int& owed = m_late_moves > 0 ? m_late_moves : m_stopped_moves;
        --owed;
        m_engine_known = false;
        m_moved.notify_all();
        restart_search_if_answered();
        return std::nullopt;
    }
    if (std::exchange(m_search_on_refused_position, false)) {
        // The engine gives up the game it held.
        m_engine_known = false;
        return std::nullopt;
    }
    set_state(idle);
    m_watch.end();
    return "resign";
}

std::optional<std::string> XboardEngine::on_refused_move(const std::string& line)
{
    std::lock_guard lock(m_sync_mtx);
    if (m_setup.names_setup_line(line))
        return refuse_position(line);
    if (refuses_old_form_move(line)) {
        take_refused_old_form_move();
        return std::nullopt;
    }
    return refuse_move_to_answer();
}

std::string XboardEngine::on_refused_command(const std::string& line)
{
    std::lock_guard lock(m_sync_mtx);
    if (m_setup.names_setup_line(line))
        return refuse_position(line);
    if (refuses_old_form_move(line)) {
        take_refused_old_form_move();
        return line;
    }
    if (m_setup.names_offered_move(line))
        return refuse_move_to_answer();
    // Only a refused move decides the game; the engine plays on without
    // the command.
    debug_line(" the engine does not know the command: " + line);
    return line;
}

std::string XboardEngine::refuse_move_to_answer()
{
    // The engine cannot go on from a move it will not take, whatever form
    // its refusal has.
    set_state(idle);
    m_engine_known = false;
    m_watch.end();
    return "resign";
}

std::string XboardEngine::refuse_position(const std::string& line)
{
    m_engine_known = false;
    debug_line(" the engine refused a line of its position: " + line);
    // A search left for late features was sent its position in the old
    // form: what the engine refuses before it answers that search was sent
    // before the position it is to take. So was a line that the last
    // sending of the position did not hold.
    if (!m_refusal.empty() || m_restart_when_answered || !m_setup.names_position_line(line))
        return line;
    m_refusal = line;
    if (state() == thinking && !m_search_ended) {
        // The engine was told to search a position it does not hold: it
        // searches its own (gnuchess), or none at all (hoichess ends). Its
        // answer, if one comes, is not the manager's; nothing is sent to a
        // search that may never have begun.
        m_search_on_refused_position = true;
        m_search_ended = true;
        m_watch.end();
        m_ev->stop_clock();
        set_state(idle);
    }
    return "position_refused " + line;
}

std::optional<std::string> XboardEngine::on_thinking(const std::string& line, SearchWatch::Clock::time_point heard)
{
    std::lock_guard lock(m_sync_mtx);
    if (std::exchange(m_search_on_refused_position, false)) {
        // The engine shows that it searches the position it held: its
        // answer is asked for at once, and dropped.
        send("?");
        ++m_stopped_moves;
        return std::nullopt;
    }
    if (m_search_ended || (state() == idle && !m_ponder))
        return std::nullopt;
    m_watch.heard(heard, SearchWatch::Heard::report);
    return xboard_thinking_to_info(line);
}

std::string XboardEngine::on_feature(const std::string& line)
{
    // Taken before the owner can see the line, so that the owner's copy
    // never runs ahead of the driver's.
    take_late_features(line);
    keep_late_identity(line);
    return line;
}

std::optional<std::string> XboardEngine::on_pong(const std::vector<std::string>& words, const std::string& line)
{
    std::lock_guard lock(m_sync_mtx);
    if (m_late_moves_ping == 0 || line_word_at(words, 1) != std::to_string(m_late_moves_ping))
        return line;
    m_late_moves_ping = 0;
    m_late_moves = 0;
    return std::nullopt;
}
