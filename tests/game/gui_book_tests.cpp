/*
 * Tests GuiBook, which loads a suite of openings from a PGN or EPD file, counts its entries and
 * sets a ChessPosition to a numbered, first, next, repeated or random entry. The fixture writes
 * each suite into its own temporary directory, and most checks read back the FEN the book left in
 * the position. An entry that cannot be played throws SuiteEntryError and leaves the start
 * position, as does any setup from a book that holds nothing. Later tests change, replace or
 * remove the file after the load, or hand over descriptors, to show that entries are read from the
 * file at setup time.
 */
#include "core/chess_position.h"
#include "game/gui_book.h"
#include "game/suite_entry_error.h"
#include "tests/support/peer_programs.h"
#include "tests/support/start_position.h"
#include "tests/support/test_time.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <future>
#include <set>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

using torvane_test::start_fen;

// Three suite games: a plain main line, one whose variation and comment must
// be skipped, and one that starts from its own position.
const char* const three_games = R"([Event "one"]
[Result "*"]

1. e4 e5 2. Nf3 *

[Event "two"]
[Result "*"]

1. d4 d5 2. c4 (2. Nf3 Nf6) {the main line goes on} e6 *

[Event "three"]
[FEN "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1"]
[SetUp "1"]
[Result "*"]

1. e4 Kd7 *
)";

// Game one after 1. e4 e5 2. Nf3: Black to move, halfmove clock 1 because the knight move neither
// moves a pawn nor captures.
const std::string game_one = "rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2";
// Game two after 1. d4 d5 2. c4 e6, so the variation 2. Nf3 Nf6 and the comment were skipped:
// White to move in move 3.
const std::string game_two = "rnbqkbnr/ppp2ppp/4p3/3p4/2PP4/8/PP2PPPP/RNBQKBNR w KQkq - 0 3";
// Game three from its FEN tag after 1. e4 Kd7, with move number and halfmove clock counted on from
// that tag's "0 1".
const std::string game_three = "8/3k4/8/8/4P3/8/8/4K3 w - - 1 2";

// Raw EPD lines: the first two carry operations ("bm", "id") that a conversion must drop, and the
// third has none.
const std::string line_one = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - bm d5;";
const std::string line_two = "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - id \"two\";";
const std::string line_three = "8/8/8/4k3/8/8/8/4K2R w K -";
// The FEN each EPD line becomes: its four fields kept and "0 1" appended as halfmove clock and
// move number.
const std::string fen_one = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1";
const std::string fen_two = "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 0 1";
const std::string fen_three = "8/8/8/4k3/8/8/8/4K2R w K - 0 1";

class GuiBookTest : public ::testing::Test {
protected:
    // Removes the directory with every suite the test wrote, so no test sees another's files.
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    // Binary mode lets "\r\n" and other bytes reach the file as given; the temporary stream is
    // closed, and its text flushed, before the path is returned.
    std::string write(const std::string& name, const std::string& text)
    {
        const std::string path = m_dir + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // Ignores what setup returns and gives the position's FEN afterwards, for checks where only
    // the position counts.
    std::string entry(int n)
    {
        m_book.setup(m_position, n);
        return m_position.fen();
    }

    std::string m_dir = torvane_test::make_temp_dir("gui-book");
    GuiBook m_book;
    ChessPosition m_position;
};

}

TEST(GuiBookEpdTest, EpdToFen)
{
    EXPECT_EQ(GuiBook::epd_to_fen(line_one), fen_one);
    // Runs of blanks and tabs between fields collapse into one blank, and those at the ends are
    // dropped.
    EXPECT_EQ(GuiBook::epd_to_fen("  8/8/8/4k3/8/8/8/4K2R \t w  K   -  "), fen_three);
    // With only three fields the missing one stays empty, so two blanks stand before the counters.
    EXPECT_EQ(GuiBook::epd_to_fen("8/8/8/4k3/8/8/8/4K3 w -"), "8/8/8/4k3/8/8/8/4K3 w -  0 1");
    // An empty line gives four empty fields, leaving only their blanks before "0 1".
    EXPECT_EQ(GuiBook::epd_to_fen(""), "    0 1");
}

