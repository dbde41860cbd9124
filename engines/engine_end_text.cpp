/*
 * Turns what is known of an engine's end, or of a failed start, into a sentence fragment for the
 * user. engine_end_text picks one cause (ended by the program, killed by a signal, or its exit
 * status) and then appends the last line sent, a note on silence, and the output tails.
 * start_failure_text refines the errno value of a failed start by looking at the path, including
 * the interpreter line of a script.
 */
#include "engines/engine_end_text.h"

#include "files/system_reason.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace {

// The program that the first line of a script names ("#!/usr/bin/python3
// -u" names /usr/bin/python3); empty when the file cannot be read or is no
// script.
std::string interpreter_of(const std::string& path)
{
    std::ifstream file(path);
    std::string first;
    std::getline(file, first);
    // An unreadable or empty file yields an empty first line, which fails this test.
    if (first.compare(0, 2, "#!") != 0) {
        return "";
    }
    std::string interpreter;
    // Only the first word after "#!" is kept, so arguments are dropped; leading blanks, as in "#!
    // /bin/sh", are skipped.
    std::istringstream(first.substr(2)) >> interpreter;
    return interpreter;
}

}

std::string engine_end_text(const EngineEnd& end)
{
    std::string text;
    // Checked first: when the program ended the engine, the wait status reports that ending rather
    // than anything the engine did.
    if (end.ended_by_program) {
        text = "it closed its output and was ended";
    } else if (WIFSIGNALED(end.wait_status)) {
        const int signal = WTERMSIG(end.wait_status);
        text = "it was killed by signal " + std::to_string(signal) + " (" + strsignal(signal) + ")";
    } else {
        text = "it ended with status " + std::to_string(WEXITSTATUS(end.wait_status));
    }
    if (!end.last_sent.empty()) {
        text += " after \"" + end.last_sent + "\"";
    }
    if (!end.wrote_anything) {
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(end.ran).count();
        text += "; it wrote nothing";
        // Seconds are truncated, so a run shorter than one second leaves out the " in N s" part.
        if (seconds > 0) {
            text += " in " + std::to_string(seconds) + " s";
        }
    }
    if (!end.output.empty()) {
        text += "; its output ends \"" + end.output + "\"";
    }
    if (!end.error_output.empty()) {
        text += "; its error output ends \"" + end.error_output + "\"";
    }
    return text;
}

std::string start_failure_text(const std::string& path, int error)
{
    std::error_code status_error;
    // The error_code overload does not throw; a failed lookup leaves a status for which exists is
    // false.
    const std::filesystem::file_status status = std::filesystem::status(path, status_error);
    switch (error) {
    case ENOENT:
        if (!std::filesystem::exists(status)) {
            return "there is no such file";
        }
        // The file is there: what is missing is what runs it.
        if (const std::string interpreter = interpreter_of(path); !interpreter.empty()) {
            return "its interpreter " + interpreter + " is missing";
        }
        return "the file or its interpreter is missing";
    case EACCES:
    case EPERM:
    case EISDIR:
        // A folder can also be refused with a permission error, so the path's type is checked
        // first.
        if (std::filesystem::is_directory(status)) {
            return "it is a folder";
        }
        return "it may not be run (permission denied)";
    case ENOEXEC:
        return "it is not a program";
    default:
        return "it could not be started: " + system_reason(error);
    }
}
