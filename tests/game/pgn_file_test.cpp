/*
 * Tests for PgnFile: how it cuts games out of a file, lists their tags, fetches a listed game and
 * appends saved games. A game that is read comes back with LF line ends, and an empty line is
 * added after a game that reaches its result. A damaged game raises pgn_error, which carries the
 * text up to the damage with a marker and the reason. next_game passes over damaged games and
 * records them for take_skipped_games. The header rows from read_first_pgn_headers and
 * read_next_pgn_headers include damaged games, and listed_game(n) counts by those rows from 1.
 * Append tests check the separating empty line, the file mode, reported failures and a file left
 * as it was after a failed write.
 */
#include "game/game_header.h"
#include "game/pgn_error.h"
#include "game/pgn_file.h"
#include "game/pgn_limits.h"
#include "tests/game/pgn_test_files.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/stat.h>
#include <sys/resource.h>

namespace {

using pgn_test::read_file;
using pgn_test::write_temp_file;

// A fresh PgnFile and temp file for each call, so no case sees the position or state left by
// another.
std::string first_game_of(const std::string& bytes)
{
    PgnFile file;
    file.open(write_temp_file("game.pgn", bytes));
    return file.first_game();
}

// name only labels the case in test output; file is the raw bytes written to disk and game is the
// exact text first_game must return.
struct ReadCase {
    std::string name;
    std::string file;
    std::string game;
};

// gtest prints only the name, since file and game can be half a megabyte long.
void PrintTo(const ReadCase& c, std::ostream* out)
{
    *out << c.name;
}

class ReadGameCases : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadGameCases, CutTheFirstGame)
{
    EXPECT_EQ(first_game_of(GetParam().file), GetParam().game);
}

// Text before the first tag is dropped. A line starting with "%" is dropped outside a comment but
// kept inside braces, and "% e5" mid-line stays. CRLF becomes LF. Tokens such as "1-1" or "0-0-0"
// are not results. The "*" inside a tag or comment does not end the game. Tag4096 holds "[" and
// 4095 bytes before "]", the most the reader takes.
INSTANTIATE_TEST_SUITE_P(
    Games, ReadGameCases,
    testing::Values(
        ReadCase{"TextBeforeFirstTag", "junk\n[Event \"a\"]\n\n1. e4 *\n", "[Event \"a\"]\n\n1. e4 *\n\n"},
        ReadCase{"EscapeLines", "[Event \"a\"]\n%skip [this]\n1. e4 {a\n%kept\nb} % e5\n%skip\n*",
                 "[Event \"a\"]\n1. e4 {a\n%kept\nb} % e5\n*\n\n"},
        // Comments wrapped at blanks may put a "%" first on a line.
        ReadCase{"PercentLineEndsComment", "[E \"a\"] {x\n% y} {z\n%\n} e4 {55\n% of games} e5 *\n[E \"b\"] *",
                 "[E \"a\"] {x\n% y} {z\n%\n} e4 {55\n% of games} e5 *\n\n"},
        ReadCase{"BackslashPairEndsTagValue", "[E \"C:\\\\g\\\\\"]\n[A \"\\\\\"]\n\n1. c4 *\n[E \"b\"] *",
                 "[E \"C:\\\\g\\\\\"]\n[A \"\\\\\"]\n\n1. c4 *\n\n"},
        ReadCase{"CrLf", "[Event \"a\"]\r\n[Site \"b\"]\r\n\r\n1. e4 e5 1-0\r\n",
                 "[Event \"a\"]\n[Site \"b\"]\n\n1. e4 e5 1-0\n\n"},
        ReadCase{"NoTermination", "[Event \"a\"]\n\n1. e4 e5\n", "[Event \"a\"]\n\n1. e4 e5\n"},
        ReadCase{"BlackWins", "[E \"a\"] 1. f3 e5 0-1 [E \"b\"] *", "[E \"a\"] 1. f3 e5 0-1\n\n"},
        ReadCase{"Draw", "[E \"a\"] 1. e4 1/2-1/2 [E \"b\"] *", "[E \"a\"] 1. e4 1/2-1/2\n\n"},
        ReadCase{"NoResults", "[E \"a\"] 1-1 1/2-0 0-0 0-0-0 *", "[E \"a\"] 1-1 1/2-0 0-0 0-0-0 *\n\n"},
        ReadCase{"StarInsideCommentAndTag", "[E \"*\"] {*} 1. e4 {1-0} *", "[E \"*\"] {*} 1. e4 {1-0} *\n\n"},
        ReadCase{"ResultRightAfterTags", "[E \"a\"]\n\n*\n[E \"b\"] *", "[E \"a\"]\n\n*\n\n"},
        ReadCase{"Utf8InCommentAndTag", "[White \"Jos\xC3\xA9\"] {\xC3\xA9t\xC3\xA9} e4 *",
                 "[White \"Jos\xC3\xA9\"] {\xC3\xA9t\xC3\xA9} e4 *\n\n"},
        ReadCase{"HighBytesBetweenTagsDropped", "[E \"a\"]\xC3\xA9\n[S \"b\"] *", "[E \"a\"]\n[S \"b\"] *\n\n"},
        // Annotated games carry long comments: any length within the game bound.
        ReadCase{"LongComment", "[E \"a\"] {" + std::string(500000, 'c') + "} *",
                 "[E \"a\"] {" + std::string(500000, 'c') + "} *\n\n"},
        ReadCase{"Tag4096", "[" + std::string(4095, 't') + "] *", "[" + std::string(4095, 't') + "] *\n\n"},
        ReadCase{"NoGame", "no tags here", ""}));

