// The values that decide how long a starting engine is waited for, and the
// words that say why one failed to start or how it ended, with the end of
// its error output.
#include "engines/engine_end_text.h"
#include "engines/output_tail.h"
#include "engines/first_answer_wait.h"
#include "tests/support/peer_programs.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// One expected deadline: each optional line time is an offset from the start at which a line is
// heard, and the deadline is likewise an offset from the start.
struct WaitCase {
    const char* what;
    std::optional<std::chrono::milliseconds> first_line;
    std::optional<std::chrono::milliseconds> last_line;
    std::chrono::milliseconds deadline;
};

// gtest prints a failing parameter through this, so a failure names the case rather than dumping
// the struct.
void PrintTo(const WaitCase& c, std::ostream* out) { *out << c.what; }

class FirstAnswerDeadline : public testing::TestWithParam<WaitCase> {};

TEST_P(FirstAnswerDeadline, CountsFromTheStartAndTheLatestLine)
{
    const WaitCase& c = GetParam();
    const auto started = FirstAnswerWait::Clock::now();
    FirstAnswerWait wait(started);
    // Absent times are skipped, so "silent" never calls heard and "banner_at_the_start" calls it
    // once.
    for (const auto& line : {c.first_line, c.last_line}) {
        if (line) {
            wait.heard(started + *line);
        }
    }
    // The deadline is compared as a duration from the start, so the clock's actual reading does
    // not matter.
    EXPECT_EQ(wait.deadline() - started, c.deadline);
}

// The cases expect 15 s with no line and 18 s once a line is heard. A later line beyond that gives
// 3 s past it, capped at 30 s: a line at 20 s gives 23 s, and one at 29 s gives 30 s rather than
// 32 s.
INSTANTIATE_TEST_SUITE_P(
    Lines, FirstAnswerDeadline,
    testing::Values(WaitCase{"silent", std::nullopt, std::nullopt, 15000ms},
                    WaitCase{"banner_at_the_start", 100ms, std::nullopt, 18000ms},
                    WaitCase{"talking_at_fourteen_seconds", 2000ms, 14000ms, 18000ms},
                    WaitCase{"talking_after_the_usual_wait", 2000ms, 20000ms, 23000ms},
                    WaitCase{"talking_to_the_end", 2000ms, 29000ms, 30000ms}),
    [](const testing::TestParamInfo<WaitCase>& info) { return std::string(info.param.what); });

struct EndCase {
    const char* what;
    EngineEnd end;
    const char* words;
};

void PrintTo(const EndCase& c, std::ostream* out) { *out << c.what; }

class EngineEndWords : public testing::TestWithParam<EndCase> {};

TEST_P(EngineEndWords, SayWhatWasSeen) { EXPECT_EQ(engine_end_text(GetParam().end), GetParam().words); }

// The first field reads as a wait status: 1 << 8 is told as status 1, and a bare SIGSEGV as killed
// by signal 11. A silent engine gets its wait in whole seconds only when it ran long, so 15400 ms
// gives 15 s but 30 ms gives none.
INSTANTIATE_TEST_SUITE_P(
    Ends, EngineEndWords,
    testing::Values(EndCase{"status", {1 << 8, false, "uci", true, 200ms, "", ""}, "it ended with status 1 after \"uci\""},
                    EndCase{"signal", {SIGSEGV, false, "protover 2", true, 200ms, "", ""},
                            "it was killed by signal 11 (Segmentation fault) after \"protover 2\""},
                    EndCase{"silent", {0, false, "xboard", false, 15400ms, "", ""},
                            "it ended with status 0 after \"xboard\"; it wrote nothing in 15 s"},
                    EndCase{"silent_at_once", {1 << 8, false, "uci", false, 30ms, "", ""},
                            "it ended with status 1 after \"uci\"; it wrote nothing"},
                    EndCase{"closed_its_output", {SIGTERM, true, "", true, 3000ms, "", ""},
                            "it closed its output and was ended"},
                    EndCase{"explained_itself", {1 << 8, false, "uci", true, 30ms, "import chess / No module named 'chess'", ""},
                            "it ended with status 1 after \"uci\"; its error output ends \"import "
                            "chess / No module named 'chess'\""},
                    EndCase{"explained_on_its_output",
                            {1 << 8, false, "uci", true, 30ms, "", "fatal error: no licence key found"},
                            "it ended with status 1 after \"uci\"; its output ends \"fatal error: no licence key "
                            "found\""},
                    EndCase{"explained_on_both", {1 << 8, false, "go", true, 17000ms, "licence server not reachable", "id name X"},
                            "it ended with status 1 after \"go\"; its output ends \"id name X\"; its error output "
                            "ends \"licence server not reachable\""}),
    [](const testing::TestParamInfo<EndCase>& info) { return std::string(info.param.what); });


