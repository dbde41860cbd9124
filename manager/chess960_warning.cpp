/*
 * Builds the warning for an engine that cannot learn that a game starts from a Chess960 position,
 * naming the engine and the reason.
 */
#include "manager/chess960_warning.h"

#include "core/chess960_start.h"
#include "engines/chess960_option.h"
#include "manager/engine_game.h"

std::optional<std::string> chess960_warning(const GuiEngine& engine, const ChessPosition& position)
{
    if (!chess960_start(position)) {
        return std::nullopt;
    }
    const bool uci = engine.is_uci();
    // Only a UCI engine with the option is exempt; an xboard engine is always warned about.
    if (uci && chess960_option_name(engine.get_options())) {
        return std::nullopt;
    }
    return player_name(engine) + " may not play this game: it starts from a Chess960 position, which the engine " +
           "cannot be told of (" +
           (uci ? "it has no UCI_Chess960 option" : "an xboard engine is put into no variant") + ")";
}
