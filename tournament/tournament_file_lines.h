#pragma once

#include <string>
#include <vector>

// The one reader of a tournament file's text: what is at its path, and its
// lines cut into keyword and value. Every other part of the program reads
// a ".trn" file through these.

// What reading a tournament's file gave.
struct TournamentFileText {
    enum class Status { read, missing, special, read_failed } status = Status::missing;
    std::string text;
    // For special: what the path holds instead of a file ("a socket").
    std::string kind;
    // For read_failed: the errno of the call that failed.
    int error = 0;
};

// The text of the regular file at path, opened without waiting, so that a
// named pipe in its place is refused, not waited on. Only a path that leads
// to nothing is missing: a file that cannot be opened (no permission), a
// socket and a loop of links are told as what they are.
TournamentFileText read_tournament_file(const std::string& path);

// One line of a tournament file.
struct TournamentFileLine {
    // From 1.
    int number = 0;
    // Without its line end (LF, and every CR before it).
    std::string text;
    // The first word (white space before it skipped); "" on a blank line.
    std::string keyword;
    // All that follows the keyword, the white space after it included.
    std::string rest;
    // Whether a line end follows the line in the file: the last line of a
    // file cut short has none.
    bool ended = false;
};

// The lines of a file's text. A UTF-8 byte-order mark at its start, which
// some editors write, is no part of its first line.
std::vector<TournamentFileLine> tournament_file_lines(const std::string& text);

// A line's value that is the whole rest of the line: the blanks before it
// dropped; tabs, inner and trailing blanks kept ("event", "site",
// "openingbook", "participant").
std::string line_value(const std::string& rest);
