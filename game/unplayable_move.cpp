/*
 * Turns a fault that a game's move raised into a sentence for the player, led by the move as "12.
 * e4" or "12... e5". unplayable_move_reason looks the refused move up in the game tree and passes
 * its number, side and text on.
 */
#include "game/unplayable_move.h"

#include "game/chess_game.h"

std::string unreadable_move_reason(std::int32_t number, bool white, const std::string& san, const std::string& what)
{
    const std::string move = std::to_string(number) + (white ? ". " : "... ") + san;
    // The fault is matched by fragments of its wording and the first match wins. Any other fault
    // reads as an illegal move.
    if (what.find("ambigu") != std::string::npos)
        return move + " is ambiguous: more than one piece can make it.";
    if (what.find("castling written with zeros") != std::string::npos)
        return move + " is castling written with zeros, which is not read: it is written with the letter O.";
    if (what.find("null move") != std::string::npos)
        return move + " is a null move, which is not read in the main line.";
    if (what.find("written in coordinates") != std::string::npos)
        return move + " is a piece's move written as two squares alone, which is not read: it needs the piece's "
                      "letter or a dash between the squares.";
    return move + " is not a legal move.";
}

std::string unplayable_move_reason(const ChessGame& game, const std::string& what)
{
    const GameTree& tree = game.tree();
    // Child 0 is the main-line move, and an index below 1 means none follows.
    const std::int32_t refused = tree.entry(game.current()).child(0);
    if (refused < 1)
        return {};
    const MoveSectionEntry& move = tree.entry(static_cast<std::uint64_t>(refused));
    return unreadable_move_reason(move.number(), move.colour() == colour_white, move.san(), what);
}