TEST_F(GuiBookTest, PgnSuiteEntries)
{
    m_book.load(write("three.pgn", three_games));
    EXPECT_EQ(m_book.count(), 3);
    // Numbers outside 1..3 all give the first game here: 4 lies past the last of three entries,
    // while 0 and -5 count as 1. The final 2 shows that a middle entry is still reached after
    // those.
    const std::pair<int, std::string> cases[] = {
        {1, game_one}, {2, game_two}, {3, game_three}, {4, game_one}, {0, game_one}, {-5, game_one}, {2, game_two},
    };
    for (const auto& [n, fen] : cases)
        EXPECT_EQ(entry(n), fen) << "entry " << n;
}

TEST_F(GuiBookTest, SetupAgainAndFirstAndNext)
{
    m_book.load(write("three.pgn", three_games));
    // Before any setup the book repeats its first entry.
    m_book.setup_again(m_position);
    EXPECT_EQ(m_position.fen(), game_one) << "nothing set up yet: the first entry";
    m_book.setup(m_position, -5);
    m_book.setup_next(m_position);
    EXPECT_EQ(m_position.fen(), game_two) << "a number below 1 counts as 1";
    m_book.setup(m_position, 3);
    m_book.setup_again(m_position);
    EXPECT_EQ(m_position.fen(), game_three);
    // Next after entry 3 of 3 wraps round to entry 1.
    m_book.setup_next(m_position);
    EXPECT_EQ(m_position.fen(), game_one) << "after the last entry comes the first";
    m_book.setup(m_position, 2);
    // setup_first resets the place that setup_next counts on from.
    m_book.setup_first(m_position);
    EXPECT_EQ(m_position.fen(), game_one);
    m_book.setup_next(m_position);
    EXPECT_EQ(m_position.fen(), game_two);
}

TEST_F(GuiBookTest, GamesWithoutMovesGiveTheStartPosition)
{
    // Game "a" holds only its result and game "b" has no Result tag; both still count as entries.
    m_book.load(write("empty-games.pgn", "[Event \"a\"]\n[Result \"*\"]\n\n*\n\n[Event \"b\"]\n\n1. e4 *\n"));
    EXPECT_EQ(m_book.count(), 2);
    EXPECT_EQ(entry(1), start_fen);
    // After 1. e4 alone the halfmove clock is 0, as a pawn moved, and the move number stays 1.
    EXPECT_EQ(entry(2), "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1");
}

TEST_F(GuiBookTest, GamesThatCannotBeReplayedAreNamedAndGiveTheStartPosition)
{
    // Four faulty games come first, so the fifth shows that a faulty entry stops neither the count
    // nor the play of later entries.
    m_book.load(write("bad.pgn", "[Event \"illegal\"]\n\n1. e4 e5 2. Ke3 *\n\n"
                                 "[Event \"bad FEN\"]\n[FEN \"8/8/8 w - - 0 1\"]\n[SetUp \"1\"]\n\n1. e4 *\n\n"
                                 "[Event \"no side\"]\n[FEN \"4k3/8/8/8/8/8/4P3/4K3 x - - 0 1\"]\n\n1. e4 *\n\n"
                                 "[Event \"illegal for Black\"]\n\n1. e4 Ke6 *\n\n"
                                 "[Event \"good\"]\n\n1. e4 e5 2. Nf3 *\n"));
    ASSERT_EQ(m_book.count(), 5);
    // Each message quotes the entry's movetext and, for a move that cannot be played, names that
    // move with its number in "2. " or "1... " form; a FEN tag with three ranks and one with side
    // "x" share one message.
    const std::string faults[] = {
        "entry 1 (\"1. e4 e5 2. Ke3 *\") cannot be played: 2. Ke3 is not a legal move",
        "entry 2 (\"1. e4 *\") cannot be read as a game, or its \"FEN\" tag is no position",
        "entry 3 (\"1. e4 *\") cannot be read as a game, or its \"FEN\" tag is no position",
        "entry 4 (\"1. e4 Ke6 *\") cannot be played: 1... Ke6 is not a legal move",
    };
    for (int n : {1, 2, 3, 4}) {
        // The position is first set away from the start, so the check after the throw proves that
        // setup reset it.
        m_position.set_fen(game_three);
        try {
            m_book.setup(m_position, n);
            ADD_FAILURE() << "entry " << n << " was set up";
        } catch (const SuiteEntryError& error) {
            EXPECT_EQ(error.what(), faults[n - 1]);
        }
        EXPECT_EQ(m_position.fen(), start_fen) << "entry " << n;
    }
    EXPECT_EQ(entry(5), game_one);
}

