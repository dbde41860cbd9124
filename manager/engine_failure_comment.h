#pragma once

#include <string>

// The comment of a game that an engine lost by failing: "engine failure", and
// when how it ended is known (engine_end_text), ": " and those words, made
// fit for a comment (engine_words_for_comment), so that what the engine wrote
// ("1-0 {White mates}") is never read as the comment's end, the game's result
// or a comment command.
std::string engine_failure_comment(const std::string& how_it_ended);
