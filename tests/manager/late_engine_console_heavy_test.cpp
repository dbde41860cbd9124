// Debian's engines behind wrappers that start them 16 s or 20 s late, past
// the 15 s that a first answer is waited for, loaded through the console and
// asked for a move at once: stockfish, autodetected and so taken for xboard
// version 1, or loaded as UCI; fairymax loaded as xboard version 2. Each is
// named by its own late handshake and plays. The rows run side by side.
#include "tests/manager/console_fixtures.h"
#include "tests/support/peer_programs.h"
#include "tests/support/test_time.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <future>
#include <vector>

namespace torvane_test {
namespace {

using namespace std::chrono_literals;

TEST(LateEngineConsole, AnEngineHeardOnlyAfterTheFirstAnswerWaitIsNamedAndPlays)
{
    const struct {
        const char* protocol;
        const char* program;
        const char* late;
        const char* name;
    } cases[] = {
        {"0", "stockfish", "sleep 16\n", "Stockfish "},
        {"0", "stockfish", "sleep 20\n", "Stockfish "},
        {"1", "stockfish", "sleep 16\n", "Stockfish "},
        {"3", "fairymax", "sleep 16\n", "Fairy-Max "},
    };
    // Every wrapper is written before any console starts: a script still open
    // for writing in this process when a console is forked could not be run.
    const std::string dir = make_temp_dir("late_engines");
    std::vector<std::string> wrappers;
    for (const auto& test : cases) {
        wrappers.push_back(write_engine_wrapper(dir, "late" + std::to_string(wrappers.size()), peer_program(test.program),
                                                {}, test.late));
    }
    std::vector<std::future<void>> rows;
    for (std::size_t row = 0; row < std::size(cases); ++row) {
        rows.push_back(std::async(std::launch::async, [&test = cases[row], &wrapper = wrappers[row]] {
            ConsoleSession console;
            console.send(std::string("0 load ") + test.protocol + " filename " + wrapper);
            console.send("0 level fixed_depth 3");
            console.send("0 human_computer");
            console.send("0 usermove e2e4");
            const Lines lines = console.lines_until(
                [](const std::string& line) { return line == "shout" || is_result_line(line); }, 45s);
            const std::string what = std::string(test.program) + " " + test.late + test.protocol;
            ASSERT_FALSE(lines.empty()) << what;
            EXPECT_EQ(lines.front(), "engine1name NoNameYet") << what;
            const auto named = std::find_if(lines.begin(), lines.end(), [&test](const std::string& line) {
                return starts_with(line, std::string("engine1name ") + test.name);
            });
            EXPECT_NE(named, lines.end()) << what;
            ChessPosition position;
            position.set_start_position();
            ASSERT_TRUE(play_legal(position, "e2e4"));
            const auto reply = std::find_if(lines.begin(), lines.end(), [](const std::string& line) { return starts_with(line, "move "); });
            ASSERT_NE(reply, lines.end()) << what << ": " << lines.back();
            EXPECT_TRUE(play_legal(position, reply->substr(5))) << what << ": " << *reply;
        }));
    }
    for (auto& row : rows) {
        row.get();
    }
    std::filesystem::remove_all(dir);
}

}
}
