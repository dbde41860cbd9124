// The games themselves: the engines' answers, the analysis comments, the
// move loop and the clock and health test.
#include "manager/tournament_manager.h"

#include "game/utf8.h"
#include "manager/command_words.h"
#include "manager/engine_answers.h"
#include "manager/engine_game.h"
#include "manager/game_result.h"
#include "manager/gui_engine_clock.h"
#include "manager/info_across_stop.h"
#include "manager/time_verdicts.h"
#include "process/program_clock.h"
#include "process/program_messages.h"

#include <exception>
#include <stdexcept>

void TournamentManager::process_answer_from_engine1(const std::string& line) { process_answer_from_engine(1, line); }

void TournamentManager::process_answer_from_engine2(const std::string& line) { process_answer_from_engine(2, line); }

// Lines are dropped once the run has stopped or the slot is empty; only lines that carry the
// slot's current token go on, so late lines from a game before new tokens were drawn in
// seat_players are ignored.
void TournamentManager::process_answer_from_engine(int slot, const std::string& line)
{
    GuiEngine* answering = engine(slot);
    if (m_stop || !answering) {
        return;
    }
    log(" engine" + std::to_string(slot) + " -> " + line);
    CommandWords words(line);
    if (!has_session_token(words, token(slot))) {
        return;
    }
    const std::string word = words.next_word();
    if (word == "bestmove") {
        // A bestmove is taken only from the engine whose turn it is; one sent out of turn is
        // dropped.
        if (m_substate != (slot == 1 ? engine1_to_move : engine2_to_move)) {
            return;
        }
        const std::string text = words.next_word();
        const bool white = answering->is_white();
        Move move;
        // A text that cannot be read leaves the move a default Move, which engine_answer_result
        // then judges.
        try {
            move = is_no_move(text) ? Move() : alg2move(text);
        } catch (const std::exception&) {
            // Such a text is an illegal move.
        }
        // A result here means the game ends on this answer, and the move is not recorded;
        // lost_move_text adds a message only when it has something to say.
        if (const auto result = engine_answer_result(m_position, m_generator, move, text, white)) {
            if (const std::string loss = lost_move_text(m_position, m_generator, text); !loss.empty()) {
                ProgramMessages::say("game " + std::to_string(m_game_number) + ": " + player_name(*answering) +
                                     loss);
            }
            finish_game(*result);
            return;
        }
        // The move goes on record with the mover's time, and m_pending hands it to play(), which
        // handle_line runs right after this line.
        m_record.add_move(move, white, answering->get_move_time());
        m_pending = move;
    } else if (word == "resign") {
        // A resignation counts from either engine at any point of a game, not only on its turn.
        if (m_substate == substate_idle) {
            return;
        }
        m_pending.clear();
        finish_game(resignation_result(answering->is_white()));
    } else if (word == "position_refused") {
        if (m_substate != (slot == 1 ? engine1_to_move : engine2_to_move)) {
            return;
        }
        const std::string refusal = words.trimmed_rest();
        tell_refusal(*answering, refusal);
        // The pending move is cleared so that no move of the ended game is handed on.
        m_pending.clear();
        finish_game(refused_position_result(answering->is_white(), refusal));
    } else if (word == "info") {
        const std::string rest = without_time_across_stop(words.rest(), ProgramClock::since_last_stop());
        if (slot == 1) {
            info_comment_engine1(rest);
        } else {
            info_comment_engine2(rest);
        }
    }
}

void TournamentManager::info_comment_engine1(const std::string& rest) { info_comment(1, rest); }

void TournamentManager::info_comment_engine2(const std::string& rest) { info_comment(2, rest); }

void TournamentManager::info_comment(int slot, const std::string& rest)
{
    // The analysis goes to the comment of the engine's colour, not its slot; with the slot empty,
    // it is dropped.
    if (const GuiEngine* thinking = engine(slot)) {
        m_record.add_analysis(thinking->is_white(), rest);
    }
}

void TournamentManager::play()
{
    if (m_stop) {
        return;
    }
    // With no move waiting, or no side to move, there is nothing to hand on; any stale move is
    // cleared.
    if (m_pending.kind() == nullmove || (m_substate != engine1_to_move && m_substate != engine2_to_move)) {
        m_pending.clear();
        return;
    }
    const int mover_slot = m_substate == engine1_to_move ? 1 : 2;
    GuiEngine& mover = *engine(mover_slot);
    GuiEngine& other = *engine(3 - mover_slot);
    log(" interface <- move " + m_pending.to_string());
    // The clock is tested after the move and before the opponent hears of it, so a move made too
    // late is not passed on.
    if (const auto loss = time_loss_after_move(GuiEngineClock(mover), m_tournament.get_ignoretimeloss())) {
        log(" TournamentManager:   TIME LOSS");
        mover.stop();
        m_pending.clear();
        finish_game(*loss);
        return;
    }
    // Both engines get each other's times before the move goes to the one now to move.
    exchange_opponent_times(*m_engine1, *m_engine2);
    const std::string result = answer_engine_move(
        m_position, m_generator, m_pending, other, 3 - mover_slot,
        mover_slot == 1 ? "TournamentManager:  GuiManagerMode::match   engine1 to move"
                        : "TournamentManager:  match   engine2 to move",
        [this](const std::string& text) { log(text); });
    m_pending.clear();
    // Any answer other than "*" means the move ended the game.
    if (result != "*") {
        finish_game(result);
        return;
    }
    // The game goes on: the turn passes to the other slot.
    m_substate = mover_slot == 1 ? engine2_to_move : engine1_to_move;
}

void TournamentManager::check_engines()
{
    // An engine that started late may show its protocol only after its load;
    // the games name it by its installed name.
    for (GuiEngine* loaded : {m_engine1.get(), m_engine2.get()}) {
        // The handshake is adopted on every pass, between games too, before the test below
        // returns.
        if (loaded) {
            loaded->adopt_late_handshake();
        }
    }
    if (m_stop || m_substate == substate_idle || !m_engine1 || !m_engine2) {
        return;
    }
    if (const auto verdict = engines_verdict(*m_engine1, *m_engine2)) {
        // The game's comment tells how an engine that crashed ended, or the
        // refusal of its position it ended at; so does standard error,
        // naming it.
        for (GuiEngine* lost : {m_engine1.get(), m_engine2.get()}) {
            // Messages are given only for engines that crashed; the verdict ends the game either
            // way.
            if (!lost->engine_crashed()) {
                continue;
            }
            if (const std::string refusal = lost->refusal_of_position(); !refusal.empty()) {
                tell_refusal(*lost, refusal);
            } else {
                ProgramMessages::say("game " + std::to_string(m_game_number) + ": " + lost->get_player_name() +
                                     " crashed: " + lost->end_text());
            }
        }
        m_pending.clear();
        finish_game(*verdict);
    }
}

void TournamentManager::tell_refusal(const GuiEngine& refuser, const std::string& refusal)
{
    ProgramMessages::say("game " + std::to_string(m_game_number) + ": " + player_name(refuser) +
                         " cannot take the position " + m_position.fen() + " (it answered \"" + printable_text(refusal) + "\")");
}

Move TournamentManager::alg2move(const std::string& text) const { return m_position.convert_to_move(text); }

// The leading "::" calls the free function of that name, not this member, which would call itself.
std::string TournamentManager::game_result() { return ::game_result(m_position, m_generator); }
