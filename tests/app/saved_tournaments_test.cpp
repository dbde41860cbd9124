/*
 * Tests three functions for saved tournaments. saved_tournament_names lists the stems of the .trn
 * files in a folder and can report in words why the folder cannot be read. results_at_stake tells
 * how many played results a tournament's file holds, or why the file cannot be read.
 * leading_integer reads a number from the start of a text. The tests work in a TempWorkingDir,
 * whose path is the working directory, so "tournaments/" and directory.path() + "/tournaments/"
 * name the same folder.
 */
#include "app/saved_tournaments.h"
#include "tests/engines/temp_working_dir.h"
#include "tests/support/ordinary_user.h"
#include "tournament/tournament.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <sys/stat.h>

namespace {

TEST(SavedTournaments, ListsExactlyTheTrnFilesInDirectoryOrder)
{
    torvane_test::TempWorkingDir directory;
    std::filesystem::create_directory("tournaments");
    // Only the exact lower-case ".trn" extension counts: "a.trn~", "a.TRN" and "a.txt" are left
    // out, and so is ".trn", which std::filesystem treats as a name without extension. "x.y.trn"
    // is listed as "x.y".
    for (const char* file : {"b.trn", "a.trn", "a.trn~", "a.TRN", "a.txt", ".trn", "x.y.trn", "round robin.trn"})
        torvane_test::TempWorkingDir::write_file("tournaments/" + std::string(file), "");
    // A named pipe would hold its reader: it is not listed.
    ASSERT_EQ(::mkfifo("tournaments/piped.trn", 0600), 0);
    std::vector<std::string> expected;
    // The expectation follows directory_iterator's own order, so the first check also tests the
    // order; the sort that follows only checks which names are listed.
    for (const auto& entry : std::filesystem::directory_iterator("tournaments"))
        if (entry.path().extension() == ".trn" && !entry.is_fifo())
            expected.push_back(entry.path().stem().string());
    EXPECT_EQ(saved_tournament_names("tournaments/"), expected);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, (std::vector<std::string>{"a", "b", "round robin", "x.y"}));
    EXPECT_TRUE(saved_tournament_names("missing/").empty());
}

// A folder that cannot be read lists nothing, and says why in words that
// name it; a child of root is an ordinary user, whom its mode binds.
TEST(SavedTournaments, AFolderThatCannotBeReadIsToldInWords)
{
    torvane_test::TempWorkingDir directory;
    std::filesystem::create_directory("tournaments");
    torvane_test::TempWorkingDir::write_file("tournaments/a.trn", "");
    // No permissions at all. The call runs as an ordinary user, because root would read the folder
    // anyway.
    std::filesystem::permissions("tournaments", std::filesystem::perms::none);
    const std::string folder = directory.path() + "/tournaments/";
    const std::string told = torvane_test::as_ordinary_user([&] {
        std::string fault;
        const std::vector<std::string> names = saved_tournament_names(folder, &fault);
        return std::to_string(names.size()) + " " + fault;
    });
    // Restored right after the call and before any check, so the folder can be entered again.
    std::filesystem::permissions("tournaments", std::filesystem::perms::owner_all);
    EXPECT_EQ(told, "0 the folder " + folder + " cannot be read: permission denied");
    std::string fault;
    EXPECT_TRUE(saved_tournament_names(directory.path() + "/missing/", &fault).empty());
    EXPECT_EQ(fault, "the folder " + directory.path() + "/missing/ cannot be read: no such file or directory");
}

TEST(SavedTournaments, ResultsAtStakeCountsPlayedGames)
{
    torvane_test::TempWorkingDir directory;
    Tournament tournament;
    tournament.set_event("cup");
    tournament.set_iterations(1);
    tournament.set_type(TournamentType::roundrobin);
    for (const char* name : {"a", "b", "c"})
        tournament.add_participant(TournamentParticipant(name));
    // Round robin, three players, one iteration: new_games makes the games, and none of them is
    // played yet.
    tournament.new_games();
    tournament.save();
    EXPECT_EQ(results_at_stake("cup"), "");
    EXPECT_EQ(results_at_stake("none"), "");
    // Each set_result followed by save makes one more played game. One gives "1 game", two give "2
    // games".
    tournament.set_result("1-0");
    tournament.save();
    EXPECT_EQ(results_at_stake("cup"), "\"cup.trn\" holds the results of 1 game.");
    tournament.set_result("1/2-1/2");
    tournament.save();
    EXPECT_EQ(results_at_stake("cup"), "\"cup.trn\" holds the results of 2 games.");
    // Files that cannot be read: why, in words.
    torvane_test::TempWorkingDir::write_file("tournaments/bad.trn", "iterations many\n");
    EXPECT_EQ(results_at_stake("bad"),
              "\"bad.trn\" exists but cannot be read: line 1 cannot be read: iterations many.");
    torvane_test::TempWorkingDir::write_file("tournaments/cut.trn", "version 1.15\nevent cut\nlevel fix");
    EXPECT_EQ(results_at_stake("cut"), "\"cut.trn\" exists but cannot be read: its last line, \"level fix\", has no "
                                       "line end: the file is cut short.");
    ASSERT_EQ(::mkfifo("tournaments/piped.trn", 0600), 0);
    EXPECT_EQ(results_at_stake("piped"), "\"piped.trn\" exists but cannot be read: it is a named pipe (FIFO), not a "
                                         "file: a tournament is read from a plain file only.");
}

TEST(SavedTournaments, LeadingIntegerReadsLikeAStream)
{
    const struct {
        const char* text;
        std::optional<std::int32_t> value;
    } cases[] = {
        {"12abc", 12}, {" 7", 7},   {"\t-3x", -3}, {"+4", 4}, {"0", 0}, {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1}, {"2147483648", std::nullopt}, {"99999999999999999999", std::nullopt},
        {"", std::nullopt}, {"abc", std::nullopt}, {"-", std::nullopt}, {" + 5", std::nullopt},
    };
    // Leading blanks are skipped and a sign is read, then digits up to the first non-digit. A
    // value outside int32, an empty text, no digits, or a blank between sign and digits gives
    // nullopt. The lowest value is written as -2147483647 - 1 because 2147483648 does not fit an
    // int.
    for (const auto& c : cases)
        EXPECT_EQ(leading_integer(c.text), c.value) << c.text;
}

}
