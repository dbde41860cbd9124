// The move loop: after every line, the pending move of the current mode is
// made, announced and answered by the engine that is to move next.
#include "manager/gui_manager.h"

#include "manager/engine_game.h"
#include "manager/game_result.h"
#include "manager/gui_engine_clock.h"
#include "manager/telluser_line.h"
#include "manager/time_verdicts.h"

#include <algorithm>
#include <cstdint>

namespace {

// Clock values go to the window as signed 32-bit numbers.
std::string clock_text(std::int64_t ms) { return std::to_string(static_cast<std::int32_t>(ms)); }

// A message about a lost engine, with how it ended when that is known.
std::string with_reason(const std::string& message, const std::string& why)
{
    return why.empty() ? message : message + ": " + why;
}

}

void GuiManager::play()
{
    if (m_stop) {
        return;
    }
    switch (m_mode) {
    case GuiManagerMode::human_computer:
        play_human_computer();
        break;
    case GuiManagerMode::match:
        play_match();
        break;
    case GuiManagerMode::learnopenings:
        play_learnopenings();
        break;
    case GuiManagerMode::analysis:
    case GuiManagerMode::human_human:
        break;
    }
}

void GuiManager::play_human_computer()
{
    if (engine(1) && !engine(1)->engine_running()) {
        handle_engine1_crash();
    }
    GuiEngine* engine1 = engine(1);
    const bool pending = m_pending.kind() != nullmove;
    if (m_substate == human_to_move && pending) {
        if (!play_pending_move()) {
            return;
        }
        // Without an engine that runs (none loaded, or one that died twice)
        // the human plays on alone.
        if (engine1 && engine1->engine_running()) {
            log(" engine1 <- position " + m_position.fen());
            engine1_go(*engine1);
            m_substate = engine1_to_move;
        }
        return;
    }
    if (m_substate == engine1_to_move && pending && engine1) {
        send("move " + m_pending.to_string());
        // The engine's clock is kept as in engine games: a move that came
        // too late loses, whatever the engine answered meanwhile, and its
        // clock is shown as the move found it, without the increment.
        const auto loss = time_loss_after_move(GuiEngineClock(*engine1), false);
        send((engine1->is_white() ? "wtime " : "btime ") +
             clock_text(loss ? engine1->get_time_left_at_move() : engine1->get_time_left()));
        if (loss) {
            m_pending.clear();
            finish_game(*loss);
            return;
        }
        send("shout");
        if (play_pending_move()) {
            m_substate = human_to_move;
            m_human_clock.start();
        }
    }
}

void GuiManager::engine1_go(GuiEngine& engine1)
{
    tell_chess960_doubt(1, player_name(engine1) + "\n" + m_position.start_fen());
    engine1.set_position(m_position);
    engine1.set_opponent_time(static_cast<std::uint64_t>(std::max<std::int64_t>(m_human_clock.time_left_now(), 0)));
    engine1.go();
}

void GuiManager::tell_chess960_doubt(int slot, const std::string& key)
{
    if (const GuiEngine* loaded = engine(slot)) {
        if (const auto warning = m_chess960_warnings.first(*loaded, m_position, key)) {
            send(telluser_line("engine" + std::to_string(slot), *warning));
        }
    }
}

bool GuiManager::play_pending_move()
{
    m_position.make_move(m_pending);
    m_pending.clear();
    const std::string result = game_result();
    if (result != "*") {
        finish_game(result);
        return false;
    }
    return true;
}

void GuiManager::forget_engine1_crashes() { m_engine1_restarted = false; }

void GuiManager::handle_engine1_crash()
{
    if (const std::string refusal = engine(1)->refusal_of_position(); !refusal.empty()) {
        // It ended at its refusal, seen before the line of the refusal was:
        // that line tells the end, and the engine starts afresh.
        if (m_substate == engine1_to_move && m_pending.kind() == nullmove) {
            end_game_by_refusal(1, refusal);
            return;
        }
    } else if (m_engine1_restarted) {
        // Dead again after its restart: the engine is given up and its slot
        // emptied, which also reaps its process. The window hears of it as
        // of a failed load, so that nobody waits for the engine any more;
        // the human plays on alone.
        const std::string why = engine(1)->end_text();
        empty_slot_for_good(1);
        send(with_reason("telluser engine1 crashed again, not restarted", why));
        if (m_substate == engine1_to_move) {
            m_substate = human_to_move;
        }
        return;
    } else {
        m_engine1_restarted = true;
        send(with_reason("telluser engine1 crashed", engine(1)->end_text()));
    }
    if (!restart_engine(1)) {
        // Given up for a quit or another engine, which come next.
        return;
    }
    GuiEngine* engine1 = engine(1);
    engine1->set_ponder(m_ponder);
    // The game goes on where it was: an answer that arrived before the crash
    // is still played; otherwise the engine is asked again.
    if (engine1->engine_running() && m_substate == engine1_to_move && m_pending.kind() == nullmove) {
        engine1_go(*engine1);
    }
}

