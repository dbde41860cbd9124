#pragma once

#include <string>

// A program's argument that names a saved tournament: the tournament's name
// ("Blitz"), or the tournament's own file in another form ("Blitz.trn",
// "./Blitz", "tournaments/Blitz", "tournaments/Blitz.trn", an absolute path
// to it). Returns the tournament's name: the argument itself when a file is
// saved under it in the tournaments folder (a tournament may be named
// "x.trn"), or has no "/" and no ".trn" end; otherwise the file's name
// without ".trn" when the argument leads to the tournaments folder or the
// working directory. Throws std::invalid_argument, in words for the user,
// for a path that leads elsewhere: a tournament is played from its folder.
std::string tournament_name_of_argument(const std::string& argument, const std::string& tournaments_folder);
