#include "tests/tournament/tournament_fixture.h"

#include "tournament/tournament_load_error.h"
#include "tournament/tournament_lock.h"

#include "tests/support/ordinary_user.h"
#include "tests/support/test_time.h"

#include <chrono>
#include <filesystem>
#include <future>
#include <stdexcept>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using enum TournamentType;

using torvane_test::TempWorkingDir;
using Lines = std::vector<std::string>;

// The file of a two-game match with one result, as the tournament file
// format's worked example gives it.
const std::string spring_match = "version 1.15\n"
                                 "event Spring Match\n"
                                 "site  ?\n"
                                 "level fixed_depth 10\n"
                                 "type match\n"
                                 "iterations 2\n"
                                 "parallelgames 1\n"
                                 "openingbook openings.epd\n"
                                 "bothcolors false\n"
                                 "randomorder false\n"
                                 "ignoretimeloss false\n"
                                 "pgnsize 0\n"
                                 "participant Alpha 1.0\n"
                                 "participant Beta 2\n"
                                 "game       1   round=1   opening=1  pairing=2-1   result=1-0\n"
                                 "game       2   round=2   opening=2  pairing=1-2   result=*\n";

class TrnFile : public TournamentFixture {
protected:
    // Loads text as "t.trn" into the fixture's tournament; the error text, or
    // "" when it loaded.
    std::string load(const std::string& text)
    {
        TempWorkingDir::write_file(trn("t"), text);
        try {
            m_tournament.load("t");
        } catch (const std::logic_error& e) {
            return e.what();
        }
        return "";
    }
    // Why text, loaded as "t.trn", is refused: the reason of its load error.
    std::string refusal(const std::string& text)
    {
        TempWorkingDir::write_file(trn("t"), text);
        try {
            m_tournament.load("t");
        } catch (const TournamentLoadError& e) {
            return e.reason();
        }
        return "";
    }
    // Saves the tournament under the event "saved" and returns the text.
    std::string saved_text(Tournament& t)
    {
        t.set_event("saved");
        t.save();
        return TempWorkingDir::read_file(trn("saved"));
    }
};

TEST_F(TrnFile, WorkedExampleIsWrittenAndReadBack)
{
    Tournament& t = m_tournament;
    t.set_event("Spring Match");
    t.set_level("fixed_depth 10");
    t.set_iterations(2);
    t.set_openingbook("openings.epd");
    t.set_randomorder(false);
    t.add_participant(TournamentParticipant("Alpha 1.0"));
    t.add_participant(TournamentParticipant("Beta 2"));
    t.new_games();
    t.set_result("1-0");
    t.save();
    EXPECT_EQ(TempWorkingDir::read_file(trn("Spring Match")), spring_match);

    Tournament reread;
    reread.load("Spring Match");
    EXPECT_EQ(reread.get_event(), "Spring Match");
    EXPECT_EQ(reread.get_path(), folder() + "Spring Match.trn");
    EXPECT_EQ(reread.get_nbr_games(), 2);
    EXPECT_EQ(reread.get_participants()[1].get_number(), 2);
    EXPECT_EQ(reread.get_participants()[1].get_rating(), 2600);
    EXPECT_EQ(reread.next_game().get_white().get_name(), "Alpha 1.0");
    EXPECT_EQ(saved_text(reread), saved_text(t));
}

// The last line holds the length of the event's PGN file in the working
// directory when the file was saved.
TEST_F(TrnFile, NewTournamentSavesElevenLines)
{
    TempWorkingDir::write_file("Torvane Battles.pgn", std::string(1234, '\n'));
    m_tournament.save();
    EXPECT_EQ(TempWorkingDir::read_file(trn("Torvane Battles")),
              "version 1.15\nevent Torvane Battles\nsite  ?\nlevel sessions 40 0:10 0.1\ntype match\niterations 0\n"
              "parallelgames 1\nbothcolors false\nrandomorder true\nignoretimeloss false\npgnsize 1234\n");
    // Without participants it is nothing to play.
    EXPECT_EQ(refusal(TempWorkingDir::read_file(trn("Torvane Battles"))),
              "it has no \"participant\" line, which every tournament has: the file is cut short or damaged");
    EXPECT_EQ(m_tournament.get_event(), "Torvane Battles");
    EXPECT_TRUE(m_tournament.get_games().empty());
}

struct RoundTrip {
    const char* name;
    TournamentType type;
    int participants;
    int count;
    bool bothcolors;
    bool randomorder;
    int results;
};

