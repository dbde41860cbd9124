#pragma once

#include <chrono>
#include <string>

// What is known of an engine process that ended while it was being started.
struct EngineEnd {
    // The status that waitpid gave for it.
    int wait_status = 0;
    // The program ended it (it kept running after it closed its output).
    bool ended_by_program = false;
    // The last line sent to it; empty when none was.
    std::string last_sent;
    // Whether it wrote anything on either output, and how long it ran.
    bool wrote_anything = false;
    std::chrono::milliseconds ran{0};
    // The last lines it wrote on its standard error (OutputTail::text).
    std::string error_output;
    // The last lines it wrote on its standard output (OutputTail::text).
    std::string output;
};

// The end in words, for the user: "it ended with status 1 after \"uci\"",
// "it was killed by signal 11 (Segmentation fault)", and "; it wrote nothing
// in 15 s" for one that wrote nothing on either output; then "; its output
// ends \"...\"" and "; its error output ends \"...\"" with the last lines
// it wrote there. Every engine end is told in these words: a failed load,
// and an engine lost after its load.
std::string engine_end_text(const EngineEnd& end);

// Why an engine's program could not be started, as the end of a sentence,
// from the system's error for the start (an errno value) and a look at the
// path: "there is no such file", "it is a folder", "its interpreter
// /usr/bin/python9 is missing" (a script whose first line names a program
// that is not there), "the file or its interpreter is missing", "it may not
// be run (permission denied)", "it is not a program"; any other error in the
// system's words.
std::string start_failure_text(const std::string& path, int error);
