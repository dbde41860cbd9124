#pragma once

#include "core/chess_position.h"
#include "engines/gui_engine.h"

#include <optional>
#include <string>

// Whether an engine can be told that a game is Chess960: a UCI engine with
// the "UCI_Chess960" option is (its driver tells it at each game); any other
// engine, an xboard engine among them (no engine is put into a variant),
// plays such a game as standard chess and may castle in a way the game does
// not allow. For a game from a Chess960 start (chess960_start) and an engine
// that cannot be told, the words that name the engine and why; nothing else.
std::optional<std::string> chess960_warning(const GuiEngine& engine, const ChessPosition& position);
