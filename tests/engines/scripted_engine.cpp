/*
 * Writes a shell script that stands in for an engine: it appends each line it reads to a file with
 * the same name plus ".in", runs the given case branches on that line, and exits on "quit". The
 * readers poll that file until its text is complete, or until a scaled five seconds have passed.
 */
#include "tests/engines/scripted_engine.h"
#include "tests/support/peer_programs.h"
#include "tests/support/test_time.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>
#include <fstream>
#include <sstream>

namespace torvane_test {

std::string write_scripted_engine(const std::string& directory, const std::string& name,
                                  const std::string& case_branches)
{
    std::string path = directory + "/" + name;
    {
        // The inner scope closes the stream, so the script is fully written before its permissions
        // are set and it is run.
        std::ofstream script(path);
        script << "#!/bin/sh\n"
               << "while IFS= read -r l; do\n"
               << "  printf '%s\\n' \"$l\" >> " << quoted(path + ".in") << "\n"
               << "  case \"$l\" in\n"
               << case_branches << "\n"
               << "    quit) exit 0 ;;\n"
               << "  esac\n"
               << "done\n";
    }
    std::filesystem::permissions(path, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                           std::filesystem::perms::others_read);
    return path;
}

namespace {

template <typename Complete>
std::string input_once(const std::string& path, Complete complete)
{
    // At the deadline, whatever has been read is returned, so the caller's comparison reports the
    // shortfall instead of waiting forever.
    auto deadline = std::chrono::steady_clock::now() + torvane_test::scaled(std::chrono::seconds(5));
    for (;;) {
        std::ifstream in(path + ".in");
        std::ostringstream text;
        text << in.rdbuf();
        std::string input = text.str();
        if (complete(input) || std::chrono::steady_clock::now() >= deadline) {
            return input;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}

std::string scripted_engine_input(const std::string& path, std::size_t min_lines)
{
    return input_once(path, [min_lines](const std::string& input) {
        return static_cast<std::size_t>(std::count(input.begin(), input.end(), '\n')) >= min_lines;
    });
}

std::string scripted_engine_input_ending(const std::string& path, const std::string& last_line)
{
    // The added newline stops a partial last line from matching: for "xboard", the input must end
    // in "xboard\n".
    const std::string ending = last_line + "\n";
    return input_once(path, [&ending](const std::string& input) { return input.ends_with(ending); });
}

}
