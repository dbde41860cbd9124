#include "engines/xboard_engine.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <iostream>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "engines/engine_variables.h"
#include "engines/legal_move.h"
#include "engines/protocol_detection.h"
#include "engines/xboard_edit_mode.h"
#include "engines/xboard_output.h"
#include "game/san_move.h"
#include "process/program_clock.h"

namespace {

const std::string standard_start_fen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

std::vector<std::string> words_of(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

std::string word_at(const std::vector<std::string>& words, std::size_t index)
{
    return index < words.size() ? words[index] : std::string();
}

bool white_to_move(const ChessPosition& position) { return position.board().side_to_move() == 1; }

// A line of a UCI handshake by which an engine that seemed to speak no
// protocol shows itself as a UCI engine.
bool opens_uci_handshake(const std::vector<std::string>& words)
{
    return word_at(words, 0) == "uciok" || (word_at(words, 0) == "id" && word_at(words, 1) == "name");
}

}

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
        m_offered_move = move_text(before, m_target.last_move());
        send(m_offered_move);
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

void XboardEngine::go_infinite() { std::cerr << "XboardEngine::go_infinite() not implemented" << std::endl; }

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
        if (!std::exchange(m_restart_waits, false)) {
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
    m_restart_waits = false;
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

std::vector<std::string> XboardEngine::level_commands(const Level& level) const
{
    const std::vector<std::string> words = words_of(level.to_string());
    switch (level.get_type()) {
    case fixed_depth:
        return {"sd " + std::to_string(level.get_depth())};
    case fixed_nodes:
        // xboard has no node limit. An engine that counts time in nodes
        // thinks exactly the node count in one second of its node time.
        if (features().nps)
            return {"nps " + std::to_string(level.get_nodes()), "st " + std::to_string(node_seconds(level))};
        return {"st " + std::to_string(node_seconds(level))};
    case fixed_movetime:
        return {"st " + std::to_string(std::max<std::uint32_t>(1, (level.get_movetime() + 500) / 1000))};
    case sudden_death:
        return {"level 0 " + word_at(words, 2) + " " + word_at(words, 3)};
    case sessions:
        return {"level " + word_at(words, 1) + " " + word_at(words, 2) + " " + word_at(words, 3)};
    }
    return {};
}

std::uint32_t XboardEngine::node_seconds(const Level& level) const
{
    if (features().nps)
        return 1;
    return std::max<std::uint32_t>(1, (level.get_nodes() + 999999) / 1000000);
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
    if (white_to_move(m_target))
        return short_castling ? "e1g1" : "e1c1";
    return short_castling ? "e8g8" : "e8c8";
}

std::optional<std::string> XboardEngine::handle_line(const std::string& line)
{
    const std::vector<std::string> words = words_of(line);
    const std::string first = word_at(words, 0);
    const auto now = SearchWatch::Clock::now();
    {
        std::lock_guard lock(m_sync_mtx);
        if (m_answered_as_uci || (m_listen_for_uci && opens_uci_handshake(words))) {
            m_handed_over.push_back(line);
            m_answered_as_uci = true;
            return std::nullopt;
        }
        m_watch.heard(now, first == "pong" ? SearchWatch::Heard::answer : SearchWatch::Heard::sign_of_life);
    }
    if (first == "feature") {
        // Taken before the owner can see the line, so that the owner's copy
        // never runs ahead of the driver's.
        take_late_features(line);
        keep_late_identity(line);
    }
    switch (classify_xboard_line(line)) {
    case XboardLineKind::move:
        return engine_move(xboard_announced_move(line).value_or(""));
    case XboardLineKind::resignation: {
        std::lock_guard lock(m_sync_mtx);
        if (first == "Illegal" && refuses_setup(line))
            return refuse_position(line);
        if (first == "Illegal" && old_form_move_refused(line))
            return std::nullopt;
        // "Illegal move" means the engine refused what it was sent.
        if (first == "Illegal") {
            set_state(idle);
            m_engine_known = false;
        } else if (m_late_moves > 0 || m_stopped_moves > 0) {
            // The engine gives up instead of moving when "?" ends its search:
            // the answer to a stopped search, which is not forwarded. Its game
            // is over, so the next search sends the game afresh.
            int& owed = m_late_moves > 0 ? m_late_moves : m_stopped_moves;
            --owed;
            m_engine_known = false;
            m_moved.notify_all();
            answer_owed_taken();
            return std::nullopt;
        } else {
            set_state(idle);
        }
        m_watch.end();
        return "resign";
    }
    case XboardLineKind::unknown_command:
        // Only a refused move decides the game; the engine plays on without
        // the command.
        debug_line(" the engine does not know the command: " + line);
        return refused_command(line);
    case XboardLineKind::comment:
    case XboardLineKind::result:
        return "";
    case XboardLineKind::thinking: {
        std::lock_guard lock(m_sync_mtx);
        if (m_search_ended || (state() == idle && !m_ponder))
            return std::nullopt;
        m_watch.heard(now, SearchWatch::Heard::report);
        return xboard_thinking_to_info(line);
    }
    case XboardLineKind::pong: {
        std::lock_guard lock(m_sync_mtx);
        if (m_late_moves_ping == 0 || word_at(words, 1) != std::to_string(m_late_moves_ping))
            break;
        m_late_moves_ping = 0;
        m_late_moves = 0;
        return std::nullopt;
    }
    case XboardLineKind::other:
        // "Error (unknown command): edit", "Error (command not implemented): edit"
        if (first == "Error")
            return refused_command(line);
        break;
    }
    return line;
}

std::string XboardEngine::refused_command(const std::string& line)
{
    std::lock_guard lock(m_sync_mtx);
    if (refuses_setup(line))
        return refuse_position(line);
    old_form_move_refused(line);
    return line;
}

bool XboardEngine::old_form_move_refused(const std::string& line)
{
    if (!m_restart_waits || !refuses_offered_move(line))
        return false;
    if (m_move_started_search) {
        // The search left never began, and owes nothing.
        --m_stopped_moves;
        answer_owed_taken();
    }
    return true;
}

void XboardEngine::take_late_features(const std::string& line)
{
    std::lock_guard lock(m_sync_mtx);
    const EngineVariables::Features before = features();
    EngineVariables announced;
    announced.features() = before;
    for (const std::string& answer : handle_feature_pairs(line.substr(line.find("feature") + 7), announced).answers)
        send(answer);
    const EngineVariables::Features after = announced.features();
    {
        std::lock_guard features_lock(m_features_mtx);
        m_features = after;
    }
    const bool new_form =
        before.setboard != after.setboard || before.san != after.san || before.usermove != after.usermove;
    if (!new_form || (m_engine_known && !m_position_sent))
        return;
    m_engine_known = false;
    if (state() != thinking || m_search_ended || m_restart_waits)
        return;
    if (after.ping) {
        // Sending the game again begins with "force" or "new", which ends
        // the search without a move from an engine that keeps to the
        // protocol; one that still answers it does so before the pong.
        ++m_late_moves;
        restart_search();
        return;
    }
    // Whether an engine answers a search that "force" ended differs from
    // engine to engine, and without ping nothing shows it: the search is
    // made to answer first, which every search told to start does.
    send("?");
    ++m_stopped_moves;
    m_restart_waits = true;
}

void XboardEngine::restart_search()
{
    debug_line(" the position is sent again in the form of the late features");
    resend_game();
    send_times(m_level_sent);
    send_go();
    m_force_mode = false;
    m_search_ended = false;
}

void XboardEngine::answer_owed_taken()
{
    if (m_stopped_moves > 0 || !m_restart_waits)
        return;
    m_restart_waits = false;
    restart_search();
}

std::string XboardEngine::named_line(const std::string& line)
{
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos)
        return "";
    const std::size_t first = line.find_first_not_of(" \t", colon + 1);
    if (first == std::string::npos)
        return "";
    return line.substr(first, line.find_last_not_of(" \t\r") + 1 - first);
}

bool XboardEngine::refuses_offered_move(const std::string& line) const
{
    const std::string named = named_line(line);
    return !m_offered_move.empty() && !named.empty() &&
           (named == m_offered_move || "usermove " + named == m_offered_move);
}

bool XboardEngine::names_one_of(const std::string& line, const std::set<std::string>& lines) const
{
    const std::string named = named_line(line);
    if (named.empty() || refuses_offered_move(line))
        return false;
    return lines.count(named) != 0 || lines.count("usermove " + named) != 0;
}

bool XboardEngine::refuses_setup(const std::string& line) const { return names_one_of(line, m_setup_lines); }

std::string XboardEngine::refuse_position(const std::string& line)
{
    m_engine_known = false;
    debug_line(" the engine refused a line of its position: " + line);
    // A search left for late features was sent its position in the old
    // form: what the engine refuses before it answers that search was sent
    // before the position it is to take. So was a line that the last
    // sending of the position did not hold.
    if (!m_refusal.empty() || m_restart_waits || !names_one_of(line, m_position_lines))
        return line;
    m_refusal = line;
    if (state() == thinking && !m_search_ended) {
        // The engine searches a position other than the one it was given:
        // its answer is asked for at once and dropped.
        send("?");
        ++m_stopped_moves;
        m_search_ended = true;
        m_watch.end();
        m_ev->stop_clock();
        set_state(idle);
    }
    return "position_refused " + line;
}

void XboardEngine::send_setup(const std::string& line)
{
    m_setup_lines.insert(line);
    m_position_lines.insert(line);
    send(line);
}

bool XboardEngine::is_analysis_line(const std::string& line) const
{
    return classify_xboard_line(line) == XboardLineKind::thinking;
}

bool XboardEngine::engine_reaches_target_by(int moves) const
{
    if (!m_engine_known)
        return false;
    if (moves == 0)
        return m_target.compare(m_engine_position);
    if (m_target.ply_records().size() < 2)
        return false;
    ChessPosition before = m_target;
    before.take_back();
    return before.compare(m_engine_position);
}

void XboardEngine::send_new()
{
    send("new");
    send("force");
    m_search_ended = true;
    send_ponder_and_post();
    // "new" also drops a depth limit: the time control is sent again.
    send_level(m_level_sent);
    m_force_mode = true;
}

void XboardEngine::send_ponder_and_post()
{
    // The pondering wish is repeated because "new" and a reset of the board
    // may switch pondering off in the engine.
    send(m_ponder ? "hard" : "easy");
    send("post");
}

void XboardEngine::send_level(const Level& level)
{
    for (const std::string& command : level_commands(level))
        send(command);
    m_level_sent = level;
}

void XboardEngine::resend_game()
{
    const bool standard_start = m_target.start_fen() == standard_start_fen;
    const bool engine_untouched = m_engine_known && m_engine_position.ply_records().size() == 1 &&
                                  m_engine_position.fen() == standard_start_fen;
    m_offered_move.clear();
    m_refusal.clear();
    m_position_lines.clear();
    m_position_sent = true;
    if (features().setboard) {
        send("force");
        send_setup("setboard " + m_target.start_fen());
        send_ponder_and_post();
        replay_moves();
    } else if (standard_start && (features().reuse || engine_untouched)) {
        if (features().reuse) {
            send_new();
        } else {
            send("force");
            send_ponder_and_post();
        }
        replay_moves();
    } else {
        // "edit" keeps the side to move that the engine has, which after its
        // own move is the wrong one as often as not: "new" gives White the
        // move, and one move more gives it to Black. That move goes in the
        // form the engine asked for, since one that takes moves only after
        // "usermove" or in SAN refuses a bare "a2a3" and keeps White to move.
        send_new();
        if (!white_to_move(m_target)) {
            ChessPosition start;
            start.set_start_position();
            send_setup(move_text(start, *find_legal_move(start, "a2a3")));
        }
        send("force");
        for (const std::string& command : xboard_edit_commands(m_target))
            send_setup(command);
        send_ponder_and_post();
    }
    m_force_mode = true;
    m_search_ended = true;
    m_engine_position = m_target;
    m_engine_known = true;
}

void XboardEngine::replay_moves()
{
    ChessPosition replay;
    replay.set_fen(m_target.start_fen());
    for (const Move& move : m_target.move_history()) {
        send_setup(move_text(replay, move));
        replay.make_move(move);
    }
}

void XboardEngine::send_times(const Level& level)
{
    if (!features().time)
        return;
    for (const std::string& command : clock_commands(level, get_time_left(), get_opponent_time()))
        send(command);
}

std::vector<std::string> XboardEngine::clock_commands(const Level& level, std::int64_t own_ms,
                                                      std::uint64_t opponent_ms) const
{
    std::int64_t own = std::max<std::int64_t>(0, own_ms) / 10;
    std::uint64_t opponent = std::min<std::uint64_t>(opponent_ms, std::numeric_limits<std::int64_t>::max()) / 10;
    if (level.get_type() == fixed_movetime) {
        own = std::max<std::int64_t>(1, (std::int64_t{level.get_movetime()} + 5) / 10);
        opponent = static_cast<std::uint64_t>(own);
    } else if (level.get_type() == fixed_nodes) {
        own = std::int64_t{node_seconds(level)} * 100;
        opponent = static_cast<std::uint64_t>(own);
    }
    return {"time " + std::to_string(own), "otim " + std::to_string(opponent)};
}

std::string XboardEngine::move_text(ChessPosition& before, const Move& move) const
{
    std::string text = move.to_string();
    if (features().san) {
        try {
            text = SanMove(before, move).san();
        } catch (const std::logic_error&) {
            // The coordinate text is still understood by most engines.
        }
    }
    return features().usermove ? "usermove " + text : text;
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

std::optional<std::string> XboardEngine::engine_move(const std::string& text)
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
        answer_owed_taken();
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
    m_setup_lines.clear();
    m_offered_move.clear();
    // An engine that moves as an xboard engine is one.
    m_listen_for_uci = false;
    return "bestmove " + move->to_string();
}
