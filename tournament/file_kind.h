#pragma once

#include <string>
#include <sys/types.h>

// The tournament's files (".trn" and the event's PGN file) are plain files.
// Anything else there, a named pipe above all, would hold a program that
// opens it until another program writes to it or reads from it: readers
// and writers look at what a path holds first, or open it without waiting.

// What a file of that mode is, in words, when it is not a regular file: "a
// folder", "a named pipe (FIFO)", "a device", "a socket"; "" for a regular
// file.
std::string special_file_words(mode_t mode);

// What is at path, with symbolic links followed, in the words of
// special_file_words: "" when it is a regular file or there is nothing.
std::string special_file_at(const std::string& path);

// The same, but "" for a folder too: what is left may hold a program that
// opens it (a named pipe, a device) or cannot be opened at all (a socket),
// whereas opening a folder fails at once.
std::string waiting_file_at(const std::string& path);

// What is at path, when games cannot be appended to it, in words: those of
// special_file_words, or "a link to a missing file (\"X\")" for a dangling
// symbolic link to X, through which an append would make a file elsewhere; ""
// when it is a regular file (links followed) or there is nothing.
std::string unfit_output_at(const std::string& path);