// marked is the text the pgn_error carries, up to the damage with its marker, and reason is its
// message.
struct DamageCase {
    std::string name;
    std::string file;
    std::string marked;
    std::string reason;
};

void PrintTo(const DamageCase& c, std::ostream* out)
{
    *out << c.name;
}

class DamagedGames : public testing::TestWithParam<DamageCase> {};

// read_game must throw for every case here, and returning normally fails the test.
TEST_P(DamagedGames, ThrowTheTextWithItsMarker)
{
    PgnFile file;
    file.open(write_temp_file("damaged.pgn", GetParam().file));
    try {
        file.read_game();
        FAIL() << "no error";
    } catch (const pgn_error& error) {
        EXPECT_EQ(error.text(), GetParam().marked);
        EXPECT_EQ(error.reason(), GetParam().reason);
    }
}

// What the reader holds of a game that reaches the bound: all but the last
// sixteen bytes below it, kept for the termination marker.
std::string cut_at_bound(const std::string& game)
{
    // The reader keeps max_game_bytes - 16 bytes of an oversized game and adds its marker after
    // them.
    return game.substr(0, max_game_bytes - 16);
}

// Each "Nf3 Nf6 Ng1 Ng8\n" is 16 bytes and has no result, so the game grows past max_game_bytes
// without ever ending.
const std::string moves_without_end = [] {
    std::string text = "[E \"a\"]\n";
    while (text.size() < max_game_bytes)
        text += "Nf3 Nf6 Ng1 Ng8\n";
    return text;
}();
// The comment alone fills max_game_bytes, so its closing brace lies past the bound.
const std::string endless_comment = "[E \"a\"] {" + std::string(max_game_bytes, 'c') + "} *";
// Both oversized cases share this reason.
const std::string too_large = "the game's text is over 4194304 bytes";

INSTANTIATE_TEST_SUITE_P(
    Games, DamagedGames,
    testing::Values(DamageCase{"Tag4097", "[" + std::string(4096, 't') + "] *",
                               "[" + std::string(4096, 't') + "ERROR] \n\n * \n\n",
                               "a tag pair is over 4096 bytes"},
                    DamageCase{"ByteBetweenMoves", "[E \"a\"] 1. e4 \xC3\xA9 e5 *", "[E \"a\"] 1. e4 ?????\n\n",
                               "a byte above 127 stands between the moves"},
                    DamageCase{"MovesWithoutEnd", moves_without_end, cut_at_bound(moves_without_end) + " ERROR *\n\n",
                               too_large},
                    DamageCase{"EndlessComment", endless_comment, cut_at_bound(endless_comment) + "ERROR} *\n\n",
                               too_large}));

// Only the second game is damaged, by the two high bytes between its moves.
const std::string three_games = "[Event \"1\"]\n\n1. e4 *\n\n"
                                "[Event \"2\"]\n\n1. d4 \xC3\xA9 *\n\n"
                                "[Event \"3\"]\n\n1. c4 *\n\n";