TEST_F(GuiBookTest, NamesThatLoadNoSuite)
{
    const std::string suite = write("three.pgn", three_games);
    // A name of four characters is ignored, so ".pgn" loads nothing and leaves no name.
    m_book.load(".pgn");
    EXPECT_EQ(m_book.get_filename(), "");
    m_book.load(suite);
    // The ignored ".epd" keeps the suite loaded before it, and that suite's name.
    m_book.load(".epd");
    EXPECT_EQ(m_book.get_filename(), suite) << "a name of four characters is ignored";
    EXPECT_EQ(m_book.count(), 3);

    // An unknown extension, absent files of both kinds and empty files each leave the book holding
    // nothing, replacing the three games loaded just before.
    for (const std::string& name : {write("suite.txt", "x\n"), m_dir + "/absent.pgn", m_dir + "/absent.epd",
                                    write("a.pgn", ""), write("none.epd", "")}) {
        GuiBook book;
        book.load(suite);
        // Absent files are reported on stderr; the capture keeps that report out of the test
        // output.
        testing::internal::CaptureStderr();
        book.load(name);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(book.count(), 0) << name;
        // Both numbers, random choice and setup_first all give the start position when nothing is
        // held.
        for (int n : {1, 2}) {
            m_position.set_fen(game_three);
            book.setup(m_position, n);
            EXPECT_EQ(m_position.fen(), start_fen) << name;
        }
        m_position.set_fen(game_three);
        book.setup_random(m_position);
        EXPECT_EQ(m_position.fen(), start_fen) << name;
        m_position.set_fen(game_three);
        book.setup_first(m_position);
        EXPECT_EQ(m_position.fen(), start_fen) << name;
    }
}

TEST_F(GuiBookTest, UnreadableSuitesAreReported)
{
    for (const std::string name : {"/absent.pgn", "/absent.epd"}) {
        testing::internal::CaptureStderr();
        m_book.load(m_dir + name);
        // The report names the full path between "book " and " error".
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "book " + m_dir + name + " error\n");
    }
}

