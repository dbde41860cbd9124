#pragma once

#include "core/chess_position.h"
#include "engines/gui_engine.h"

#include <optional>
#include <set>
#include <string>

// The warnings of chess960_warning that a run has given, so that each is
// given once: the key names what it was given for (an engine in a tournament
// run, an engine and a start position against the human).
class Chess960Warnings {
public:
    // The warning for the engine in the game on position, when one is due
    // and none was given for the key yet.
    std::optional<std::string> first(const GuiEngine& engine, const ChessPosition& position, const std::string& key);
    // A new run: every warning may be given again.
    void forget() { m_given.clear(); }

private:
    std::set<std::string> m_given;
};
