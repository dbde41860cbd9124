// The analysis comment of engine moves on worked engine lines, and the
// engine's own time left out of a search that spans a stop.
#include "manager/analysis_comment.h"
#include "manager/info_across_stop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

namespace {

TEST(AnalysisComment, WorkedEngineLines)
{
    const std::string full = "[%eval 0.35][%emt 0:0:2][%acn 123456][%nps 500000][%depth 12]";
    const struct {
        bool white;
        std::string before;
        std::string info;
        std::string after;
    } cases[] = {
        {true, "", " depth 12 seldepth 18 score cp 35 nodes 123456 nps 500000 time 1500 pv e2e4 e7e5", full},
        {false, "", " depth 12 seldepth 18 score cp 35 nodes 123456 nps 500000 time 1500 pv e2e4 e7e5",
         "[%eval -0.35][%emt 0:0:2][%acn 123456][%nps 500000][%depth 12]"},
        // A score replaces the comment; scores are from White's point of view.
        {true, full, " score mate 3", "[%eval #3]"},
        {false, "", " score mate 3", "[%eval #-3]"},
        {false, "", " score mate -3", "[%eval #3]"},
        {true, "", " score cp -130", "[%eval -1.3]"},
        {true, "", " score cp 100", "[%eval 1]"},
        {false, "", " score cp 0", "[%eval 0]"},
        // Times: above one second only; rounded to whole seconds.
        {true, "", " time 1000", ""},
        {true, "", " time 1001", "[%emt 0:0:1]"},
        {true, "", " time 65432", "[%emt 0:1:5]"},
        {true, "", " time 3723000", "[%emt 1:2:3]"},
        {true, "", " time 59600", "[%emt 0:1:0]"},
        // A time that no clock can hold counts for nothing; the largest one
        // a clock of milliseconds holds is still told.
        {true, "", " depth 3 score cp 5 time 1e300", "[%eval 0.05][%depth 3]"},
        {true, "[%eval 0.2][%emt 0:0:2]", " time 1e19", "[%eval 0.2][%emt 0:0:2]"},
        {true, "", " time 9.2e18", "[%emt 2555555555555:33:20]"},
        // Without a score: what the comment lacks is added; a later time
        // takes the place of the one it has (glaurung's "info nodes ... time"
        // lines between its scores).
        {true, full, " depth 13 currmove g1f3 currmovenumber 2", full},
        {true, full, " nodes 200000 time 2600", "[%eval 0.35][%emt 0:0:3][%acn 123456][%nps 500000][%depth 12]"},
        {true, "[%eval 0.2][%acn 5]", " nodes 9 time 1500", "[%eval 0.2][%acn 5][%emt 0:0:2]"},
        {true, "[%eval 0.2][%emt 0:0:2]", " nodes 9 nps 9 time 900", "[%eval 0.2][%emt 0:0:2][%acn 9][%nps 9]"},
        {true, "[%eval 0.2]", " depth 9 nodes 77 nps 5000000000", "[%eval 0.2][%acn 77][%nps 5000000000][%depth 9]"},
        {true, full, " score lowerbound 40", ""},
        {true, "", " nodes 0 nps 0", ""},
        // Values that are missing or not numbers count for nothing.
        {true, "[%eval 1]", " score cp", "[%eval 1]"},
        {true, "", " score cp abc depth 5 nodes", "[%depth 5]"},
        {true, "", " depth 1][%clk score cp 5", "[%eval 0.05]"},
        {true, "", " string time is up", ""},
        // Only the line the engine plays counts: "multipv 1" or none.
        {true, full, " depth 12 multipv 2 score cp -41 nodes 9 nps 9 time 9000 pv d2d4", full},
        {false, "[%eval 0.2]", " multipv 3 score mate 2", "[%eval 0.2]"},
        {true, "", " depth 9 multipv 1 score cp 41", "[%eval 0.41][%depth 9]"},
    };
    for (const auto& test : cases) {
        std::string comment = test.before;
        update_analysis_comment(comment, test.info, test.white);
        EXPECT_EQ(comment, test.after) << (test.white ? "White:" : "Black:") << test.info;
    }
}

// However the engine mixes lines with and without a score, the comment
// holds each command once.
TEST(AnalysisComment, EachCommandOnceWhateverTheLines)
{
    const std::string lines[] = {
        " depth 8 score cp 20 time 1200 nodes 1000 nps 9000 pv e2e4", " nodes 2000 nps 9000 time 2100",
        " nodes 3000 nps 9000 time 3400 hashfull 10",                 " depth 9 currmove d2d4",
        " nodes 4000 time 4700",                                      " time 5100 nodes 4100 nps 8000 depth 9",
    };
    std::string comment;
    for (const std::string& line : lines) {
        update_analysis_comment(comment, line, false);
        for (const std::string command : {"[%eval", "[%emt", "[%acn", "[%nps", "[%depth"}) {
            const std::size_t first = comment.find(command);
            EXPECT_EQ(comment.find(command, first + 1), std::string::npos) << comment;
        }
    }
    EXPECT_EQ(comment, "[%eval -0.2][%emt 0:0:5][%acn 1000][%nps 9000][%depth 8]");
}

// A search that began before the program's latest stop ended (the engine
// says it searched longer than the time since) keeps no time or speed of
// the engine's own, which counted the stop; a search begun after the stop,
// a line that reports no time and the text of "string" stay whole.
TEST(AnalysisComment, TheEnginesOwnTimeAcrossAStopIsLeftOut)
{
    using std::chrono::milliseconds;
    const std::string spanning = " depth 9 score cp 20 time 21000 nodes 39000 nps 1863 pv e2e4 e7e5";
    const struct {
        std::string info;
        std::optional<milliseconds> since_stop;
        std::string taken;
    } cases[] = {
        {spanning, milliseconds(400), "depth 9 score cp 20 nodes 39000 pv e2e4 e7e5"},
        {spanning, milliseconds(0), "depth 9 score cp 20 nodes 39000 pv e2e4 e7e5"},
        {spanning, milliseconds(21000), spanning},
        {spanning, std::nullopt, spanning},
        {" nps 1863 time 21000 string time 21000 nps 5", milliseconds(400), "string time 21000 nps 5"},
        {" depth 9 nodes 39000 nps 1863", milliseconds(0), " depth 9 nodes 39000 nps 1863"},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(without_time_across_stop(test.info, test.since_stop), test.taken) << test.info;
    }
    std::string comment;
    update_analysis_comment(comment, without_time_across_stop(spanning, milliseconds(400)), true);
    EXPECT_EQ(comment, "[%eval 0.2][%acn 39000][%depth 9]");
}

}
