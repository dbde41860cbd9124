#pragma once

#include <string>

// Whether a game appended to the PGN file at path would be read as a game of
// its own: "" when it would (the file ends outside every comment, tag pair
// and variation, or is missing or empty), otherwise where the file's last
// game was cut, as the end of a sentence ("its last game is cut inside a
// comment, which a game appended after it would be read as part of"). The
// file is opened without waiting and read through; one that cannot be read
// is judged by what its appending finds.
std::string unfinished_pgn_end(const std::string& path);
