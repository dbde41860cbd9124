/*
 * Ties every change to PositionCore's board to a rebuild or an incremental update of the attack
 * information. Set-up from text, colour flips and file mirrors run on a copy, which is assigned
 * back only after every step has succeeded, so a throw leaves this position untouched. Moves and
 * take-backs update from the move itself instead of rebuilding.
 */
#include "core/chess_position.h"

#include <stdexcept>

ChessPosition::ChessPosition()
{
    compute_attack_info();
}

void ChessPosition::clear()
{
    PositionCore::clear();
    compute_attack_info();
}

void ChessPosition::set_start_position()
{
    set_start_position_core();
    compute_attack_info();
}

void ChessPosition::set_fen(const std::string& text)
{
    // Read into a copy so that a bad text leaves this position untouched.
    ChessPosition candidate(*this);
    candidate.PositionCore::fen(text);
    candidate.compute_attack_info();
    // This must run after compute_attack_info, since the check test reads the attackers that call
    // fills in.
    candidate.refuse_check_of_side_not_to_move();
    *this = candidate;
}

void ChessPosition::refuse_check_of_side_not_to_move() const
{
    const bool white_to_move = board().side_to_move() == 1;
    const Bitboard checkers = white_to_move ? white_attackers_of(black_king_square())
                                            : black_attackers_of(white_king_square());
    if (!checkers) {
        return;
    }
    const std::string mover = white_to_move ? "White" : "Black";
    const std::string checked = white_to_move ? "Black" : "White";
    // A checker that is the mover's own king means the two kings stand on adjacent squares.
    const Bitboard king = white_to_move ? board().white_king() : board().black_king();
    throw std::logic_error("ChessPosition::fen(string)   " +
                           ((checkers & king) ? "the two kings stand side by side"
                                              : checked + " stands in check with " + mover + " to move") +
                           ", which no game can reach");
}

void ChessPosition::flip_colours()
{
    ChessPosition candidate(*this);
    candidate.flip_colours_core();
    candidate.compute_attack_info();
    *this = candidate;
}

void ChessPosition::mirror_files()
{
    ChessPosition candidate(*this);
    candidate.mirror_files_core();
    candidate.compute_attack_info();
    *this = candidate;
}

void ChessPosition::make_move(const Move& move)
{
    do_move(move);
    update_attack_info(move);
}

void ChessPosition::take_back()
{
    // The first ply record holds the set-up, so fewer than two records means there is nothing to
    // take back.
    if (ply_records().size() < 2) {
        throw std::logic_error("ChessPosition::take_back()   no move to take back");
    }
    // The move is read before undo_move, because the incremental update needs the squares it
    // touched.
    const Move move = last_move();
    undo_move();
    update_attack_info(move);
}
