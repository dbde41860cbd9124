#include "tournament/tournament_argument.h"

#include "tests/engines/temp_working_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

namespace {

using torvane_test::TempWorkingDir;

// Every form of the tournament's own file gives its name; a tournament
// whose name ends in ".trn" keeps it, and a path that leads elsewhere is
// refused in words.
TEST(TournamentArgument, FormsOfTheFileGiveTheTournamentsName)
{
    TempWorkingDir dir;
    std::filesystem::create_directories("tournaments");
    std::filesystem::create_directories("other");
    TempWorkingDir::write_file("tournaments/T.trn", "event T\n");
    TempWorkingDir::write_file("tournaments/x.trn.trn", "event x.trn\n");
    const std::string folder = "./tournaments/";
    for (const std::string& given : {std::string("T"), std::string("T.trn"), std::string("./T"),
                                     std::string("tournaments/T"), std::string("./tournaments/T.trn"),
                                     dir.path() + "/tournaments/T.trn", std::string(" T ")}) {
        EXPECT_EQ(tournament_name_of_argument(given, folder), given == " T " ? " T " : "T") << given;
    }
    EXPECT_EQ(tournament_name_of_argument("x.trn", folder), "x.trn");
    EXPECT_EQ(tournament_name_of_argument("Unsaved", folder), "Unsaved");
    try {
        tournament_name_of_argument("other/T.trn", folder);
        ADD_FAILURE() << "took a file of another folder";
    } catch (const std::invalid_argument& refusal) {
        EXPECT_STREQ(refusal.what(), "\"other/T.trn\" is no tournament of the folder ./tournaments/: give the "
                                     "tournament's name, which is the name of its file there without \".trn\"");
    }
}

}