TEST(PgnFile, NextGameSkipsDamagedGamesAndSaysWhichAndWhy)
{
    PgnFile file;
    // A fourth game with an 1100-byte comment checks that a long game after a skipped one is read
    // whole.
    file.open(write_temp_file("three.pgn", three_games + "[Event \"4\"]\n\n1. b3 {" + std::string(1100, 'x') + "} *\n"));
    EXPECT_TRUE(file.is_open());
    EXPECT_EQ(file.next_game(), "[Event \"1\"]\n\n1. e4 *\n\n");
    // game_number counts every game in the file, so after skipping game 2 it reports 3, not 2.
    EXPECT_EQ(file.game_number(), 1);
    EXPECT_TRUE(file.take_skipped_games().empty());
    EXPECT_EQ(file.next_game(), "[Event \"3\"]\n\n1. c4 *\n\n");
    EXPECT_EQ(file.game_number(), 3);
    const auto skipped = file.take_skipped_games();
    ASSERT_EQ(skipped.size(), 1u);
    EXPECT_EQ(skipped[0].number, 2);
    EXPECT_EQ(skipped[0].reason, "a byte above 127 stands between the moves");
    // take_skipped_games hands over the list and empties it, so a second call gives nothing.
    EXPECT_TRUE(file.take_skipped_games().empty());
    EXPECT_EQ(file.next_game(), "[Event \"4\"]\n\n1. b3 {" + std::string(1100, 'x') + "} *\n\n");
    // Past the last game, next_game keeps returning an empty string.
    EXPECT_EQ(file.next_game(), "");
    EXPECT_EQ(file.next_game(), "");
    // first_game starts again from the top and resets game_number to 1.
    EXPECT_EQ(file.first_game(), "[Event \"1\"]\n\n1. e4 *\n\n");
    EXPECT_EQ(file.game_number(), 1);
}

TEST(PgnFile, GameWithoutTerminationEndsAtTheNextTagLine)
{
    PgnFile file;
    // The first game has no result. Its "[Event]" sits inside a comment, so only the tag that
    // starts a later line ends it.
    file.open(write_temp_file("open.pgn", "[Event \"1\"]\r\n\r\n1. e4 e5 {see [Event]}\r\n\r\n"
                                          "[Event \"2\"]\n\n1. d4 *\n"));
    EXPECT_EQ(file.next_game(), "[Event \"1\"]\n\n1. e4 e5 {see [Event]}\n\n");
    EXPECT_EQ(file.next_game(), "[Event \"2\"]\n\n1. d4 *\n\n");
    EXPECT_EQ(file.next_game(), "");
}

TEST(PgnFile, GameCountsReadableGames)
{
    PgnFile file;
    file.open(write_temp_file("three.pgn", three_games));
    // Index 2 gives the third game of the file, the one after the damaged game, and index 3, past
    // the last, gives an empty string.
    EXPECT_EQ(file.game(0), "[Event \"1\"]\n\n1. e4 *\n\n");
    EXPECT_EQ(file.game(2), "[Event \"3\"]\n\n1. c4 *\n\n");
    EXPECT_EQ(file.game(3), "");
}

// The text of listed game n, or for a damaged game the text up to the damage
// and, after "|", why it is damaged.
std::string listed_text(PgnFile& file, int n)
{
    // listed_game throws for a damaged game, and joining text and reason with "|" lets one
    // EXPECT_EQ check both.
    try {
        return file.listed_game(n);
    } catch (const pgn_error& damaged) {
        return damaged.text() + "|" + damaged.reason();
    }
}