// Chunks are fed in order as separate reads, so a line may be split across them, as "import ch"
// and "ess" are.
struct TailCase {
    const char* what;
    std::vector<std::string> chunks;
    std::string told;
};

void PrintTo(const TailCase& c, std::ostream* out) { *out << c.what; }

class ErrorOutputEnd : public testing::TestWithParam<TailCase> {};

TEST_P(ErrorOutputEnd, KeepsTheLastTwoLinesShort)
{
    OutputTail tail;
    for (const std::string& chunk : GetParam().chunks) {
        tail.feed(chunk.data(), chunk.size());
    }
    EXPECT_EQ(tail.text(), GetParam().told);
}

// Expected tails keep the last two non-blank lines, trimmed and joined by " / ". A 200-character
// line is cut to 117 characters plus "...", while lines of thousands of characters become a fixed
// phrase.
INSTANTIATE_TEST_SUITE_P(
    Chunks, ErrorOutputEnd,
    testing::Values(TailCase{"nothing", {}, ""}, TailCase{"blank_lines", {"\n  \n\t\n"}, ""},
                    TailCase{"traceback",
                             {"Traceback (most recent call last):\n  File \"e.py\", line 2\n    import ch",
                              "ess\nModuleNotFoundError: No module named 'chess'\n\n"},
                             "import chess / ModuleNotFoundError: No module named 'chess'"},
                    TailCase{"unfinished_last_line", {"one\ntwo\nthree"}, "two / three"},
                    TailCase{"long_line", {std::string(200, 'x') + "\n"}, std::string(117, 'x') + "..."},
                    TailCase{"control_characters", {"\x1b[31mred\r\n"}, "[31mred"},
                    TailCase{"no_utf8", {"\xff\xfe" "bad \xC3\xA9 \xC0\xAF\n"}, "bad \xC3\xA9"},
                    // A flood without a line end, as pipe reads bring it, and
                    // a line too long within one read: each stands where it came.
                    TailCase{"overlong_last_line",
                             {"bestmove c7d6\nreadyok\n", std::string(3000, 'x'), std::string(3000, 'x')},
                             "readyok / (a line too long to quote)"},
                    TailCase{"overlong_line_among_others", {"one\n" + std::string(5000, 'x') + "\r\ntwo\n"},
                             "(a line too long to quote) / two"}),
    [](const testing::TestParamInfo<TailCase>& info) { return std::string(info.param.what); });

// what is both the file name made in the temporary folder and the test's name; error is the errno
// the start is taken to have failed with.
struct StartCase {
    const char* what;
    int error;
    const char* words;
};

void PrintTo(const StartCase& c, std::ostream* out) { *out << c.what; }

class StartFailureWords : public testing::TestWithParam<StartCase> {};

// The paths are made in a folder of the test's own: "missing" is not there,
// "folder" is a folder, "script" names an interpreter that is not there,
// "binary" is a file that is no script, "plain" a text file.
TEST_P(StartFailureWords, TellWhatIsMissing)
{
    // Each run gets its own folder, removed at the end, so the paths and their kinds are fixed
    // whatever the errno case is.
    const std::string dir = torvane_test::make_temp_dir("start_failure");
    std::filesystem::create_directory(dir + "/folder");
    // The shebang names an interpreter that does not exist, so ENOENT can be laid to that
    // interpreter by name.
    std::ofstream(dir + "/script") << "#!/nonexistent/python9 -u\nprint('hello')\n";
    // This file has no #! line, so for ENOENT the words cannot point at either the file or an
    // interpreter alone.
    std::ofstream(dir + "/binary") << "\x7f" "ELF\x02\x01";
    std::ofstream(dir + "/plain") << "hello\n";
    // Only the path and errno go in, so the words must come from what is on disk, as "folder" with
    // EACCES is told apart from "plain" with EACCES.
    EXPECT_EQ(start_failure_text(dir + "/" + GetParam().what, GetParam().error), GetParam().words);
    std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, StartFailureWords,
    testing::Values(StartCase{"missing", ENOENT, "there is no such file"},
                    StartCase{"folder", EACCES, "it is a folder"},
                    StartCase{"script", ENOENT, "its interpreter /nonexistent/python9 is missing"},
                    StartCase{"binary", ENOENT, "the file or its interpreter is missing"},
                    StartCase{"plain", EACCES, "it may not be run (permission denied)"},
                    StartCase{"plain", ENOEXEC, "it is not a program"},
                    StartCase{"plain", ENOMEM, "it could not be started: cannot allocate memory"}),
    [](const testing::TestParamInfo<StartCase>& info) {
        // The index is added because "plain" appears three times and gtest needs each generated
        // name to be unique.
        return std::string(info.param.what) + "_" + std::to_string(info.index);
    });

}
