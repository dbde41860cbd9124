#include "engines/error_output_lines.h"
#include "engines/error_output_relay.h"
#include "process/standard_error_writer.h"
#include "tests/support/test_time.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

struct LinesCase {
    const char* name;
    std::vector<std::string> writes;
    // What each write passes on, then what is left at the output's end.
    std::vector<std::string> passed;
    std::string rest;
};

void PrintTo(const LinesCase& c, std::ostream* out) { *out << c.name; }

class ErrorOutputLinesCases : public ::testing::TestWithParam<LinesCase> {};

TEST_P(ErrorOutputLinesCases, PassOnWholeLines)
{
    ErrorOutputLines lines;
    std::vector<std::string> passed;
    for (const std::string& bytes : GetParam().writes) {
        passed.push_back(lines.take(bytes, ProgramClock::now()));
    }
    EXPECT_EQ(passed, GetParam().passed);
    EXPECT_EQ(lines.rest(), GetParam().rest);
    EXPECT_EQ(lines.rest(), "");
}

const std::string longest(ErrorOutputLines::longest_line, 'a');

INSTANTIATE_TEST_SUITE_P(
    Writes, ErrorOutputLinesCases,
    ::testing::Values(LinesCase{"line_in_two_writes", {"EEEE", "EEEE\n"}, {"", "EEEEEEEE\n"}, ""},
                      LinesCase{"lines_and_a_start", {"a\nb\nc", "d\ne"}, {"a\nb\n", "cd\n"}, "e\n"},
                      LinesCase{"start_ended_at_the_end", {"no end"}, {""}, "no end\n"},
                      LinesCase{"empty_lines", {"\n\n"}, {"\n\n"}, ""},
                      LinesCase{"too_long_a_line_is_cut", {longest + "bb", "b\n"}, {longest + "\n", "bbb\n"}, ""},
                      LinesCase{"cut_again", {longest, longest + "c"}, {longest + "\n", longest + "\n"}, "c\n"}),
    [](const ::testing::TestParamInfo<LinesCase>& info) { return info.param.name; });

// A line without its end waits line_wait from its first byte, not from its
// later ones; one ended waits no more.
TEST(ErrorOutputLines, ALineWaitsForItsEndFromItsStart)
{
    ErrorOutputLines lines;
    const ProgramClock::time_point start = ProgramClock::now();
    EXPECT_FALSE(lines.due());
    lines.take("ab", start);
    lines.take("c", start + 300ms);
    EXPECT_EQ(lines.due(), start + ErrorOutputLines::line_wait);
    lines.take("\nd", start + 600ms);
    EXPECT_EQ(lines.due(), start + 600ms + ErrorOutputLines::line_wait);
    lines.take("\n", start + 700ms);
    EXPECT_FALSE(lines.due());
}

// Lines passed on to an error output that nobody reads (a pager on its first
// page) wait up to the bound; those beyond it are left out, whole: once the
// output is read, every line comes out whole, in order.
TEST(ErrorOutputRelay, LinesBeyondTheBoundAreLeftOutWhole)
{
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    std::string read;
    {
        StandardErrorWriter writer(ends[1]);
        ErrorOutputRelay relay(writer);
        // Blocks of 40 lines, as an engine's output is read, numbered on.
        for (int number = 0; number < 3 * static_cast<int>(ErrorOutputRelay::backlog_bound / 100);) {
            std::string block;
            for (const int end = number + 40; number < end; ++number) {
                std::string line = std::to_string(number) + " ";
                line.resize(99, 'x');
                block += line + "\n";
            }
            relay.pass_on(block);
            ASSERT_LE(relay.waiting(), ErrorOutputRelay::backlog_bound) << "after line " << number;
        }
        const auto deadline = std::chrono::steady_clock::now() + torvane_test::scaled(10s);
        char bytes[65536];
        while (relay.waiting() > 0 && std::chrono::steady_clock::now() < deadline) {
            pollfd ready{ends[0], POLLIN, 0};
            if (::poll(&ready, 1, 10) > 0) {
                const ssize_t n = ::read(ends[0], bytes, sizeof bytes);
                read.append(bytes, static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
            }
        }
        EXPECT_EQ(relay.waiting(), 0u) << "the lines that waited were not all written";
    }
    ::close(ends[1]);
    char bytes[65536];
    for (ssize_t n; (n = ::read(ends[0], bytes, sizeof bytes)) > 0;) {
        read.append(bytes, static_cast<std::size_t>(n));
    }
    ::close(ends[0]);
    ASSERT_TRUE(read.ends_with("\n"));
    EXPECT_LT(read.size(), ErrorOutputRelay::backlog_bound + 128 * 1024u);
    std::istringstream lines(read);
    int last = -1;
    for (std::string line; std::getline(lines, line);) {
        ASSERT_EQ(line.size(), 99u) << line;
        ASSERT_GT(std::stoi(line), last) << line;
        last = std::stoi(line);
    }
}

}
