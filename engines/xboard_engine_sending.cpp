// What the xboard driver sends to bring the engine to its position: the
// whole game again (by "setboard", a replay from "new" or edit mode), single
// moves in the engine's form, the clocks and the time control.
#include "engines/xboard_engine.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "engines/legal_move.h"
#include "engines/line_words.h"
#include "engines/xboard_edit_mode.h"
#include "game/san_move.h"

namespace {

const std::string standard_start_fen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

}

std::vector<std::string> XboardEngine::level_commands(const Level& level) const
{
    const std::vector<std::string> words = line_words(level.to_string());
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
        return {"level 0 " + line_word_at(words, 2) + " " + line_word_at(words, 3)};
    case sessions:
        return {"level " + line_word_at(words, 1) + " " + line_word_at(words, 2) + " " + line_word_at(words, 3)};
    }
    return {};
}

std::uint32_t XboardEngine::node_seconds(const Level& level) const
{
    if (features().nps)
        return 1;
    return std::max<std::uint32_t>(1, (level.get_nodes() + 999999) / 1000000);
}

void XboardEngine::send_setup(const std::string& line)
{
    m_setup.add(line);
    send(line);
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
    end_search_on_refused_position();
    const bool standard_start = m_target.start_fen() == standard_start_fen;
    const bool engine_untouched = m_engine_known && m_engine_position.ply_records().size() == 1 &&
                                  m_engine_position.fen() == standard_start_fen;
    m_setup.begin_position();
    m_refusal.clear();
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
        if (m_target.board().side_to_move() != 1) {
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
