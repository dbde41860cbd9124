#pragma once

#include <string>

// A program's argument that names a saved tournament, taken as written (no
// blank is dropped): the tournament's name ("Blitz", "Cup " with its
// blank), its file's name ("Blitz.trn"), or a path from the working
// directory to that file, with or without ".trn" ("tournaments/Blitz",
// "./tournaments/Blitz.trn", an absolute path). Returns the name of the
// tournament whose file in tournaments_folder is the file the argument
// names; a name is the tournament's own even where it ends in ".trn".
// Throws std::invalid_argument, in words for the user that name the file
// by its full path, when the argument names a file of another folder (a
// path that leads elsewhere, or a file's name that the working directory
// holds as another file) or a folder, in any form ("tournaments/",
// "tournaments", "a/..", "/tmp"), or ends in "/" where no folder is. Throws
// std::logic_error "<path> doesn't exist!" (the words of Tournament::load)
// when no file is at the path in the tournaments folder.
std::string tournament_name_of_argument(const std::string& argument, const std::string& tournaments_folder);

// The same in the tournaments folder of the per-user directory (HomeDir),
// the one every program plays from; throws as that does, and
// std::runtime_error when the folder cannot be made.
std::string tournament_name_of_argument(const std::string& argument);
