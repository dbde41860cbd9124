#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The values of one "game" line of a tournament file, each read strictly: a
// value that no save writes (a result "+", a round "0", a pairing "1-1", a
// number with a letter in it) is never taken for a game, as a damaged line
// would then replay a game, score it anew or give it to other players.
struct GameLine {
    std::int32_t number = 0;
    // The round text; "" when the line gives none (its round is then 0).
    std::string round;
    std::int32_t opening = 0;
    // Participant numbers, from 1.
    std::int32_t white = 0;
    std::int32_t black = 0;
    // "1-0", "0-1", "1/2-1/2", or "*": also for a line without a result, or
    // with an empty "result=", which no save writes: its game is still to be
    // played.
    std::string result = "*";
};

// Reads the words after "game": in the current form the number followed by
// "round=", "opening=", "pairing=" and "result=" words in any order (a later
// word wins; "pairing=" is required), in the older form (files without a
// "version" line) six items: number, round, White, a word that is not used,
// Black, result. Throws a TournamentLoadError without a reason when the
// line has not that shape, and with a reason saying which value no save
// writes ("its result \"+\" is none of ...") when a value is out of its
// range: a number below 1, a round part below 1, a pairing of a participant
// with itself, another result, a word of the current form that is none of
// the four.
GameLine read_game_line(const std::vector<std::string>& words, bool current_form);

// The numbers of a round text as a save writes it: one to three numbers of 1
// or more joined by dots ("3", "2.4", "1.5.2"); none for any other text.
std::optional<std::vector<std::int32_t>> round_parts(const std::string& round);