TEST_F(GuiBookTest, EpdSuiteLines)
{
    // count is the number of entries expected after the load; entries pairs an entry number with
    // its expected FEN, or with the unusable marker where setup must throw.
    struct Case {
        const char* name;
        std::string text;
        int count;
        std::vector<std::pair<int, std::string>> entries;
    };
    const std::string lf = "\n", crlf = "\r\n";
    // An entry that cannot be set up: it throws, leaving the start position.
    const std::string unusable = "unusable";
    // In these cases every line that is not blank counts, even "not a position", while blank
    // lines, a CR before LF and a leading byte-order mark are passed over.
    const Case cases[] = {
        {"three lines", line_one + lf + line_two + lf + line_three + lf, 3,
         {{1, fen_one}, {2, fen_two}, {3, fen_three}, {7, fen_three}, {0, fen_one}}},
        {"no final line feed", line_one + lf + line_two + lf + line_three, 3, {{3, fen_three}, {4, fen_three}}},
        {"CR LF", line_one + crlf + line_two + crlf + line_three + crlf, 3,
         {{1, fen_one}, {2, fen_two}, {3, fen_three}}},
        {"empty lines skipped", lf + line_one + lf + lf + crlf + "  \t" + lf + line_two + crlf + line_three, 3,
         {{1, fen_one}, {2, fen_two}, {3, fen_three}}},
        {"a line that is no position", line_one + lf + "not a position" + lf + line_three + lf, 3,
         {{2, unusable}, {3, fen_three}}},
        {"a bad placement", line_one + lf + "rnbqkbnr/pppppppp/9 w KQkq -" + lf, 2, {{2, unusable}, {1, fen_one}}},
        {"three words", "8/8/8/4k3/8/8/8/4K3 w -" + lf, 1, {{1, unusable}}},
        // A side to move that is neither w nor b, the side not to move in
        // check, the kings side by side: no game reaches these.
        {"no side to move", line_one + lf + "8/8/4k3/8/8/4K3/8/8 W - -" + lf + "8/8/4k3/8/8/4K3/8/8 x - -" + lf, 3,
         {{2, unusable}, {3, unusable}}},
        {"in check", "4k3/8/8/8/8/8/4R3/4K3 w - -" + lf + "8/8/8/4k3/4K3/8/8/8 w - -" + lf + line_three + lf, 3,
         {{1, unusable}, {2, unusable}, {3, fen_three}}},
        {"byte-order mark", "\xEF\xBB\xBF" + line_one + lf + line_two + lf, 2, {{1, fen_one}, {2, fen_two}}},
        {"empty file", "", 0, {{1, start_fen}, {2, start_fen}}},
        {"only empty lines", lf + crlf + lf, 0, {{1, start_fen}}},
    };
    for (const Case& c : cases) {
        GuiBook book;
        book.load(write("suite.epd", c.text));
        EXPECT_EQ(book.count(), c.count) << c.name;
        for (const auto& [n, fen] : c.entries) {
            m_position.set_fen(game_three);
            // An unusable entry must throw and still leave the start position in place of game
            // three.
            if (fen == unusable) {
                EXPECT_THROW(book.setup(m_position, n), SuiteEntryError) << c.name << ", entry " << n;
                EXPECT_EQ(m_position.fen(), start_fen) << c.name << ", entry " << n;
                continue;
            }
            // setup returns true only when the number, raised to at least 1, lies within the
            // count. So {7, fen_three} returns false yet leaves the last entry in the position,
            // and an empty suite returns false with the start position.
            EXPECT_EQ(book.setup(m_position, n), std::max(n, 1) <= c.count) << c.name << ", entry " << n;
            EXPECT_EQ(m_position.fen(), fen) << c.name << ", entry " << n;
        }
        // Skipped where entry 1 throws, since setup_first would throw too.
        if (c.name != std::string("three words") && c.name != std::string("in check")) {
            book.setup(m_position, 1);
            const std::string first = m_position.fen();
            m_position.set_fen(game_three);
            // setup_first must give the same position as setup with number 1.
            book.setup_first(m_position);
            EXPECT_EQ(m_position.fen(), first) << c.name;
        }
    }
}

// A suite cut or removed after its load is read anew for every entry: the
// entries it no longer holds are not found.
TEST_F(GuiBookTest, ASuiteCutOrRemovedAfterItsLoadNoLongerGivesItsEntries)
{
    // first_entry is the suite cut down to its first entry and written over the file after the
    // load; first_fen is that entry's position.
    const struct {
        std::string name;
        std::string text;
        std::string first_entry;
        std::string first_fen;
    } cases[] = {
        {"three.pgn", three_games, "[Event \"one\"]\n\n1. e4 e5 2. Nf3 *\n", game_one},
        {"three.epd", line_one + "\n" + line_two + "\n" + line_three + "\n", line_one + "\n", fen_one},
    };
    for (const auto& test : cases) {
        GuiBook book;
        book.load(write(test.name, test.text));
        ASSERT_EQ(book.count(), 3) << test.name;
        // Setting up entry 3 first makes setup_first move back rather than stay put.
        EXPECT_TRUE(book.setup(m_position, 3)) << test.name;
        write(test.name, test.first_entry);
        EXPECT_TRUE(book.setup_first(m_position)) << test.name;
        EXPECT_EQ(m_position.fen(), test.first_fen) << test.name;
        // The cut file holds one entry, so entry 2 is no longer found although the load counted
        // three.
        EXPECT_FALSE(book.setup(m_position, 2)) << test.name;
        std::filesystem::remove(m_dir + "/" + test.name);
        m_position.set_fen(game_three);
        // With the file removed even entry 1 fails, and the position falls back to the start.
        EXPECT_FALSE(book.setup(m_position, 1)) << test.name;
        EXPECT_EQ(m_position.fen(), start_fen) << test.name;
    }
}

