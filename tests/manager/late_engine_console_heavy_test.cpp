// Debian's engines behind wrappers that start them 16 s or 20 s late, past
// the 15 s that a first answer is waited for, loaded through the console and
// asked for a move at once: stockfish, autodetected and so taken for xboard
// version 1, or loaded as UCI; fairymax, phalanx and polyglot in front of a
// late stockfish loaded as xboard version 2, the last two from a set
// position, which they can take only by the "setboard" of their late
// features. Each is named by its own late handshake and plays, and none is
// taken to resign. The rows run side by side.
#include "tests/manager/console_fixtures.h"
#include "tests/support/peer_programs.h"
#include "tests/support/test_time.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <vector>

namespace torvane_test {
namespace {

using namespace std::chrono_literals;

TEST(LateEngineConsole, AnEngineHeardOnlyAfterTheFirstAnswerWaitIsNamedAndPlays)
{
    const std::string middlegame = "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/2N2N2/PPPP1PPP/R1BQK2R b KQkq - 5 4";
    const struct {
        const char* protocol;
        const char* program;
        const char* late;
        const char* name;
        std::string position;  // set with "setboard" before "go"; empty: the user plays e2e4
        bool behind_polyglot;
    } cases[] = {
        {"0", "stockfish", "sleep 16\n", "Stockfish ", "", false},
        {"0", "stockfish", "sleep 20\n", "Stockfish ", "", false},
        {"1", "stockfish", "sleep 16\n", "Stockfish ", "", false},
        {"3", "fairymax", "sleep 16\n", "Fairy-Max ", "", false},
        {"3", "phalanx", "sleep 20\n", "Phalanx ", middlegame, false},
        {"3", "stockfish", "sleep 20\n", "Stockfish ", middlegame, true},
    };
    // Every wrapper is written before any console starts: a script still open
    // for writing in this process when a console is forked could not be run.
    const std::string dir = make_temp_dir("late_engines");
    std::vector<std::string> wrappers;
    for (const auto& test : cases) {
        const std::string name = "late" + std::to_string(wrappers.size());
        wrappers.push_back(write_engine_wrapper(dir, name, peer_program(test.program), {}, test.late));
        if (test.behind_polyglot) {
            {
                std::ofstream(dir + "/" + name + "-polyglot") << "#!/bin/sh\nexec " << quoted(peer_program("polyglot"))
                                                              << " -noini -ec " << quoted(wrappers.back()) << "\n";
            }
            std::filesystem::permissions(dir + "/" + name + "-polyglot", std::filesystem::perms::owner_all);
            wrappers.back() = dir + "/" + name + "-polyglot";
        }
    }
    std::vector<std::future<void>> rows;
    for (std::size_t row = 0; row < std::size(cases); ++row) {
        rows.push_back(std::async(std::launch::async, [&test = cases[row], &wrapper = wrappers[row]] {
            ConsoleSession console;
            console.send(std::string("0 load ") + test.protocol + " filename " + wrapper);
            console.send(test.position.empty() ? "0 level fixed_depth 3" : "0 level fixed_movetime 1000");
            console.send("0 human_computer");
            if (test.position.empty()) {
                console.send("0 usermove e2e4");
            } else {
                console.send("0 setboard " + test.position);
                console.send("0 go");
            }
            const Lines lines = console.lines_until(
                [](const std::string& line) { return line == "shout" || is_result_line(line); }, 45s);
            const std::string what = std::string(test.program) + " " + test.late + test.protocol +
                                     (test.behind_polyglot ? " behind polyglot" : "");
            ASSERT_FALSE(lines.empty()) << what;
            EXPECT_EQ(lines.front(), "engine1name NoNameYet") << what;
            const auto named = std::find_if(lines.begin(), lines.end(), [&test](const std::string& line) {
                return starts_with(line, std::string("engine1name ") + test.name);
            });
            EXPECT_NE(named, lines.end()) << what;
            EXPECT_EQ(result_lines(lines), Lines{}) << what;
            ChessPosition position;
            if (test.position.empty()) {
                position.set_start_position();
                ASSERT_TRUE(play_legal(position, "e2e4"));
            } else {
                position.set_fen(test.position);
            }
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