TEST(PgnFile, ListedGameCountsLikeTheGameList)
{
    // The file opens with a byte order mark before the first tag. Its second game is damaged but
    // still has a header row.
    const std::string bytes = "\xEF\xBB\xBF[Event \"1\"]\n[White \"a\"]\n\n1. e4 *\n\n"
                              "[Event \"2\"]\n\n1. d4 \xC3\xA9 d5 *\n\n"
                              "[Event \"3\"]\n\n1. c4 *\n\n"
                              "[Event \"4\"]\n\n1. b3 *\n";
    PgnFile file;
    file.open(write_temp_file("listed.pgn", bytes));
    std::vector<std::string> events;
    // front() of each row is its first tag pair, here Event, whose value is compared.
    for (auto header = read_first_pgn_headers(file); header; header = read_next_pgn_headers(file))
        events.push_back(header->front().second);
    ASSERT_EQ(events, (std::vector<std::string>{"1", "2", "3", "4"}));
    const std::string damaged = "[Event \"2\"]\n\n1. d4 ?????\n\n|a byte above 127 stands between the moves";
    EXPECT_EQ(listed_text(file, 1), "[Event \"1\"]\n[White \"a\"]\n\n1. e4 *\n\n");
    EXPECT_EQ(listed_text(file, 2), damaged);
    EXPECT_EQ(listed_text(file, 3), "[Event \"3\"]\n\n1. c4 *\n\n");
    EXPECT_EQ(listed_text(file, 4), "[Event \"4\"]\n\n1. b3 *\n\n");
    // A number past the last row gives an empty string rather than an error.
    EXPECT_EQ(listed_text(file, 5), "");
    // Asking again for an earlier number, after going past the end, gives the same damaged text,
    // so listed_game can move backwards.
    EXPECT_EQ(listed_text(file, 2), damaged);
    // next_game goes on after the last game listed_game reached, which is the damaged game 2.
    EXPECT_EQ(file.next_game(), "[Event \"3\"]\n\n1. c4 *\n\n");
    // The reader itself still skips the damaged game.
    EXPECT_EQ(file.game(3), "[Event \"4\"]\n\n1. b3 *\n\n");
}

// A game reads the same wherever the file's blocks of 64 KiB, read one at a
// time, cut it: each of its bytes in turn is put first in the second block.
TEST(PgnFile, GamesReadTheSameWhereverTheReadBlocksCutThem)
{
    // Each game puts awkward bytes where a cut may land. They include a result token, CRLF with an
    // escape line and a "%" inside a comment, an escaped quote and "]" in a tag value, a bare
    // "[E]" tag line after the moves, and a damaging high byte.
    const std::string games[] = {"[E \"a\"]\n\n1. e4 e5 1-0\n\n", "[E \"b\"]\n\n1. Re1{c} 11-0 1/2-1/2\n\n",
                                 "[E \"c\"]\r\n\r\n1. d4\r\n%esc\r\n{a\n%x\n} d5 *\r\n", "[W \"x]\\\"\"] {y} e4\n[E]", "[W \"a\\\\\"]\n[B \"]\"] e4 *\n",
                                 "[E \"e\"]\n\n1. e4 \xC3\xA9 *"};
    // 65536 bytes.
    const std::size_t block = 1 << 16;
    for (const std::string& game : games) {
        PgnFile alone;
        alone.open(write_temp_file("alone.pgn", game));
        // The expected text, or damage text and reason, comes from the game read on its own.
        const std::string expected = listed_text(alone, 1);
        for (std::size_t shift = 0; shift < game.size(); ++shift) {
            const std::string opening = "[P \"\"] {";
            const std::string closing = "} *\n\n";
            // The opening is 8 bytes and the closing 5, so padding is block - shift bytes long.
            // With shift 5, the game starts at 65531 and its sixth byte is the first one of the
            // second block.
            const std::size_t filler = block - shift - opening.size() - closing.size();
            const std::string padding = opening + std::string(filler, 'p') + closing;
            PgnFile file;
            file.open(write_temp_file("cut.pgn", padding + game));
            // The padding is game 1, so the game under test is listed as 2.
            EXPECT_EQ(listed_text(file, 2), expected) << pgn_test::printable(game) << " " << shift;
            std::size_t rows = 0;
            for (auto header = read_first_pgn_headers(file); header; header = read_next_pgn_headers(file))
                ++rows;
            // A tag that starts a line after the moves begins one game more.
            EXPECT_EQ(rows, game.find("\n[E]") == std::string::npos ? 2u : 3u) << pgn_test::printable(game) << shift;
        }
    }
}

