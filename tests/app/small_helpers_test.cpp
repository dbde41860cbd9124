/*
 * Tests three small helpers. pgn_date writes a Unix time as the PGN date of its UTC day.
 * board_size_argument reads the board size from the command line and writes what it decided to a
 * message collector. MessageInbox lets one thread put lines that another takes out in drains; a
 * drain is opened with begin_drain, read with next and closed with end_drain.
 */
#include "app/board_size_argument.h"
#include "app/message_inbox.h"
#include "app/pgn_date.h"
#include "tests/support/collected_messages.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST(PgnDate, WritesTheUtcDayZeroPadded)
{
    EXPECT_EQ(pgn_date(0), "1970.01.01");
    EXPECT_EQ(pgn_date(1741305600), "2025.03.07");           // 2025-03-07 00:00 UTC
    EXPECT_EQ(pgn_date(1741305600 - 1), "2025.03.06");       // one second before
    // This time lies past 2^31 - 1 seconds, so the day must come out right beyond a 32-bit signed
    // count.
    EXPECT_EQ(pgn_date(4102444799), "2099.12.31");
    // Today's date always takes the form YYYY.MM.DD: ten characters.
    EXPECT_EQ(pgn_date_today().size(), 10u);
}

// Only "-s" with one value that is wholly a number asks for a size; every
// other command line is told as a value that is no number is.
TEST(BoardSizeArgument, ReadsOnlyDashSWithOneValue)
{
    struct Case {
        std::vector<const char*> arguments;
        int size;
        const char* echo;
    };
    // Traced: "-s" or "-size" with 360 to 1200 returns that number and echoes only "boardsize=". A
    // value that is not wholly digits ("704px", " 640") returns 0. A value out of range, or 641,
    // is returned as read, and the message gives the width actually used: 560, or 640 for 641,
    // which is no multiple of 8. A missing value, an extra argument or an unknown option returns
    // 560.
    const Case cases[] = {
        {{"torvane"}, 560, ""},
        {{"torvane", "-s", "640"}, 640, "boardsize=640\n"},
        {{"torvane", "-size", "640"}, 640, "boardsize=640\n"},
        {{"torvane", "-s", "abc"}, 0,
         "boardsize=0\nthe board size \"abc\" is not a number of pixels (360 to 1200): the board is 560 "
         "pixels wide\n"},
        {{"torvane", "-s", "704px"}, 0,
         "boardsize=0\nthe board size \"704px\" is not a number of pixels (360 to 1200): the board is 560 "
         "pixels wide\n"},
        {{"torvane", "-s", " 640"}, 0,
         "boardsize=0\nthe board size \" 640\" is not a number of pixels (360 to 1200): the board is 560 "
         "pixels wide\n"},
        {{"torvane", "-s", "360"}, 360, "boardsize=360\n"},
        {{"torvane", "-s", "1200"}, 1200, "boardsize=1200\n"},
        {{"torvane", "-s", "359"}, 359,
         "boardsize=359\nthe board size 359 is outside 360 to 1200 pixels: the board is 560 pixels wide\n"},
        {{"torvane", "-s", "1300"}, 1300,
         "boardsize=1300\nthe board size 1300 is outside 360 to 1200 pixels: the board is 560 pixels wide\n"},
        {{"torvane", "-s", "641"}, 641,
         "boardsize=641\nthe board size 641 is no multiple of 8: the board is 640 pixels wide\n"},
        {{"torvane", "-s"}, 560,
         "the option \"-s\" needs a board size in pixels (360 to 1200): the board is 560 pixels wide\n"},
        {{"torvane", "-s", "640", "x"}, 560,
         "unexpected argument \"x\" (the one option is -s and a board size in pixels, 360 to 1200): the "
         "board is 560 pixels wide\n"},
        {{"torvane", "-x", "640"}, 560,
         "unknown option \"-x\" (the one option is -s and a board size in pixels, 360 to 1200): the board "
         "is 560 pixels wide\n"},
        {{"torvane", "--help"}, 560,
         "unknown option \"--help\" (the one option is -s and a board size in pixels, 360 to 1200): the "
         "board is 560 pixels wide\n"},
        {{"torvane", "game.pgn"}, 560,
         "unexpected argument \"game.pgn\" (the one option is -s and a board size in pixels, 360 to 1200): "
         "the board is 560 pixels wide\n"},
    };
    for (const Case& c : cases) {
        torvane_test::CollectedMessages messages;
        EXPECT_EQ(board_size_argument(static_cast<int>(c.arguments.size()), c.arguments.data(), messages), c.size);
        EXPECT_EQ(messages.text(), c.echo);
    }
}

TEST(MessageInbox, TakesOutWhatWaitsAndKeepsOrderAcrossDrains)
{
    MessageInbox inbox;
    // The writer puts its lines while the reader drains, so put and the drains overlap in time.
    std::thread writer([&inbox] {
        for (int i = 0; i < 1000; ++i)
            inbox.put(std::to_string(i));
    });
    std::vector<std::string> read;
    std::string line;
    // Loops until all 1000 lines are read; each round opens a drain, since next is only called
    // inside one.
    while (read.size() < 1000) {
        ASSERT_TRUE(inbox.begin_drain());
        EXPECT_FALSE(inbox.begin_drain());  // a nested drain does not start
        // Apply only part of each batch: the rest waits ahead of newer lines.
        for (int i = 0; i < 7 && inbox.next(line); ++i)
            read.push_back(line);
        inbox.end_drain();
    }
    writer.join();
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(read[static_cast<std::size_t>(i)], std::to_string(i));
    EXPECT_EQ(inbox.waiting(), 0u);
}

// An engine that floods its analysis while the window is busy: only the
// newest analysis lines of each colour wait; every other line stays.
TEST(MessageInbox, OnlyTheNewestAnalysisOfEachColourWaits)
{
    MessageInbox inbox;
    std::vector<std::string> expected;
    for (const std::string colour : {"white_info", "black_info"}) {
        for (std::size_t depth = 1; depth <= 500; ++depth) {
            const std::string line = colour + "  depth " + std::to_string(depth);
            inbox.put(line);
            // Kept: the last waiting_info_limit lines of each colour, depths 500 - limit + 1 to
            // 500. The move lines always stay, in their place behind that colour's analysis.
            if (depth > 500 - MessageInbox::waiting_info_limit)
                expected.push_back(line);
        }
        inbox.put("move e2e4");
        expected.push_back("move e2e4");
    }
    ASSERT_TRUE(inbox.begin_drain());
    std::vector<std::string> read;
    for (std::string line; inbox.next(line);)
        read.push_back(line);
    EXPECT_EQ(read, expected);
}