// The file handed over is what is read, not whatever the name holds by the
// time of the reading: a file put in its place afterwards is not read.
TEST_F(GuiBookTest, TheFileHandedOverIsReadRatherThanItsNameAgain)
{
    const struct {
        std::string name;
        std::string text;
        std::string second_fen;
    } cases[] = {
        {"three.pgn", three_games, game_two},
        {"three.epd", line_one + "\n" + line_two + "\n" + line_three + "\n", fen_two},
    };
    for (const auto& test : cases) {
        const std::string path = write(test.name, test.text);
        const std::string other = write("other", "");
        // The suite is opened, and then an empty file is renamed over its name, so only this
        // descriptor still reaches the three entries.
        const int loaded = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        std::filesystem::rename(other, path);
        GuiBook book;
        book.load(loaded, path);
        ASSERT_EQ(book.count(), 3) << test.name;

        write(test.name, test.text);
        // A descriptor for the suite is handed over for the next read, and then the name is
        // emptied again.
        book.read_next_from(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
        std::filesystem::rename(write("other", ""), path);
        // Entry 2 comes from the handed descriptor, not from the emptied name.
        EXPECT_TRUE(book.setup(m_position, 2)) << test.name;
        EXPECT_EQ(m_position.fen(), test.second_fen) << test.name;
        // Without a file handed over, the name is opened: it holds none now.
        EXPECT_FALSE(book.setup(m_position, 2)) << test.name;
    }
}

// A suite named that is no plain file, a named pipe that nobody writes or
// one whose writer holds it open with two positions in it, is not read: the
// load neither waits for the pipe nor counts what it holds.
TEST_F(GuiBookTest, ASuiteNamedThatIsNoPlainFileIsNotRead)
{
    // Runs once with a pipe nobody writes and once with a pipe whose writer holds two EPD lines.
    for (const bool written : {false, true}) {
        const std::string path = m_dir + "/piped" + std::to_string(written) + ".epd";
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        // O_RDWR opens the pipe without waiting for a reader and keeps a writer on it for the
        // whole load.
        const int writer = written ? ::open(path.c_str(), O_RDWR | O_CLOEXEC) : -1;
        const std::string lines = line_one + "\n" + line_two + "\n";
        if (written) {
            ASSERT_EQ(::write(writer, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
        }
        GuiBook book;
        // The load runs on another thread, so a load that blocks on the pipe is reported as a
        // failure instead of hanging the test.
        std::future<void> loading = std::async(std::launch::async, [&book, &path] { book.load(path); });
        if (loading.wait_for(torvane_test::scaled(std::chrono::seconds(5)).duration()) != std::future_status::ready) {
            ADD_FAILURE() << "the load waits for the pipe, " << (written ? "written" : "not written");
        }
        // A load that waits for the pipe ends with its writer.
        ::close(written ? writer : ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
        loading.get();
        EXPECT_EQ(book.count(), 0) << (written ? "written" : "not written");
    }
}

TEST_F(GuiBookTest, RandomChoiceDrawsEveryEntry)
{
    m_book.load(write("three.pgn", three_games));
    std::set<std::string> seen;
    // Each of 200 draws must be one of the three games, and setup_again must repeat it.
    for (int draw = 0; draw < 200; ++draw) {
        m_book.setup_random(m_position);
        const std::string fen = m_position.fen();
        ASSERT_TRUE(fen == game_one || fen == game_two || fen == game_three) << fen;
        seen.insert(fen);
        m_book.setup_again(m_position);
        EXPECT_EQ(m_position.fen(), fen) << "the drawn opening is repeated";
    }
    // Every one of the three entries must have been drawn at least once.
    EXPECT_EQ(seen.size(), 3u);
}