TEST(PgnFile, EachGameIsMeasuredAfresh)
{
    PgnFile file;
    // "[Event \"1\"]\n{" is 13 bytes. The unclosed comment runs to the end of file, so the game
    // comes back as 1013 bytes with no empty line added.
    file.open(write_temp_file("cut.pgn", "[Event \"1\"]\n{" + std::string(1000, 'x')));
    EXPECT_EQ(file.next_game().size(), 13u + 1000u);
    // Opening another file must not carry the open comment over, or the second game would not end
    // at its result.
    file.open(write_temp_file("next.pgn", "[Event \"2\"] {" + std::string(100, 'y') + "} *"));
    EXPECT_EQ(file.next_game(), "[Event \"2\"] {" + std::string(100, 'y') + "} *\n\n");
}

TEST(PgnFile, MissingFileGivesNoGames)
{
    PgnFile file;
    file.open("/nonexistent/torvane.pgn");
    EXPECT_FALSE(file.is_open());
    // Without a file, every reader returns an empty string, and listed_game neither throws nor
    // fails.
    EXPECT_EQ(file.next_game(), "");
    EXPECT_EQ(file.first_game(), "");
    EXPECT_EQ(file.game(2), "");
    EXPECT_EQ(file.listed_game(1), "");
}

TEST(PgnFile, FailedOpenKeepsTheRememberedFile)
{
    PgnFile file;
    file.open(write_temp_file("one.pgn", "[Event \"1\"] *"));
    EXPECT_TRUE(file.is_open());
    // The failed open closes the reader but keeps the earlier path. next_game then gives nothing,
    // while first_game opens the remembered file again.
    file.open("/nonexistent/torvane.pgn");
    EXPECT_FALSE(file.is_open());
    EXPECT_EQ(file.next_game(), "");
    EXPECT_EQ(file.first_game(), "[Event \"1\"] *\n\n");
}

TEST(PgnFile, AppendAddsToWhatWasThere)
{
    const std::string path = write_temp_file("saved.pgn", "[Event \"old\"]\n\n*\n\n");
    PgnFile file;
    ASSERT_TRUE(file.open_append(path));
    ASSERT_TRUE(file.write("[Event \"new\"]\n\n1. e4 *\n\n"));
    ASSERT_TRUE(file.close_append());
    EXPECT_EQ(read_file(path), "[Event \"old\"]\n\n*\n\n[Event \"new\"]\n\n1. e4 *\n\n");
}

// A game appended follows an empty line, as the export format parts games,
// whatever the file ended with: a game added by hand or by another program
// may end without its empty line or its line end, in either form of line end.
TEST(PgnFile, AppendedGamesFollowAnEmptyLine)
{
    // The old game ends with its result and no line end. Each entry of endings adds its own tail.
    const std::string old = "[Event \"old\"]\n\n1. e4 1-0";
    // end is what the file ends with, and before_new is what the append puts before the new game
    // so an empty line precedes it. A lone "\r" counts as no line end and gets "\n\n". A line
    // holding a blank is not empty, so "\n \n" still gets "\n".
    const struct {
        std::string end;
        std::string before_new;
    } endings[] = {{"", "\n\n"},          {"\n", "\n"},       {"\r", "\n\n"},   {"\r\n", "\n"},
                   {"\n\n", ""},          {"\r\n\r\n", ""}, {"\n\r\n", ""},  {"\n \n", "\n"}};
    for (const auto& ending : endings) {
        const std::string path = write_temp_file("open_line.pgn", old + ending.end);
        PgnFile file;
        ASSERT_TRUE(file.open_append(path));
        ASSERT_TRUE(file.write("[Event \"new\"]\n\n"));
        // The separator appears once, before the first write, not before each write.
        ASSERT_TRUE(file.write("1. d4 *\n\n"));
        ASSERT_TRUE(file.close_append());
        EXPECT_EQ(read_file(path), old + ending.end + ending.before_new + "[Event \"new\"]\n\n1. d4 *\n\n")
            << pgn_test::printable(ending.end);
        // Reading the appended file back must give both games, proving the separator parts them.
        file.open(path);
        EXPECT_EQ(file.next_game(), "[Event \"old\"]\n\n1. e4 1-0\n\n");
        EXPECT_EQ(file.next_game(), "[Event \"new\"]\n\n1. d4 *\n\n");
    }
}

