/*
 * Tests HomeDir in two parts: directory_for, which maps a working directory to the folder where
 * files are kept, and the constructor, which makes tournaments/ in that folder. Only a path below
 * /home/<user> maps to that user's .torvanechess/ folder; any other path maps to itself with a
 * trailing slash. The constructor tests run in a TempWorkingDir, which lies outside /home, so the
 * folder is the working directory itself. The failing case runs the constructor in a child process
 * as an ordinary user, so that the folder's mode can refuse it.
 */
#include "files/home_dir.h"

#include "tests/engines/temp_working_dir.h"
#include "tests/support/ordinary_user.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <stdexcept>
#include <string>

namespace {

// One working directory and the folder that directory_for must derive from it.
struct DirectoryCase {
    const char* working_directory;
    const char* expected;
};

// The directory is quoted so that leading, trailing or doubled blanks stay visible in a failing
// case's name.
void PrintTo(const DirectoryCase& c, std::ostream* out) { *out << '"' << c.working_directory << '"'; }

class HomeDirFor : public testing::TestWithParam<DirectoryCase> {};

TEST_P(HomeDirFor, DerivesTheDirectoryFromTheWorkingDirectory)
{
    EXPECT_EQ(HomeDir::directory_for(GetParam().working_directory), GetParam().expected);
}

// "/home/user1/games/chess" keeps only the first part below /home, giving
// "/home/user1/.torvanechess/", with or without a trailing slash. "/home" itself and look-alikes
// such as "/data/home/user1", "/homes/user1" and "/Home/user1" are not below /home, so each only
// gains a "/". Blanks inside a user name are kept exactly as written.
INSTANTIATE_TEST_SUITE_P(
    WorkingDirectories, HomeDirFor,
    testing::Values(DirectoryCase{"/home/user1/games/chess", "/home/user1/.torvanechess/"},
                    DirectoryCase{"/home/user1", "/home/user1/.torvanechess/"},
                    DirectoryCase{"/home/user1/", "/home/user1/.torvanechess/"},
                    DirectoryCase{"/home", "/home/"}, DirectoryCase{"/home/", "/home/"},
                    DirectoryCase{"/home/user one/chess", "/home/user one/.torvanechess/"},
                    DirectoryCase{"/home/ two  blanks /x", "/home/ two  blanks /.torvanechess/"},
                    DirectoryCase{"/root", "/root/"}, DirectoryCase{"/tmp/x", "/tmp/x/"}, DirectoryCase{"/", "/"},
                    DirectoryCase{"/data/home/user1", "/data/home/user1/"},
                    DirectoryCase{"/homes/user1", "/homes/user1/"}, DirectoryCase{"/Home/user1", "/Home/user1/"}));

// Because the temporary directory is outside /home, both get() and tournaments() are rooted in it,
// and the folder must exist on disk afterwards.
TEST(HomeDir, OutsideHomeCreatesTheTournamentFolderInTheWorkingDirectory)
{
    torvane_test::TempWorkingDir dir;
    HomeDir home;
    EXPECT_EQ(home.get(), dir.path() + "/");
    EXPECT_EQ(home.tournaments(), dir.path() + "/tournaments/");
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() + "/tournaments"));
}

// Constructing HomeDir over a tournaments folder that already exists must neither empty it nor
// replace it.
TEST(HomeDir, ExistingEntriesAreLeftAlone)
{
    torvane_test::TempWorkingDir dir;
    std::filesystem::create_directory("tournaments");
    torvane_test::TempWorkingDir::write_file("tournaments/event.trn", "kept");
    HomeDir home;
    EXPECT_EQ(torvane_test::TempWorkingDir::read_file("tournaments/event.trn"), "kept");
}

// A tournament folder that cannot be made is told in a sentence that names
// it in full, with the reason and where the files are kept, and what is in
// its place stays. Only an ordinary user is refused by a folder's mode: the
// child that tries to make it is one.
TEST(HomeDir, ATournamentFolderThatCannotBeMadeIsToldInWords)
{
    namespace fs = std::filesystem;
    torvane_test::TempWorkingDir dir;
    // The message starts and ends with these fixed parts; each case supplies only the reason in
    // between.
    const std::string cannot = "The folder " + dir.path() + "/tournaments/ cannot be made: ";
    const std::string advice = ". Started outside /home, the program keeps engines.cfg and tournaments/ in the folder "
                               "it is started from: start it in a folder you can write, or below your home folder.";
    const fs::perms everyone_reads = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                     fs::perms::others_read | fs::perms::others_exec;
    // Each case gives the mode for the working directory, what stands at tournaments beforehand
    // (empty for nothing), and the full message expected.
    const struct {
        const char* name;
        fs::perms folder;
        const char* in_place;
        std::string words;
    } cases[] = {
        {"a file in its place", everyone_reads, "a file", cannot + "something that is no folder has its name" + advice},
        {"an unwritable folder", everyone_reads & ~fs::perms::owner_write, "", cannot + "permission denied" + advice},
    };
    for (const auto& c : cases) {
        // Only the first case puts a plain file at tournaments, so the constructor finds something
        // that is not a folder.
        if (*c.in_place != '\0') {
            torvane_test::TempWorkingDir::write_file("tournaments", c.in_place);
        }
        // The mode is set before the child starts; the second case drops owner_write, so creating
        // tournaments/ fails with "permission denied".
        fs::permissions(".", c.folder);
        // The child hands back the exception text, or "made" if no exception was thrown, so that a
        // missing failure still shows as a readable mismatch.
        const std::string told = torvane_test::as_ordinary_user([] {
            try {
                HomeDir home;
            } catch (const std::runtime_error& error) {
                return std::string(error.what());
            }
            return std::string("made");
        });
        // Write access is restored before the checks so that tournaments can be read and removed
        // below.
        fs::permissions(".", fs::perms::owner_all);
        EXPECT_EQ(told, c.words) << c.name;
        // What stood in place must be unchanged: the file's text in the first case, and empty in
        // the second.
        EXPECT_EQ(torvane_test::TempWorkingDir::read_file("tournaments"), c.in_place) << c.name;
        // Removed so that the next case starts with nothing at tournaments.
        fs::remove("tournaments");
    }
}

}
