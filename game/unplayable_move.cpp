#include "game/unplayable_move.h"

#include "game/chess_game.h"

std::string unreadable_move_reason(std::int32_t number, bool white, const std::string& san, const std::string& what)
{
    const std::string move = std::to_string(number) + (white ? ". " : "... ") + san;
    if (what.find("ambigu") != std::string::npos)
        return move + " is ambiguous: more than one piece can make it.";
    return move + " is not a legal move.";
}

std::string unplayable_move_reason(const ChessGame& game, const std::string& what)
{
    const GameTree& tree = game.tree();
    const std::int32_t refused = tree.entry(game.current()).child(0);
    if (refused < 1)
        return {};
    const MoveSectionEntry& move = tree.entry(static_cast<std::uint64_t>(refused));
    return unreadable_move_reason(move.number(), move.colour() == colour_white, move.san(), what);
}
