#include "tournament/tournament_argument.h"

#include "tests/engines/temp_working_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

using torvane_test::TempWorkingDir;

// What the argument gives: the tournament's name, or "refused: " or
// "missing: " and the words of the refusal.
std::string outcome(const std::string& given, const std::string& folder)
{
    try {
        return tournament_name_of_argument(given, folder);
    } catch (const std::invalid_argument& refusal) {
        return std::string("refused: ") + refusal.what();
    } catch (const std::logic_error& missing) {
        return std::string("missing: ") + missing.what();
    }
}

// Every form of the tournament's own file gives its name, taken as written
// (a blank at its end, ".trn" at its end); a file of another folder is
// refused in words that name it in full, as is a name that the working
// directory holds as another file, and a folder; a file that is not there
// is named.
TEST(TournamentArgument, FormsOfTheFileGiveTheTournamentsName)
{
    TempWorkingDir dir;
    std::filesystem::create_directories("tournaments");
    std::filesystem::create_directories("other");
    for (const char* file : {"tournaments/T.trn", "tournaments/x.trn.trn", "tournaments/Cup .trn",
                             "tournaments/W.trn", "W.trn", "other/T.trn"}) {
        TempWorkingDir::write_file(file, "event\n");
    }
    const std::string folder = "./tournaments/";
    const std::string elsewhere = ", which is not in the tournaments folder " + dir.path() +
                                  "/tournaments/: a tournament is played only from its file there. ";
    const std::string no_tournament = " and no tournament: give the name of a tournament saved in the tournaments "
                                      "folder " + dir.path() + "/tournaments/ (its file's name without \".trn\").";
    const auto give = [](const std::string& name) {
        return "Give the tournament's name, \"" + name + "\", to play the one saved there.";
    };
    const struct {
        std::string given;
        std::string outcome;
    } cases[] = {
        {"T", "T"},
        {"T.trn", "T"},
        {"tournaments/T", "T"},
        {"./tournaments/T.trn", "T"},
        {dir.path() + "/tournaments/T.trn", "T"},
        {"x.trn", "x.trn"},
        {"Cup ", "Cup "},
        {"tournaments/Cup ", "Cup "},
        {"Cup", "missing: ./tournaments/Cup.trn doesn't exist!"},
        {" T ", "missing: ./tournaments/ T .trn doesn't exist!"},
        {"tournaments/Unsaved", "missing: ./tournaments/Unsaved.trn doesn't exist!"},
        {"./T", "refused: \"./T\" names " + dir.path() + "/T.trn" + elsewhere + give("T")},
        {"other/T.trn", "refused: \"other/T.trn\" names " + dir.path() + "/other/T.trn" + elsewhere + give("T")},
        {"W.trn", "refused: \"W.trn\" names " + dir.path() + "/W.trn" + elsewhere + give("W")},
        {"./W.trn", "refused: \"./W.trn\" names " + dir.path() + "/W.trn" + elsewhere + give("W")},
        {"other/U", "refused: \"other/U\" names " + dir.path() + "/other/U.trn" + elsewhere +
                        "Give the name of a tournament saved there (its file's name without \".trn\")."},
        // A folder in every form, and a folder's form where none is.
        {"tournaments/", "refused: \"tournaments/\" names a folder, " + dir.path() + "/tournaments/," + no_tournament},
        {"tournaments", "refused: \"tournaments\" names a folder, " + dir.path() + "/tournaments," + no_tournament},
        {".", "refused: \".\" names a folder, " + dir.path() + "/," + no_tournament},
        {dir.path() + "/other", "refused: \"" + dir.path() + "/other\" names a folder, " + dir.path() + "/other," +
                                    no_tournament},
        {"x/", "refused: \"x/\" names " + dir.path() + "/x/, which does not exist," + no_tournament},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(outcome(c.given, folder), c.outcome) << c.given;
    }
}

}
