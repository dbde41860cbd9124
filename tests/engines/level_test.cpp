/*
 * Checks that Level reads a level text into its type, depth, nodes, movetime, moves, time and
 * increment, prints it back in one canonical form, and reads that form back unchanged, also under
 * a locale whose decimal separator is a comma. Parameterised cases go through
 * expect_parsed_and_printed, and further tests cover the default level, refused keywords leaving a
 * level untouched, the round trip of every increment, equality and the setters.
 */
#include "engines/level.h"
#include "tests/support/scoped_locale.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

// One level text, the values it should parse to (time and increment in milliseconds), and the text
// to_string should print for it.
struct ParseCase {
    const char* text;
    level_t type;
    std::uint32_t depth;
    std::uint32_t nodes;
    std::uint32_t movetime;
    std::uint32_t moves;
    std::uint32_t time;
    std::uint32_t increment;
    const char* printed;
};

class LevelText : public ::testing::TestWithParam<ParseCase> {};

void expect_parsed_and_printed(const ParseCase& c)
{
    Level level(c.text);
    EXPECT_EQ(level.get_type(), c.type);
    EXPECT_EQ(level.get_depth(), c.depth);
    EXPECT_EQ(level.get_nodes(), c.nodes);
    EXPECT_EQ(level.get_movetime(), c.movetime);
    EXPECT_EQ(level.get_moves(), c.moves);
    EXPECT_EQ(level.get_time(), c.time);
    EXPECT_EQ(level.get_increment(), c.increment);
    EXPECT_EQ(level.to_string(), c.printed);
    // Parsing the printed text again must print the same text, so the canonical form holds even
    // where it differs from the input, as "1:05" printing as "1:5".
    Level reread(level.to_string());
    EXPECT_EQ(reread.to_string(), c.printed) << "the printed form reads back to itself";
}

TEST_P(LevelText, ParsesAndPrints) { expect_parsed_and_printed(GetParam()); }

// The text goes to engines and into files, where a decimal comma is no number.
TEST_P(LevelText, ParsesAndPrintsTheSameInADecimalCommaLocale)
{
    torvane_test::ScopedLocale german("de_DE.UTF-8");
    // Stops this case rather than letting it run under the current locale, where a comma would
    // never be tried.
    ASSERT_TRUE(german.active()) << "de_DE.UTF-8 is missing: scripts/setup generates it";
    expect_parsed_and_printed(GetParam());
}

// The time that each fixed_depth, fixed_nodes and fixed_movetime case expects, though none of them
// print it.
constexpr std::uint32_t unlimited = 1073741824;

// Time is in minutes or minutes:seconds and the increment in seconds, so "0:10 0.1" gives 10000
// and 100 ms and "5 3" gives 300000 and 3000. The cases also show that "1.5" keeps only the whole
// minute, ":30" reads as 30 minutes, "2:30:15" drops its third field, increments round to whole
// milliseconds (0.1239 to 124), a negative increment becomes 0, 100 s prints as "1e+02", and a
// comma is read as the decimal point but printed as a point.
INSTANTIATE_TEST_SUITE_P(
    Examples, LevelText,
    ::testing::Values(
        ParseCase{"sessions 40 0:10 0.1", sessions, 0, 0, 0, 40, 10000, 100, "sessions 40 0:10 0.1"},
        ParseCase{"sudden_death 0 5 3", sudden_death, 0, 0, 0, 0, 300000, 3000, "sudden_death 0 5 3"},
        ParseCase{"fixed_depth 12", fixed_depth, 12, 0, 0, 0, unlimited, 0, "fixed_depth 12"},
        ParseCase{"fixed_nodes 1000", fixed_nodes, 0, 1000, 0, 0, unlimited, 0, "fixed_nodes 1000"},
        ParseCase{"fixed_movetime 1500", fixed_movetime, 0, 0, 1500, 0, unlimited, 0, "fixed_movetime 1500"},
        ParseCase{"sessions 40 1:05 0", sessions, 0, 0, 0, 40, 65000, 0, "sessions 40 1:5 0"},
        ParseCase{"sessions 40 5 1.25", sessions, 0, 0, 0, 40, 300000, 1250, "sessions 40 5 1.25"},
        ParseCase{"sessions 40 5 12.5", sessions, 0, 0, 0, 40, 300000, 12500, "sessions 40 5 12.5"},
        ParseCase{"sudden_death 0 5 16.3", sudden_death, 0, 0, 0, 0, 300000, 16300, "sudden_death 0 5 16.3"},
        ParseCase{"sessions 40 5 0.251", sessions, 0, 0, 0, 40, 300000, 251, "sessions 40 5 0.251"},
        ParseCase{"sessions 40 5 0.0004", sessions, 0, 0, 0, 40, 300000, 0, "sessions 40 5 0"},
        ParseCase{"sessions 40 5 0.1239", sessions, 0, 0, 0, 40, 300000, 124, "sessions 40 5 0.124"},
        ParseCase{"sessions 40 1:5 2", sessions, 0, 0, 0, 40, 65000, 2000, "sessions 40 1:5 2"},
        ParseCase{"sessions 40 5 100", sessions, 0, 0, 0, 40, 300000, 100000, "sessions 40 5 1e+02"},
        ParseCase{"sessions 30 2:30:15 0", sessions, 0, 0, 0, 30, 150000, 0, "sessions 30 2:30 0"},
        ParseCase{"sessions 30 :30 0", sessions, 0, 0, 0, 30, 1800000, 0, "sessions 30 30 0"},
        ParseCase{"sessions 30 1.5 0", sessions, 0, 0, 0, 30, 60000, 0, "sessions 30 1 0"},
        ParseCase{"  sudden_death\t7 2:00 0.5  ", sudden_death, 0, 0, 0, 7, 120000, 500, "sudden_death 0 2 0.5"},
        ParseCase{"fixed_depth", fixed_depth, 0, 0, 0, 0, unlimited, 0, "fixed_depth 0"},
        ParseCase{"sessions 40", sessions, 0, 0, 0, 40, 0, 0, "sessions 40 0 0"},
        ParseCase{"sessions 40 5 -1", sessions, 0, 0, 0, 40, 300000, 0, "sessions 40 5 0"},
        // As a window of an older version saved a tenth of a second in a
        // German session.
        ParseCase{"sessions 40 0:10 0,100000001", sessions, 0, 0, 0, 40, 10000, 100, "sessions 40 0:10 0.1"},
        ParseCase{"sudden_death 0 5 1,5", sudden_death, 0, 0, 0, 0, 300000, 1500, "sudden_death 0 5 1.5"}));

