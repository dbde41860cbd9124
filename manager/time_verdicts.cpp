/*
 * Turns an engine's clock state into the result line of its loss, or nothing. time_loss_after_move
 * judges a finished move with a 500 ms grace. silence_verdict judges a silent engine against a
 * fixed 20000 ms grace, by level type. engine_verdict tests for a crash first.
 */
#include "manager/time_verdicts.h"

#include "manager/engine_answers.h"
#include "manager/engine_failure_comment.h"

namespace {

constexpr std::int64_t move_grace_ms = 500;
constexpr std::chrono::milliseconds silence_limit(20000);

std::string loss(const EngineClock& loser, const std::string& reason)
{
    // The loser's colour picks the score: a White loser gives "0-1 {time}".
    return (loser.is_white() ? "0-1 {" : "1-0 {") + reason + "}";
}

}

std::optional<std::string> time_loss_after_move(const EngineClock& mover, bool ignore_time_loss)
{
    // With the 500 ms grace, -500 ms left at the move is in time and -501 ms loses.
    if (ignore_time_loss || mover.time_left_at_move() >= -move_grace_ms) {
        return std::nullopt;
    }
    return loss(mover, "time");
}

std::optional<std::string> silence_verdict(EngineClock& engine)
{
    // Compared in milliseconds: -20001 loses, and -20000 does not.
    if (engine.time_left() < -silence_limit.count()) {
        return loss(engine, "time");
    }
    const Level level = engine.level();
    switch (level.get_type()) {
    case fixed_movetime:
        // An empty thinking time is no loss; with a 1000 ms move time, the engine loses past 21000
        // ms.
        if (const auto spent = engine.thinking_time(); spent && *spent > level.get_movetime() + silence_limit.count()) {
            return loss(engine, "time");
        }
        break;
    case fixed_depth:
    case fixed_nodes:
        if (engine.search_unanswered(silence_limit)) {
            return loss(engine, "engine failure");
        }
        break;
    // Clocked levels are covered by the time_left test above.
    case sudden_death:
    case sessions:
        break;
    }
    return std::nullopt;
}

std::optional<std::string> engine_verdict(EngineClock& engine)
{
    if (engine.crashed()) {
        if (const std::string refusal = engine.refusal_of_position(); !refusal.empty()) {
            return refused_position_result(engine.is_white(), refusal);
        }
        return loss(engine, engine_failure_comment(engine.end_text()));
    }
    return silence_verdict(engine);
}
