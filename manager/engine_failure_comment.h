#pragma once

#include <string>

// The comment of a game that an engine lost by failing: "engine failure", and
// when how it ended is known (engine_end_text), ": " and those words. The
// words are made fit to stand inside a result's braces: a brace in them
// becomes a parenthesis, and a dash between two digits gets a blank on each
// side, so that what the engine wrote ("1-0 {White mates}") is never read as
// the comment's end or as the game's result.
std::string engine_failure_comment(const std::string& how_it_ended);
