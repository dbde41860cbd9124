#pragma once

#include <string>
#include <sys/types.h>

// The tournament's files (".trn" and the event's PGN file) are plain files.
// Anything else there, a named pipe above all, would hold a program that
// opens it until another program writes to it or reads from it: they are
// opened without waiting and judged by what was opened (PlainFile), and
// what is not a plain file is told in one sentence (not_a_file).

// What a file of that mode is, in words, when it is not a regular file: "a
// folder", "a named pipe (FIFO)", "a device", "a socket"; "" for a regular
// file.
std::string file_kind_words(mode_t mode);

// The sentence that refuses what is not a plain file, from its words
// ("a folder", "a link to a missing file (\"x.pgn\")"): "it is a folder, not
// a file".
std::string not_a_file(const std::string& kind);

// Whether what is at path (links followed) is a named pipe, a device or a
// socket: what may hold a program that opens it, or cannot be opened at
// all. For lists that show files without opening them; a folder, whose
// open fails at once, is none of them.
bool is_pipe_device_or_socket(const std::string& path);