void PrintTo(const RoundTrip& c, std::ostream* out) { *out << c.name; }

class TrnRoundTrip : public TrnFile, public ::testing::WithParamInterface<RoundTrip> {};

// Every kind of tournament, with some results, reads back to the same games
// and writes the same file again.
TEST_P(TrnRoundTrip, LoadsWhatWasSaved)
{
    const RoundTrip& c = GetParam();
    Tournament& t = m_tournament;
    t.set_site("Club  room ");
    t.set_level("sessions 40 5 1.25");
    t.set_type(c.type);
    t.set_iterations(c.count);
    t.set_bothcolors(c.bothcolors);
    t.set_randomorder(c.randomorder);
    t.set_ignoretimeloss(c.randomorder);
    t.set_parallelgames(3);
    t.set_openingbook("suite.epd");
    TempWorkingDir::write_file("suite.epd", "4k3/8/8/8/8/8/8/4K3 w - -\n4k3/8/8/8/8/8/8/3QK3 w - -\n");
    add_participants(c.participants);
    t.add_participant(TournamentParticipant("Inner  blanks "));
    t.new_games();
    const char* results[] = {"1-0", "0-1", "1/2-1/2"};
    for (int i = 0; i < c.results; ++i) {
        t.set_result(results[i % 3]);
    }
    std::string text = saved_text(t);
    Lines games = summaries();

    Tournament reread;
    reread.load("saved");
    EXPECT_EQ(saved_text(reread), text);
    EXPECT_EQ(reread.get_nbr_openings(), 2u);
    m_tournament.load("saved");
    EXPECT_EQ(summaries(), games);
    EXPECT_EQ(m_tournament.get_nbr_games(), static_cast<int>(games.size()));
    EXPECT_EQ(m_tournament.next_game().get_number(), c.results + 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, TrnRoundTrip,
                         ::testing::Values(RoundTrip{"match", match, 2, 6, true, false, 3},
                                           RoundTrip{"gauntlet", gauntlet, 4, 2, false, true, 5},
                                           RoundTrip{"roundrobin_odd", roundrobin, 4, 2, true, true, 11},
                                           RoundTrip{"roundrobin_even", roundrobin, 5, 1, false, false, 0}));

#define TWO "event t\ntype match\nparticipant A\nparticipant B\n"
#define CURRENT "version 1.15\n" TWO

TEST_F(TrnFile, ReadsWhatItCanAndRefusesTheRest)
{
    const char* const load_error = "Tournament::load    error";
    const struct {
        const char* name;
        const char* text;
        const char* error;
        Lines games;
        int nbr_games;
    } cases[] = {
        {"older_form", TWO "game 1 1 1 - 2 *\ngame 2 2 2 x 1 1-0\n", "", {"1 1 1-2 o0 *", "2 2 2-1 o0 1-0"}, 2},
        {"older_form_short", TWO "game 1 1 1 - 2\n", load_error, {}, 0},
        // No version writes a game without its result: such a game is still to be played.
        {"no_result_is_still_to_play", CURRENT "game 1 round=1 opening=3 pairing=1-2\n", "", {"1 1 1-2 o3 *"}, 1},
        {"empty_result_is_still_to_play", CURRENT "game 1 round=1 pairing=1-2 result=\n", "", {"1 1 1-2 o0 *"}, 1},
        {"no_opening_gives_0", CURRENT "game 4 round=4 pairing=2-1 result=0-1\n", "", {"4 4 2-1 o0 0-1"}, 4},
        {"later_key_wins", CURRENT "game 1 round=2 round=1 pairing=1-2 pairing=2-1 result=*\n", "",
         {"1 1 2-1 o0 *"}, 1},
        {"numbers_1_2_5", CURRENT "game 1 pairing=1-2\ngame 2 pairing=1-2\ngame 5 pairing=2-1\n", "",
         {"1 0 1-2 o0 *", "2 0 1-2 o0 *", "5 0 2-1 o0 *"}, 5},
        {"no_final_line_end", CURRENT "game 1 round=1 pairing=1-2 result=*\ngame 2 round=2 pairing=2-1 result=*",
         load_error, {"1 1 1-2 o0 *"}, 1},
        {"older_form_no_final_line_end", TWO "game 1 1 1 - 2 1-0", load_error, {}, 0},
        {"no_final_line_end_after_a_game", CURRENT "game 1 round=1 pairing=1-2 result=*\nremark", "",
         {"1 1 1-2 o0 *"}, 1},
        {"no_pairing", CURRENT "game 1 round=1 pairing=1-2 result=*\ngame 2 round=2 result=*\n", load_error,
         {"1 1 1-2 o0 *"}, 1},
        {"half_pairing", CURRENT "game 1 round=1 pairing=1- result=*\n", load_error, {}, 0},
        {"game_number_not_a_number", CURRENT "game x round=1 pairing=1-2\n", load_error, {}, 0},
        {"game_number_too_large", CURRENT "game 99999999999 round=1 pairing=1-2\n", load_error, {}, 0},
        {"opening_not_a_number", CURRENT "game 1 opening=one pairing=1-2\n", load_error, {}, 0},
        {"iterations_x", CURRENT "iterations x\ngame 1 pairing=1-2\n", load_error, {}, 0},
        {"parallelgames_empty", "parallelgames\n", load_error, {}, 0},
        {"participant_not_listed", CURRENT "game 1 pairing=1-2 result=*\ngame 2 pairing=1-3 result=*\n", load_error,
         {"1 0 1-2 o0 *"}, 1},
        {"refused_level", "level blitz 5\n", load_error, {}, 0},
        {"event_leaving_the_directory", "event ../x\n", load_error, {}, 0},
        {"unknown_keyword_is_skipped", "version 1\nremark game 9 pairing=5-5\n" TWO "game 1 pairing=2-1\n", "",
         {"1 0 2-1 o0 *"}, 1},
        {"empty", "", load_error, {}, 0},
        {"crlf", "version 1.15\r\n" TWO "game 1 round=1 pairing=1-2 result=1-0\r\n", "", {"1 1 1-2 o0 1-0"}, 1},
        // Cut short: inside a keyword, after one participant, before the
        // last game that the iterations call for.
        {"cut_in_keyword", CURRENT "game 1 pairing=1-2\ngam", load_error, {"1 0 1-2 o0 *"}, 1},
        {"one_participant", "participant A\n", load_error, {}, 0},
        {"fewer_games_than_scheduled", CURRENT "iterations 2\ngame 1 pairing=1-2\n", load_error, {"1 0 1-2 o0 *"}, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(load(c.text), c.error) << c.name;
        EXPECT_EQ(summaries(), c.games) << c.name;
        EXPECT_EQ(m_tournament.get_nbr_games(), c.nbr_games) << c.name;
    }
}

TEST_F(TrnFile, SettingsLinesReadAsWritten)
{
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(load("remark a b\n" CURRENT "game 1 pairing=1-2\n"), "");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "unknown command \"remark\"\n");
    EXPECT_EQ(load("event    Far\nsite   Old  hall \ntype Gauntlet\nrounds 3\nbothcolors yes\nrandomorder 1\n"
                   "ignoretimeloss true\nparticipant  Trailing  \nparticipant B\nparallelgames 4\nlevel sudden_death 0 2 16.3\n"
                   "game 1 1 1 - 2 *\ngame 2 2 2 - 1 *\ngame 3 3 1 - 2 *\n"),
              "");
    EXPECT_EQ(m_tournament.get_event(), "Far");
    EXPECT_EQ(m_tournament.get_site(), "Old  hall ");
    EXPECT_EQ(m_tournament.get_type(), match) << "the type word is case-sensitive";
    EXPECT_EQ(m_tournament.get_iterations(), 3);
    EXPECT_FALSE(m_tournament.get_bothcolors() || m_tournament.get_randomorder());
    EXPECT_TRUE(m_tournament.get_ignoretimeloss());
    EXPECT_EQ(m_tournament.get_participant_names(), (Lines{"Trailing  ", "B"}));
    EXPECT_EQ(m_tournament.get_parallelgames(), 4);
    EXPECT_EQ(m_tournament.get_level(), "sudden_death 0 2 16.3");
    EXPECT_EQ(load(TWO "type xroundrobinx\n"), "");
    EXPECT_EQ(m_tournament.get_type(), roundrobin);
}

// Each load reads the game lines by its own file's form: a "version" line
// seen in an earlier file does not make a later older-form file current.
TEST_F(TrnFile, EachLoadStartsWithoutVersionAndOpeningCount)
{
    ASSERT_EQ(load(CURRENT "openingbook suite.epd\ngame 1 pairing=1-2\n"), "");
    EXPECT_EQ(load(TWO "game 1 1 2 - 1 0-1\n"), "");
    EXPECT_EQ(summaries(), Lines{"1 1 2-1 o0 0-1"});
    EXPECT_EQ(m_tournament.get_nbr_openings(), 0u);
}

TEST_F(TrnFile, CrLfFileLoadsLikeItsLfCopy)
{
    std::string crlf;
    for (char c : spring_match) {
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    ASSERT_EQ(load(crlf), "");
    std::string lf = spring_match;
    EXPECT_EQ(saved_text(m_tournament), lf.replace(lf.find("Spring Match"), 12, "saved"));
}

// A file cut anywhere is refused with a logic_error; only the whole file
// loads. Cut before its first participant, it lacks what every tournament
// has: it is no empty tournament. Cut inside a game line or its keyword, it
// is refused as a load error, and only the games of whole lines are read,
// none of them counted as played unless its line said so. The same for the
// file of every type, cut at every offset.
TEST_F(TrnFile, TruncatedFilesLoadOrFailCleanly)
{
    const Lines whole_games = {"1 1 2-1 o1 1-0", "2 2 1-2 o2 *"};
    const std::size_t games_start = spring_match.find("\ngame") + 1;
    for (std::size_t length = 0; length < spring_match.size(); ++length) {
        std::string text = spring_match.substr(0, length);
        std::string error = load(text);
        EXPECT_NE(error, "") << text;
        if (length > games_start) {
            EXPECT_EQ(error, "Tournament::load    error") << text;
        }
        std::size_t whole = 0;
        for (std::size_t at = text.find("\ngame"); at != std::string::npos; at = text.find("\ngame", at + 1)) {
            whole += text.find('\n', at + 1) != std::string::npos;
        }
        EXPECT_EQ(summaries(), Lines(whole_games.begin(), whole_games.begin() + whole)) << text;
    }
    ASSERT_EQ(load(spring_match), "");
    EXPECT_EQ(summaries(), whole_games);

    for (TournamentType type : {gauntlet, roundrobin}) {
        Tournament made;
        made.set_type(type);
        made.set_iterations(1);
        for (const char* name : {"A", "B", "C"}) {
            made.add_participant(TournamentParticipant(name));
        }
        made.new_games();
        const std::string file = saved_text(made);
        ASSERT_EQ(load(file), "");
        for (std::size_t length = 0; length < file.size(); ++length) {
            EXPECT_NE(load(file.substr(0, length)), "") << file.substr(0, length);
        }
    }
    // Damaged: its blocks zeroed from the start or from the middle of the
    // header on, or a NUL byte inside a game line.
    for (const std::string& damaged :
         {std::string(spring_match.size(), '\0'), spring_match.substr(0, 30) + std::string(100, '\0'),
          std::string(spring_match).replace(spring_match.rfind("result=") + 7, 1, 1, '\0')}) {
        EXPECT_EQ(refusal(damaged), "it holds NUL bytes: the file is damaged");
    }
}

// Every field of a tournament, as its readers see it.
std::string fields(const Tournament& t)
{
    std::string text = t.get_event() + "|" + t.get_site() + "|" + t.get_level() + "|" +
                       tournament_type_word(t.get_type()) + "|" + std::to_string(t.get_iterations()) + "|" +
                       std::to_string(t.get_parallelgames()) + "|" + t.get_openingbook() + "|" +
                       std::to_string(t.get_nbr_openings()) + "|" + std::to_string(t.get_bothcolors()) +
                       std::to_string(t.get_randomorder()) + std::to_string(t.get_ignoretimeloss()) +
                       std::to_string(t.is_valid()) + "|" + std::to_string(t.get_nbr_games()) + "|" +
                       std::to_string(t.get_pgn_size().value_or(99)) + "|" + t.get_path() + "|";
    for (const TournamentGame& game : t.get_games()) {
        text += game.get_white().get_name() + "-" + game.get_black().get_name() + " " + game.str() + ";";
    }
    return text;
}

// The settings that a file may leave out, as their readers see them.
std::string optional_settings(const Tournament& t)
{
    return t.get_site() + "|" + t.get_level() + "|" + std::to_string(t.get_iterations()) + "|" +
           std::to_string(t.get_parallelgames()) + "|" + t.get_openingbook() + "|" +
           std::to_string(t.get_nbr_openings()) + "|" + std::to_string(t.get_bothcolors()) +
           std::to_string(t.get_randomorder()) + std::to_string(t.get_ignoretimeloss()) + "|" +
           (t.get_pgn_size() ? std::to_string(*t.get_pgn_size()) : "none");
}

// Loaded after another tournament, a file gives what a new tournament
// loading it gives: nothing of the earlier one stays, whatever the file
// leaves out (here every line it may), and what it leaves out is what a
// tournament made new has.
TEST_F(TrnFile, EachLoadStartsAfresh)
{
    TempWorkingDir::write_file("suite.epd", "4k3/8/8/8/8/8/8/4K3 w - -\n");
    TempWorkingDir::write_file(trn("A"), "version 1.15\nevent A\nsite  Far\nlevel fixed_depth 3\ntype gauntlet\n"
                                         "iterations 4\nparallelgames 3\nopeningbook suite.epd\nbothcolors true\n"
                                         "randomorder false\nignoretimeloss true\npgnsize 7\nparticipant X\n"
                                         "participant Y\nparticipant Z\ngame 1 pairing=2-1\ngame 2 pairing=3-1\n"
                                         "game 3 pairing=1-2\ngame 4 pairing=1-3\ngame 5 pairing=2-1\n"
                                         "game 6 pairing=3-1\ngame 7 pairing=1-2\ngame 8 pairing=1-3\n");
    TempWorkingDir::write_file(trn("B"), "event B\ntype match\nparticipant P\nparticipant Q\ngame 1 1 1 - 2 *\n"
                                         "game 2 2 2 - 1 *\n");
    Tournament fresh;
    fresh.load("B");
    const Tournament made;
    m_tournament.load("A");
    ASSERT_NE(fields(m_tournament), fields(fresh));
    ASSERT_NE(optional_settings(m_tournament), optional_settings(made));
    ASSERT_NO_THROW(m_tournament.load("B"));
    EXPECT_EQ(fields(m_tournament), fields(fresh));
    EXPECT_EQ(optional_settings(m_tournament), optional_settings(made));
}

// A name is taken as written where a file is saved under it, blanks and
// tabs at its end included, as earlier versions saved such tournaments;
// where none is, the blanks and tabs at either end are dropped, as a user's
// typing leaves them. A file whose name begins with a blank, which no
// event line can give back, is refused, naming it, and never taken for
// another one; so is an event line that begins with a tab.
TEST_F(TrnFile, NamesEndingInABlankNameNoOtherTournament)
{
    const std::string foo = spring_match.substr(0, spring_match.find("event ")) + "event Foo\n" +
                            spring_match.substr(spring_match.find("site "));
    TempWorkingDir::write_file(trn("Foo"), foo);
    TempWorkingDir::write_file(trn("Foo "), foo);
    TempWorkingDir::write_file(trn("Tab\t"), foo);
    TempWorkingDir::write_file(trn(" Lead"), foo);
    const struct {
        const char* given;
        const char* name;
        std::string error;
        std::string path;
    } cases[] = {
        {"Foo", "Foo", "", folder() + "Foo.trn"},
        {" Foo\t", "Foo", "", folder() + "Foo.trn"},
        {"Foo ", "Foo ", "", folder() + "Foo .trn"},
        {"Tab\t", "Tab\t", "", folder() + "Tab\t.trn"},
        {"Tab ", "Tab", folder() + "Tab.trn doesn't exist!", folder() + "Tab\t.trn"},
        {" Lead", "",
         "its file \" Lead.trn\" has a name that begins with a blank or tab, which no tournament's name does: to use "
         "it, rename it to \"Lead.trn\" and change its event line to \"event Lead\"",
         folder() + " Lead.trn"},
    };
    for (const auto& c : cases) {
        std::string error;
        try {
            m_tournament.load(c.given);
            EXPECT_EQ(m_tournament.saved_name(c.given), c.name) << c.given;
        } catch (const TournamentLoadError& e) {
            error = e.reason();
            EXPECT_THROW(m_tournament.saved_name(c.given), TournamentLoadError);
        } catch (const std::logic_error& e) {
            error = e.what();
        }
        EXPECT_EQ(error, c.error) << c.given;
        EXPECT_EQ(m_tournament.get_path(), c.path) << c.given;
    }
    std::string event_with_tab = spring_match;
    event_with_tab.replace(event_with_tab.find("Spring Match"), 12, "\tT");
    EXPECT_EQ(refusal(event_with_tab),
              "its event line names \"\tT\", which cannot name a file (an event must not be empty, hold \"/\", a "
              "line end or a NUL character, begin with \".\", a blank or a tab, or be longer than 245 bytes): change "
              "it to \"event t\"");
}

// A damaged or cut file is refused in words that say what is wrong and
// where: the line that cannot be read, or the last line when a cut fell in
// it (whatever its keyword); and so is a named pipe in the file's place,
// without waiting on it.
TEST_F(TrnFile, DamagedFilesAreToldInWords)
{
    const std::string header = spring_match.substr(0, spring_match.find("site "));
    const struct {
        std::string text;
        const char* reason;
    } cases[] = {
        {spring_match.substr(0, spring_match.find("level ") + 9),
         "its last line, \"level fix\", has no line end: the file is cut short"},
        {spring_match.substr(0, spring_match.find("event ") + 5),
         "its last line, \"event\", has no line end: the file is cut short"},
        {spring_match.substr(0, spring_match.find("iterations ") + 11),
         "its last line, \"iterations \", has no line end: the file is cut short"},
        {header + "level blitz 5\n", "line 3 cannot be read: level blitz 5"},
        {"version 1.15\nevent\ntype match\n",
         "its event line names no event (an event must not be empty, hold \"/\", a line end or a NUL character, "
         "begin with \".\", a blank or a tab, or be longer than 245 bytes): change it to \"event t\""},
        {CURRENT "game 1 pairing=1-2 result=*\ngame 2 pairing=3-1 result=*\n",
         "line 7 is damaged: game 2 names participant 3 where the file lists 2 participants"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(refusal(c.text), c.reason) << c.text;
    }

    std::filesystem::remove(trn("t"));
    ASSERT_EQ(::mkfifo(trn("t").c_str(), 0600), 0);
    std::future<std::string> refused = std::async(std::launch::async, [this] {
        try {
            m_tournament.load("t");
        } catch (const TournamentLoadError& e) {
            return e.reason();
        }
        return std::string("loaded");
    });
    if (refused.wait_for(torvane_test::scaled(std::chrono::seconds(10)).duration()) != std::future_status::ready) {
        ADD_FAILURE() << "the load waits on a named pipe";
        // A writer come and gone lets the waiting load go on.
        ::close(::open(trn("t").c_str(), O_WRONLY | O_NONBLOCK));
    }
    EXPECT_EQ(refused.get(), "it is a named pipe (FIFO), not a file: a tournament is read from a plain file only");

    // What cannot be opened is told as what it is, not as missing.
    const auto reason_of_load = [this] {
        try {
            m_tournament.load("t");
        } catch (const TournamentLoadError& e) {
            return e.reason();
        } catch (const std::logic_error& e) {
            return std::string(e.what());
        }
        return std::string("loaded");
    };
    const std::string not_a_file = ", not a file: a tournament is read from a plain file only";
    std::filesystem::remove(trn("t"));
    const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", trn("t").c_str());
    ASSERT_EQ(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(reason_of_load(), "it is a socket" + not_a_file);
    ::close(listening);
    std::filesystem::remove(trn("t"));
    std::filesystem::create_symlink("t.trn", trn("t"));
    EXPECT_EQ(reason_of_load(), "it is a loop of symbolic links" + not_a_file);
    std::filesystem::remove(trn("t"));
    // The system's reason for a file it lets no ordinary user read, with
    // the file named in full.
    TempWorkingDir::write_file(trn("t"), spring_match);
    std::filesystem::permissions(trn("t"), std::filesystem::perms::none);
    // Only the file's own mode keeps it from the reader.
    for (const char* folder : {".", "tournaments"}) {
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all | std::filesystem::perms::group_exec |
                                                 std::filesystem::perms::others_exec);
    }
    EXPECT_EQ(torvane_test::as_ordinary_user(reason_of_load),
              "its file " + folder() + "t.trn cannot be opened: permission denied");
}

// A file that a Windows editor saved with a byte-order mark reads as the
// same file without it.
TEST_F(TrnFile, AByteOrderMarkIsNoPartOfTheFirstLine)
{
    ASSERT_EQ(load("\xEF\xBB\xBF" + spring_match), "");
    EXPECT_EQ(m_tournament.get_event(), "Spring Match");
    EXPECT_EQ(summaries(), (Lines{"1 1 2-1 o1 1-0", "2 2 1-2 o2 *"}));
}

// Every value of a game line is one that a save writes: a line damaged in a
// single character is refused with its number, never read as another game.
// Lines without a result or a round, and the older form, stay readable.
TEST_F(TrnFile, GameValuesNoSaveWritesAreRefusedWithTheirLine)
{
    const std::string line_16 = "game       2   round=2   opening=2  pairing=1-2   result=*";
    const std::string results = " is none of \"1-0\", \"0-1\", \"1/2-1/2\" and \"*\"";
    const struct {
        const char* from;
        const char* to;
        std::string reason;
    } cases[] = {
        {"result=*", "result=+", "its result \"+\"" + results},
        {"result=*", "result=*1", "its result \"*1\"" + results},
        {"result=*", "resulu=*", "its word \"resulu=*\" is none of \"round=\", \"opening=\", \"pairing=\" and \"result=\""},
        {"round=2", "round=0", "its round \"0\" is not one to three numbers of 1 or more joined by dots"},
        {"round=2", "round=2.1", "its round 2.1 is no round of a match of 2 participants"},
        {"round=2", "round=", "its round is empty"},
        {"opening=2", "opening=2x", "its opening \"2x\" is not a number"},
        {"pairing=1-2", "pairing=1-1", "its pairing 1-1 lets a participant play itself"},
        {"pairing=1-2", "pairing=1+2", "its pairing \"1+2\" is not two participant numbers joined by \"-\""},
        {"       2", "       1", "its game number 1 does not follow the number of the game before, 1"},
        {"       2", "       0", "its game number 0 is below 1"},
    };
    for (const auto& c : cases) {
        std::string damaged = spring_match;
        const std::size_t at = damaged.find(line_16);
        ASSERT_NE(at, std::string::npos);
        damaged.replace(damaged.find(c.from, at), std::string(c.from).size(), c.to);
        EXPECT_EQ(refusal(damaged), "line 16 is damaged: " + c.reason) << c.to;
    }
    std::string gauntlet_file = spring_match;
    gauntlet_file.replace(gauntlet_file.find("type match\niterations 2"), 23, "type gauntlet\niterations 1");
    gauntlet_file.replace(gauntlet_file.find("game "), std::string::npos,
                          "participant Gamma\ngame 1 round=1.1 pairing=2-1 result=1-0\n"
                          "game 2 round=1.2 pairing=2-3 result=*\n");
    EXPECT_EQ(refusal(gauntlet_file),
              "line 17 is damaged: its pairing 2-3 is no game of a gauntlet, where participant 1 plays every game");
    gauntlet_file.replace(gauntlet_file.find("pairing=2-3"), 11, "pairing=1-3");
    gauntlet_file.replace(gauntlet_file.find("round=1.2"), 9, "round=1.3");
    EXPECT_EQ(refusal(gauntlet_file), "line 17 is damaged: its round 1.3 is no round of a gauntlet of 3 participants");
    // One character changed to a value in range, in the schedules that the
    // tournament schedules' worked examples give (openings in sequence): a
    // gauntlet of three whose game 4 would play game 3's pair again, and a
    // round robin of four whose game 5 would be told as round 2.
    const struct {
        TournamentType type;
        int participants;
        const char* from;
        const char* to;
        std::string reason;
        bool random_order = false;
    } flips[] = {
        // A match, and openings in random order: their rounds and pairings
        // are the schedule's too.
        {match, 2, "round=3", "round=2", "game 3 of the schedule of a match of 2 participants is round 3, not round 2"},
        {roundrobin, 4, "round=1.3.1", "round=1.2.1",
         "game 5 of the schedule of a roundrobin of 4 participants is round 1.3.1, pairing 2-4, not round 1.2.1, "
         "pairing 2-4",
         true},
        {gauntlet, 3, "round=2.2   opening=2  pairing=1-3", "round=2.2   opening=2  pairing=1-2",
         "game 4 of the schedule of a gauntlet of 3 participants is round 2.2, pairing 1-3, not round 2.2, pairing "
         "1-2"},
        {roundrobin, 4, "round=1.3.1", "round=1.2.1",
         "game 5 of the schedule of a roundrobin of 4 participants is round 1.3.1, pairing 2-4, not round 1.2.1, "
         "pairing 2-4"},
    };
    for (const auto& flip : flips) {
        Tournament made;
        made.set_type(flip.type);
        made.set_iterations(flip.type == gauntlet ? 2 : flip.type == match ? 4 : 1);
        made.set_randomorder(flip.random_order);
        for (int p = 1; p <= flip.participants; ++p) {
            made.add_participant(TournamentParticipant("P" + std::to_string(p)));
        }
        made.new_games();
        const std::string file = saved_text(made);
        ASSERT_EQ(refusal(file), "");
        std::string flipped = file;
        ASSERT_NE(flipped.find(flip.from), std::string::npos) << file;
        flipped.replace(flipped.find(flip.from), std::string(flip.from).size(), flip.to);
        const int game_line = flip.type == gauntlet ? 4 : flip.type == match ? std::stoi(flip.reason.substr(5)) : 5;
        EXPECT_EQ(refusal(flipped), "line " + std::to_string(11 + flip.participants + game_line) +
                                        " is damaged: " + flip.reason)
            << flip.to;
    }
    // A game read without a result is saved as one still to be played.
    ASSERT_EQ(load(CURRENT "game 1 round=1 pairing=1-2\n"), "");
    EXPECT_NE(saved_text(m_tournament).find("result=*\n"), std::string::npos);
}

// A load only reads: the temporary file that a killed save left goes with
// the next save.
TEST_F(TrnFile, ALoadRemovesNoFile)
{
    TempWorkingDir::write_file("tournaments/.save.tmpLeft00", "x");
    ASSERT_EQ(load(spring_match), "");
    EXPECT_TRUE(std::filesystem::exists("tournaments/.save.tmpLeft00"));
    m_tournament.save();
    EXPECT_FALSE(std::filesystem::exists("tournaments/.save.tmpLeft00"));
}

TEST_F(TrnFile, MissingFileIsNamedAndLeavesTheResetTournament)
{
    ASSERT_EQ(load(spring_match), "");
    add_participants(2);
    m_tournament.set_event("Kept");
    try {
        m_tournament.load("nobody");
        ADD_FAILURE() << "loaded a missing file";
    } catch (const std::logic_error& e) {
        EXPECT_EQ(e.what(), folder() + "nobody.trn doesn't exist!");
    }
    EXPECT_EQ(m_tournament.get_event(), "?");
    EXPECT_TRUE(m_tournament.get_participants().empty());
    EXPECT_EQ(m_tournament.get_path(), folder() + "t.trn");
}

TEST_F(TrnFile, RenamedEventSavesASecondFileAndRefusedNamesWriteNothing)
{
    m_tournament.save();
    std::string first = TempWorkingDir::read_file(trn("Torvane Battles"));
    m_tournament.set_event("Renamed");
    m_tournament.save();
    EXPECT_EQ(TempWorkingDir::read_file(trn("Torvane Battles")), first);
    // The longest event whose lock file can be made: its name is 255 bytes.
    m_tournament.set_event(std::string(245, 'x'));
    m_tournament.save();
    TournamentLock lock;
    EXPECT_EQ(lock.claim(m_tournament.save_path()), TournamentLock::Claim::held);
    lock.release();
    std::filesystem::remove(TournamentLock::lock_path(m_tournament.save_path()));
    std::filesystem::remove(m_tournament.save_path());
    for (const std::string& bad : std::vector<std::string>{"", "../escaped", ".hidden", "sub/dir", std::string(246, 'x')}) {
        m_tournament.set_event(bad);
        EXPECT_THROW(m_tournament.save(), std::logic_error) << bad;
    }
    m_tournament.set_event("ok");
    m_tournament.set_site("two\nlines");
    EXPECT_THROW(m_tournament.save(), std::logic_error);
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(".")) {
        files += entry.is_regular_file();
    }
    EXPECT_EQ(files, 2u) << "a refused save writes nothing";
}

TEST(TournamentGameText, NumberRoundAndPairingAsTheFileHasThem)
{
    struct Case {
        int number, cycle, round, subround;
        const char* round_text;
        const char* line;
    };
    for (const Case& c : {Case{1, 0, 3, 0, "3", "      1   round=3   opening=0  pairing=0-0   result=*"},
                          Case{1234567, 0, 2, 4, "2.4", "1234567   round=2.4   opening=0  pairing=0-0   result=*"},
                          Case{12345678, 1, 5, 2, "1.5.2", "12345678   round=1.5.2   opening=0  pairing=0-0   result=*"}}) {
        TournamentGame game;
        game.set_number(c.number);
        game.set_cycle(c.cycle);
        game.set_round(c.round);
        game.set_subround(c.subround);
        EXPECT_EQ(game.round_str(), c.round_text);
        EXPECT_EQ(game.str(), c.line);
        TournamentGame reread;
        reread.set_round_str(c.round_text);
        EXPECT_EQ(reread.get_cycle() * 10000 + reread.get_round() * 100 + reread.get_subround(),
                  c.cycle * 10000 + c.round * 100 + c.subround);
    }
    for (auto [text, cycle, round, subround] : {std::tuple{"7", 0, 7, 0}, {"1.2.3.4", 0, 1, 0}, {"x.2", 0, 0, 0},
                                                {"", 0, 0, 0}, {"3.x.1", 3, 0, 0}}) {
        TournamentGame game;
        game.set_cycle(9);
        game.set_subround(9);
        game.set_round_str(text);
        EXPECT_EQ(std::tuple(game.get_cycle(), game.get_round(), game.get_subround()), std::tuple(cycle, round, subround))
            << text;
    }
}

}