TEST(PgnFile, AppendCreatesAMissingFile)
{
    // A path beside the temp file that does not exist yet.
    const std::string path = write_temp_file("first.pgn", "") + ".new";
    PgnFile file;
    // With umask 002, a file created with mode 0666 gets 0664. The old umask is restored at once
    // so later tests see the usual one.
    const mode_t previous_umask = umask(002);
    ASSERT_TRUE(file.open_append(path));
    umask(previous_umask);
    ASSERT_TRUE(file.write("*\n\n"));
    ASSERT_TRUE(file.close_append());
    EXPECT_EQ(read_file(path), "*\n\n");
    // What the user's umask leaves of 0666, as for a file of any other program.
    EXPECT_EQ(std::filesystem::status(path).permissions(), static_cast<std::filesystem::perms>(0664));
}

TEST(PgnFile, AppendFailuresAreReported)
{
    PgnFile full;
    // /dev/full opens, but each write to it fails for want of space, and each later call reports
    // false too.
    ASSERT_TRUE(full.open_append("/dev/full"));
    EXPECT_FALSE(full.write("[Event \"x\"]\n"));
    EXPECT_FALSE(full.write("*\n"));
    EXPECT_FALSE(full.close_append());

    PgnFile directory;
    // A directory cannot be opened for append, and write and close_append then fail as well.
    EXPECT_FALSE(directory.open_append("/tmp"));
    EXPECT_FALSE(directory.write("*\n"));
    EXPECT_FALSE(directory.close_append());
}