void GuiManager::play_match()
{
    const bool pending = m_pending.kind() != nullmove;
    if (!pending || (m_substate != engine1_to_move && m_substate != engine2_to_move)) {
        m_pending.clear();
        return;
    }
    const int mover_slot = m_substate == engine1_to_move ? 1 : 2;
    const int other_slot = 3 - mover_slot;
    GuiEngine* mover = engine(mover_slot);
    GuiEngine* other = engine(other_slot);
    const std::string move_line = "move " + m_pending.to_string();
    send(move_line);
    log(" interface <- " + move_line);
    const auto move_time = mover->get_move_time();
    send("emt " + std::to_string(move_time));
    m_record.add_move(m_pending, mover->is_white(), move_time);
    if (const auto loss = time_loss_after_move(GuiEngineClock(*mover), m_tournament.get_ignoretimeloss())) {
        log(" GuiManager:   TIME LOSS");
        mover->stop();
        m_pending.clear();
        finish_game(*loss);
        return;
    }
    const EngineTimes times = exchange_opponent_times(*engine(1), *engine(2));
    const bool engine1_white = engine(1)->is_white();
    send("wtime " + clock_text(engine1_white ? times.engine1 : times.engine2));
    send("btime " + clock_text(engine1_white ? times.engine2 : times.engine1));
    const std::string result =
        answer_engine_move(m_position, m_generator, m_pending, *other, other_slot,
                           "GuiManager:  GuiManagerMode::match   engine" + std::to_string(mover_slot) + " to move",
                           [this](const std::string& text) { log(text); });
    m_pending.clear();
    if (result != "*") {
        finish_game(result);
        return;
    }
    m_substate = other_slot == 1 ? engine1_to_move : engine2_to_move;
}

void GuiManager::check_engines()
{
    if (m_stop) {
        return;
    }
    // An engine may tell its name (and a late start, its protocol) only
    // after its load has ended.
    for (int slot : {1, 2}) {
        if (GuiEngine* loaded = engine(slot); loaded && loaded->adopt_late_handshake()) {
            send((slot == 1 ? "engine1name " : "engine2name ") + player_name(*loaded));
        }
    }
    tell_engines_ended_at_rest();
    if (m_mode == GuiManagerMode::human_computer) {
        check_engine1_against_human();
        return;
    }
    if (!tournament_game_in_progress() || !engine(1) || !engine(2)) {
        return;
    }
    if (const auto verdict = engines_verdict(*engine(1), *engine(2))) {
        // The result tells how an engine that crashed ended; it is reaped.
        for (int slot : {1, 2}) {
            if (engine(slot)->engine_crashed()) {
                engine(slot)->release_lost_process();
                m_end_told[slot - 1] = token(slot);
            }
        }
        m_pending.clear();
        finish_game(*verdict);
    }
}

void GuiManager::tell_engines_ended_at_rest()
{
    for (int slot : {1, 2}) {
        GuiEngine* ended = engine(slot);
        // Engine 1 against the human is the move loop's (handle_engine1_crash),
        // and the engines of a tournament game are the game's rules'.
        const bool in_game =
            tournament_game_in_progress() || (slot == 1 && m_mode == GuiManagerMode::human_computer);
        if (!ended || in_game || !ended->engine_crashed() || m_end_told[slot - 1] == token(slot)) {
            continue;
        }
        if (!ended->refusal_of_position().empty()) {
            // It ended at its refusal, which its game told: it is reaped and
            // started afresh when next used, as one whose crash lost a game.
            ended->release_lost_process();
            m_end_told[slot - 1] = token(slot);
            continue;
        }
        const std::string why = ended->end_text();
        empty_slot_for_good(slot);
        send(with_reason("telluser engine" + std::to_string(slot) + " crashed", why));
    }
}

void GuiManager::check_engine1_against_human()
{
    GuiEngine* engine1 = engine(1);
    // A crash is the restart's business (play_human_computer); only silence
    // ends the game here, so that the human never waits for ever.
    if (m_substate != engine1_to_move || m_pending.kind() != nullmove || !engine1 || !engine1->engine_running()) {
        return;
    }
    GuiEngineClock clock(*engine1);
    if (const auto verdict = silence_verdict(clock)) {
        finish_game(*verdict);
    }
}

Move GuiManager::alg2move(const std::string& text) const
{
    try {
        return m_position.convert_to_move(text);
    } catch (const std::exception&) {
        return Move();
    }
}

bool GuiManager::find_legal_move(const Move& move) { return is_legal_move(m_position, m_generator, move); }

std::string GuiManager::game_result() { return ::game_result(m_position, m_generator); }

bool GuiManager::game_in_progress() const
{
    return (m_mode == GuiManagerMode::human_computer || m_mode == GuiManagerMode::match) &&
           m_substate != substate_idle;
}

bool GuiManager::tournament_game_in_progress() const
{
    return m_mode == GuiManagerMode::match && (m_substate == engine1_to_move || m_substate == engine2_to_move);
}
