/*
 * Judges an engine's session tokens and bestmove answers, and words the results and losses that
 * follow; engine text goes through engine_words_for_comment before it enters a result comment.
 */
#include "manager/engine_answers.h"

#include "game/utf8.h"

#include "manager/engine_words.h"
#include "manager/game_result.h"

#include <cstdlib>

bool has_session_token(CommandWords& words, std::uint64_t token)
{
    // The first word, the slot number, is skipped; only the second word is compared.
    words.next_word();
    const std::string text = words.next_word();
    char* end = nullptr;
    const std::uint64_t line_token = std::strtoull(text.c_str(), &end, 10);
    // An empty or partly numeric word never matches, so "7x" fails even when the token is 7.
    return !text.empty() && *end == '\0' && line_token == token;
}

bool is_no_move(const std::string& text) { return text == "0000" || text == "(none)"; }

std::optional<std::string> engine_answer_result(const ChessPosition& position, MoveGenerator& generator,
                                                const Move& move, const std::string& text, bool mover_white)
{
    if (is_no_move(text)) {
        // With no move given, the rules' result stands only when the side to move has no legal
        // move; otherwise the mover loses.
        if (no_legal_move(position, generator)) {
            return game_result(position, generator);
        }
        return illegal_move_result(mover_white, text);
    }
    if (is_legal_move(position, generator, move)) {
        return std::nullopt;
    }
    return illegal_move_result(mover_white, text);
}

std::string lost_move_text(const ChessPosition& position, MoveGenerator& generator, const std::string& text)
{
    if (!is_no_move(text)) {
        return " lost by the illegal move " + printable_text(text) + " in the position " + position.fen();
    }
    // This empty text matches the case where engine_answer_result returned the rules' result
    // instead of a loss.
    if (no_legal_move(position, generator)) {
        return "";
    }
    return " lost by giving no move (\"" + printable_text(text) + "\") in the position " + position.fen();
}

std::string illegal_move_result(bool mover_white, const std::string& text)
{
    return std::string(mover_white ? "0-1" : "1-0") + " {illegal move: " + engine_words_for_comment(text) + "}";
}

std::string refused_position_result(bool refuser_white, const std::string& refusal)
{
    return std::string(refuser_white ? "0-1" : "1-0") +
           " {engine cannot take this position: " + engine_words_for_comment(refusal) + "}";
}

std::string resignation_result(bool resigner_white)
{
    return resigner_white ? "0-1 {white resigns}" : "1-0 {black resigns}";
}