TEST(Level, DefaultIsFortyMovesInTenSeconds)
{
    Level level;
    EXPECT_EQ(level.get_type(), sessions);
    EXPECT_EQ(level.get_moves(), 40u);
    EXPECT_EQ(level.get_time(), 10000u);
    EXPECT_EQ(level.get_increment(), 100u);
    EXPECT_EQ(level.to_string(), "sessions 40 0:10 0.1");
}

struct BadCase {
    const char* text;
    const char* message;
};

class LevelRejects : public ::testing::TestWithParam<BadCase> {};

TEST_P(LevelRejects, UnknownKeyword)
{
    try {
        Level level(GetParam().text);
        FAIL() << "accepted " << GetParam().text;
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(Examples, LevelRejects,
                         ::testing::Values(BadCase{"Sessions 40 5 0", "Level::set(Sessions)"},
                                           BadCase{"", "Level::set(level_t==??" "?)"},
                                           BadCase{"   ", "Level::set(level_t==??" "?)"},
                                           BadCase{"blitz 5 0", "Level::set(blitz)"}));

TEST(Level, RefusedTextChangesNothing)
{
    Level level("sessions 40 5 2");
    level.set_fixed_depth(7);
    // Both refused texts must leave the fixed_depth 7 set just before, along with the time, moves
    // and increment from the constructor.
    EXPECT_THROW(level.set("blitz 3 0"), std::logic_error);
    EXPECT_THROW(level.set(""), std::logic_error);
    EXPECT_EQ(level.get_type(), fixed_depth);
    EXPECT_EQ(level.get_depth(), 7u);
    EXPECT_EQ(level.get_time(), 300000u);
    EXPECT_EQ(level.get_moves(), 40u);
    EXPECT_EQ(level.get_increment(), 2000u);
}

TEST(Level, EveryIncrementReadsBackToItsMilliseconds)
{
    Level level("sessions 40 5 0");
    // Steps by 1 ms up to 100000 and then by 97 ms up to one hour, so every printed increment must
    // read back to its exact milliseconds.
    for (std::uint32_t ms = 0; ms <= 3600000; ms += ms < 100000 ? 1 : 97) {
        level.set_increment(ms);
        ASSERT_EQ(Level(level.to_string()).get_increment(), ms) << level.to_string();
    }
}

TEST(Level, EqualityLooksAtMovesTimeAndIncrementOnly)
{
    // Both fixed levels have zero moves, the same time and a zero increment, so they compare equal
    // although their type, depth and nodes differ.
    EXPECT_TRUE(Level("fixed_depth 5") == Level("fixed_nodes 1000"));
    EXPECT_TRUE(Level("sessions 40 5 0") != Level("sessions 40 5 1"));
    EXPECT_FALSE(Level("sessions 40 5 0") != Level("sessions 40 5 0"));
}

TEST(Level, SettersChangeOnlyTheirFields)
{
    Level level("sessions 40 5 2");
    level.set_fixed_depth(9);
    EXPECT_EQ(level.get_type(), fixed_depth);
    EXPECT_EQ(level.get_depth(), 9u);
    EXPECT_EQ(level.get_time(), 300000u);
    level.set_fixed_movetime(250);
    EXPECT_EQ(level.to_string(), "fixed_movetime 250");
    level.set_type(sudden_death);
    level.set_time(90000);
    level.set_increment(0);
    EXPECT_EQ(level.to_string(), "sudden_death 0 1:30 0");
}

}