// A file that was there keeps what it had; one that the append made is gone.
TEST(PgnFile, FailedAppendLeavesTheFileAsItWas)
{
    const std::string old = "[Event \"old\"]\n\n1. e4 *\n\n";
    const std::string kept = write_temp_file("limited.pgn", old);
    // This path does not exist until open_append makes it.
    const std::string made = write_temp_file("made.pgn", "") + ".new";
    for (const std::string& path : {kept, made}) {
        PgnFile file;
        ASSERT_TRUE(file.open_append(path));
        // A file size limit makes the write stop part-way, as a full disk would.
        rlimit saved{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
        // Ignoring SIGXFSZ turns writing past the limit into a failed write instead of ending the
        // process.
        auto previous_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved;
        // Ten bytes over the old contents, so the 1000-byte write can only partly land in either
        // file.
        limited.rlim_cur = old.size() + 10;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
        const bool written = file.write(std::string(1000, 'x'));
        // The limit and handler are restored before any check, so a failed expectation cannot
        // leave them in place.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous_handler);
        EXPECT_FALSE(written);
        EXPECT_FALSE(file.close_append());
        // The file that existed stays, and the one the append created is removed.
        EXPECT_EQ(std::filesystem::exists(path), path == kept) << path;
    }
    EXPECT_EQ(read_file(kept), old);
}

// Each header row becomes one line of "key=value;" pairs in the order the row holds them.
std::string list_of(const std::string& bytes)
{
    PgnFile file;
    file.open(write_temp_file("list.pgn", bytes));
    std::string out;
    for (auto header = read_first_pgn_headers(file); header; header = read_next_pgn_headers(file)) {
        for (const auto& [key, value] : *header)
            out += key + "=" + value + ";";
        out += "\n";
    }
    return out;
}

struct HeaderCase {
    std::string name;
    std::string file;
    std::string list;
};

void PrintTo(const HeaderCase& c, std::ostream* out)
{
    *out << c.name;
}

class HeaderCases : public testing::TestWithParam<HeaderCase> {};

TEST_P(HeaderCases, ListTheRosterTags)
{
    EXPECT_EQ(list_of(GetParam().file), GetParam().list);
}

// Seven tags, all of which the header list keeps.
const std::string roster_game = "[Event \"E\"]\n[Site \"S\"]\n[Date \"2020.01.02\"]\n[Round \"3\"]\n"
                                "[White \"W\"]\n[Black \"B\"]\n[Result \"1-0\"]\n\n1. e4 1-0\n\n";
const std::string roster_list = "Event=E;Site=S;Date=2020.01.02;Round=3;White=W;Black=B;Result=1-0;\n";

// Only the seven tags of roster_game are kept, and keys must match in case. Escaped quotes read
// back as single quotes, and escaped backslashes stay doubled. A second tag on the same line folds
// into the first value. "[]" gives nothing. A game with none of the seven still gets an empty row,
// and "{[intro]}" starts no tag.
INSTANTIATE_TEST_SUITE_P(
    Headers, HeaderCases,
    testing::Values(
        HeaderCase{"TwoGames", roster_game + roster_game, roster_list + roster_list},
        HeaderCase{"ByteOrderMark", "\xEF\xBB\xBF" + roster_game, roster_list},
        HeaderCase{"ByteOrderMarkAlone", "\xEF\xBB\xBF\n\n" + roster_game, roster_list},
        HeaderCase{"CrLf", "[Event \"E\"]\r\n[White \"W\"]\r\r\n\r\n1. e4 *\r\n", "Event=E;White=W;\n"},
        HeaderCase{"OtherTagsDropped",
                   "[Event \"E\"]\n[Site \"S\"]\n[Date \"D\"]\n[Round \"R\"]\n[White \"W\"]\n[Black \"B\"]\n"
                   "[ECO \"C20\"]\n[WhiteElo \"2000\"]\n[Result \"*\"]\n[TimeControl \"40/600\"]\n\n*\n",
                   "Event=E;Site=S;Date=D;Round=R;White=W;Black=B;Result=*;\n"},
        HeaderCase{"ThreeTags", "[Event \"E\"]\n[White \"W\"]\n[Black \"B\"]\n\n*\n", "Event=E;White=W;Black=B;\n"},
        HeaderCase{"NoBracket", "1. e4 e5 *\n", ""},
        HeaderCase{"TabKept", "[White \"Anna\t\"]\n", "White=Anna\t;\n"},
        HeaderCase{"KeyOnly", "[Event]\n[]\n[Site \"S\"]\n", "Event=;Site=S;\n"},
        HeaderCase{"TwoTagsOnALine", "[White \"A\"] [Black \"B\"]\n", "White=A Black B;\n"},
        HeaderCase{"EscapedQuotes", "[White \"The \\\"Best\\\"\"]\n", "White=The 'Best';\n"},
        HeaderCase{"EscapedBackslashes", "[White \"C:\\\\W\\\\\"]\n[Black \"B\"]\n", "White=C:\\\\W\\\\;Black=B;\n"},
        HeaderCase{"CaseCounts", "[event \"e\"]\n[Event \"E\"]\n", "Event=E;\n"},
        HeaderCase{"GameWithoutEvent", roster_game + "[Site \"x\"]\n\n*\n\n" + roster_game,
                   roster_list + "Site=x;\n" + roster_list},
        HeaderCase{"WhiteFirst", "[Event \"1\"]\n\n*\n\n[White \"W\"]\n[Black \"B\"]\n[Event \"E\"]\n\n*\n",
                   "Event=1;\nWhite=W;Black=B;Event=E;\n"},
        HeaderCase{"NoEventTags", "{[intro]}\n[ECO \"A00\"]\n\n1. b4 *\n\n[ECO \"A01\"]\n[White \"W\"]\n\n1. b3 *\n",
                   "\nWhite=W;\n"},
        HeaderCase{"DamagedGameKeepsItsRow", "[Event \"1\"]\n\n1. e4 \xC3\xA9 e5 *\n\n[White \"2\"]\n\n*\n",
                   "Event=1;\nWhite=2;\n"},
        HeaderCase{"LastLineWithoutLineFeed", roster_game + "[Event \"cut\"]", roster_list + "Event=cut;\n"}));

TEST(GameHeader, NothingMoreAfterTheLastGame)
{
    PgnFile file;
    file.open(write_temp_file("list.pgn", roster_game));
    // The seven tags of roster_game.
    EXPECT_EQ(read_first_pgn_headers(file)->size(), 7u);
    EXPECT_FALSE(read_next_pgn_headers(file));
    EXPECT_FALSE(read_next_pgn_headers(file));
    // The end-of-file flag stays until cleared: the list is not read again.
    EXPECT_FALSE(read_first_pgn_headers(file));
    // Clearing the stream's flags lets read_first_pgn_headers start the list again.
    file.input().clear();
    EXPECT_EQ(read_first_pgn_headers(file)->size(), 7u);
}

}
