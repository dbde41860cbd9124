#pragma once

#include "engines/level.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

// What the clock rules of engine games read of one engine: its clock and time
// control, its colour, whether its process ended by itself and how, and
// whether it still shows signs of searching.
class EngineClock {
public:
    virtual ~EngineClock() = default;

    // Milliseconds left, negative once the engine has overstepped.
    virtual std::int64_t time_left() const = 0;
    // Milliseconds that were left when its last move came, before that
    // move's increment was added; negative for a move that came too late.
    virtual std::int64_t time_left_at_move() const = 0;
    virtual bool is_white() const = 0;
    virtual bool crashed() const = 0;
    // How the engine ended, in words (engine_end_text); for one that crashed.
    virtual std::string end_text() = 0;
    // The line by which it refused the position it was last sent, also when
    // it ended right after (BaseEngine::refusal_of_position); empty when it
    // refused none.
    virtual std::string refusal_of_position() = 0;
    virtual Level level() const = 0;
    // Milliseconds spent on the move the engine is thinking on; nothing while
    // it thinks on none.
    virtual std::optional<std::int64_t> thinking_time() const = 0;
    // Whether the engine has given up answering the search it owes
    // (BaseEngine::search_unanswered); may send it a probe.
    virtual bool search_unanswered(std::chrono::milliseconds grace) = 0;
};
