/*
 * Maps a piece code to a material value (negative for black), to an unsigned value and to an
 * English name, throwing std::logic_error for codes the tables do not cover.
 */
#include "core/piece.h"

#include <array>
#include <stdexcept>
#include <string>

namespace {

constexpr std::array<int, 7> kind_values = {0, 100, 300, 300, 500, 900, 4000};

constexpr std::array<const char*, 15> piece_names = {
    "no piece",     "white pawn",   "white knight", "white bishop", "white rook",
    "white queen",  "white king",   nullptr,        nullptr,        "black pawn",
    "black knight", "black bishop", "black rook",   "black queen",  "black king",
};

}

int Piece::value() const
{
    // Codes 7 and 8 have no name and none lies above 14; any other kind() indexes kind_values, so
    // kind 4 gives 500, or -500 when is_black().
    if (m_code > 14 || m_code == 7 || m_code == 8) {
        throw std::logic_error("Piece::value out of range: code " + std::to_string(m_code));
    }
    const int magnitude = kind_values[kind()];
    return is_black() ? -magnitude : magnitude;
}

int Piece::abs_value() const
{
    if (kind() == 7) {
        throw std::logic_error("Piece::abs_value out of range:");
    }
    return kind_values[kind()];
}

std::string Piece::name() const
{
    if (m_code >= piece_names.size() || piece_names[m_code] == nullptr) {
        throw std::logic_error("Piece::unknown piece");
    }
    return piece_names[m_code];
}
