/*
 * Turns the words of one game line of a tournament file into a GameLine, refusing any value that a
 * save does not write. Numbers are taken only through whole_number, so a sign, a blank, a trailing
 * letter and an overflow all fail alike. Both line forms fill the fields first and then run the
 * same check_values. A wrong shape throws a TournamentLoadError with no reason, while a bad value
 * goes through refuse with a sentence naming it.
 */
#include "tournament/game_line.h"

#include "tournament/tournament_load_error.h"

#include <charconv>

namespace {

bool starts_with(const std::string& text, const std::string& start)
{
    // A start longer than text compares unequal, so no bounds check is needed.
    return text.compare(0, start.size(), start) == 0;
}

// The number that the whole of text writes in decimal digits (no sign, no
// blank, nothing after it); none for any other text or one too large.
std::optional<std::int32_t> whole_number(const std::string& text)
{
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    // from_chars would take a leading minus sign, so the first byte must be a digit; empty text
    // fails here too.
    if (text.empty() || text.front() < '0' || text.front() > '9') {
        return std::nullopt;
    }
    const auto [stop, fault] = std::from_chars(text.data(), end, value);
    // An overflowing value gives result_out_of_range, and trailing bytes leave stop short of end;
    // both are refused.
    if (fault != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

// A value of the line that is not one a save writes.
[[noreturn]] void refuse(const std::string& what) { throw TournamentLoadError(what); }

std::int32_t number_of(const std::string& text, const std::string& what)
{
    const std::optional<std::int32_t> value = whole_number(text);
    if (!value) {
        refuse("its " + what + " \"" + text + "\" is not a number");
    }
    return *value;
}

void read_pairing(const std::string& text, GameLine& game)
{
    // Only the first dash splits the text: "1-2-3" leaves "2-3" for Black, which fails
    // whole_number.
    const std::size_t dash = text.find('-');
    const bool joined = dash != std::string::npos;
    const std::optional<std::int32_t> white = joined ? whole_number(text.substr(0, dash)) : std::nullopt;
    const std::optional<std::int32_t> black = joined ? whole_number(text.substr(dash + 1)) : std::nullopt;
    if (!white || !black) {
        refuse("its pairing \"" + text + "\" is not two participant numbers joined by \"-\"");
    }
    game.white = *white;
    game.black = *black;
}

void check_values(const GameLine& game)
{
    if (game.number < 1) {
        refuse("its game number " + std::to_string(game.number) + " is below 1");
    }
    // An empty round is skipped here; only a round that is given must parse.
    if (!game.round.empty() && !round_parts(game.round)) {
        refuse("its round \"" + game.round + "\" is not one to three numbers of 1 or more joined by dots");
    }
    if (game.white == game.black) {
        refuse("its pairing " + std::to_string(game.white) + "-" + std::to_string(game.black) +
               " lets a participant play itself");
    }
    const std::string& result = game.result;
    if (result != "1-0" && result != "0-1" && result != "1/2-1/2" && result != "*") {
        refuse("its result \"" + result + "\" is none of \"1-0\", \"0-1\", \"1/2-1/2\" and \"*\"");
    }
}

}

std::optional<std::vector<std::int32_t>> round_parts(const std::string& round)
{
    std::vector<std::int32_t> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t dot = round.find('.', start);
        // With no dot, dot - start exceeds the rest and substr takes all of it. An empty part, as
        // in "1..2" or "3.", fails. For example, "2.4" gives 2 and then 4.
        const std::optional<std::int32_t> part = whole_number(round.substr(start, dot - start));
        // Checking the count before pushing refuses a fourth part.
        if (!part || *part < 1 || parts.size() == 3) {
            return std::nullopt;
        }
        parts.push_back(*part);
        if (dot == std::string::npos) {
            return parts;
        }
        start = dot + 1;
    }
}

GameLine read_game_line(const std::vector<std::string>& words, bool current_form)
{
    GameLine game;
    if (!current_form) {
        // words[3] is never read, and words after the sixth are ignored.
        if (words.size() < 6 || !whole_number(words[0]) || !whole_number(words[2]) || !whole_number(words[4])) {
            throw TournamentLoadError();
        }
        game.number = *whole_number(words[0]);
        game.round = words[1];
        game.white = *whole_number(words[2]);
        game.black = *whole_number(words[4]);
        game.result = words[5];
        check_values(game);
        return game;
    }
    if (words.empty() || !whole_number(words[0])) {
        throw TournamentLoadError();
    }
    game.number = *whole_number(words[0]);
    bool paired = false;
    bool round_given = false;
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (starts_with(word, "round=")) {
            // A repeated word overwrites the earlier one, so the last one wins.
            game.round = word.substr(6);
            round_given = true;
        } else if (starts_with(word, "opening=")) {
            game.opening = number_of(word.substr(8), "opening");
        } else if (starts_with(word, "pairing=")) {
            read_pairing(word.substr(8), game);
            paired = true;
        } else if (starts_with(word, "result=")) {
            // An empty result is no result: the game is still to be played.
            game.result = word.size() > 7 ? word.substr(7) : "*";
        } else {
            refuse("its word \"" + word + "\" is none of \"round=\", \"opening=\", \"pairing=\" and \"result=\"");
        }
    }
    // A line without a pairing is a shape fault, thrown without a reason.
    if (!paired) {
        throw TournamentLoadError();
    }
    // A line with no round word keeps "" and is allowed, but an explicit empty "round=" is
    // refused.
    if (round_given && game.round.empty()) {
        refuse("its round is empty");
    }
    check_values(game);
    return game;
}
