/*
 * Runs the engine process layer against real chess programs installed on the system rather than
 * against a fake. A fixture spawns one engine as number 1, sends its output to an EngineReceiver
 * through set_cvtrio, and runs the Engio object on a reader thread. Each test writes commands by
 * calling the Engio and collects answers with lines_until. TearDown calls quit before it joins the
 * reader. The tests check that option lines parse into Option fields that match a plain text
 * search, that only the final bestmove line carries a " TS=" stamp, that quitting a running search
 * leaves no child, and that each built wrapper answers an xboard protover handshake.
 */
#include "engines/engine_variables.h"
#include "engines/engio.h"
#include "engines/option.h"

#include "tests/engines/engine_receiver.h"
#include "tests/support/peer_programs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <optional>
#include <sys/wait.h>
#include <thread>

namespace {

using namespace std::chrono_literals;
using torvane_test::EngineReceiver;

// Debian's stockfish driven through the engine process layer.
class StockfishTest : public ::testing::Test {
protected:
    // The receiver's trio and the number are set before spawn_engine. The reader thread starts
    // only after spawned() is true, so a failed start ends SetUp with no thread in place.
    void SetUp() override
    {
        m_engio.set_cvtrio(m_receiver.trio());
        m_engio.set_number(1);
        m_engio.spawn_engine(torvane_test::peer_program("stockfish"));
        ASSERT_TRUE(m_engio.spawned());
        // std::ref makes the thread run operator() on this very Engio object rather than on a copy
        // of it.
        m_reader = std::thread(std::ref(m_engio));
    }

    void TearDown() override
    {
        // quit comes before join because join waits for the reader's call to return. joinable() is
        // false when SetUp's assertion stopped it before the thread existed.
        m_engio.quit();
        if (m_reader.joinable()) {
            m_reader.join();
        }
    }

    // Members are destroyed in reverse order: the already joined thread first, then the Engio,
    // then the receiver whose trio the Engio was given.
    EngineReceiver m_receiver;
    Engio m_engio;
    std::thread m_reader;
};

// The words between two markers of an option line, found by plain text search.
std::string between(const std::string& line, const std::string& from, const std::string& to)
{
    // Example: for "option name X type spin default 16 min 1 max 64", between(line, " min ", " max
    // ") skips past " min " and stops before " max ", giving "1". A missing `from` gives "".
    std::size_t start = line.find(from);
    if (start == std::string::npos) {
        return "";
    }
    start += from.size();
    // An empty `to`, or a `to` that is not found, takes the rest of the line.
    std::size_t end = to.empty() ? std::string::npos : line.find(to, start);
    std::string text = line.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // Trailing blanks are trimmed, so a value followed by extra spaces still compares equal.
    while (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
    return text;
}

// Every expected value is taken from the engine's own line, so the test holds for whatever option
// set the installed engine prints.
TEST_F(StockfishTest, HandshakeOptionsParseAsTheEngineWroteThem)
{
    m_engio("uci");
    std::vector<std::string> lines = m_receiver.lines_until("uciok");
    ASSERT_FALSE(lines.empty());
    EngineVariables ev;
    int option_lines = 0;
    for (const std::string& line : lines) {
        // rfind at position 0 tests only for the prefix, so an "option" word later in a line does
        // not count.
        if (line.rfind("option ", 0) != 0) {
            continue;
        }
        ++option_lines;
        Option option(line);
        EXPECT_EQ(option.get_name(), between(line, "option name ", " type ")) << line;
        // The type word ends at the next blank. A type that ends its line, as a button's does, has
        // no blank after it, so the rest of the line is taken instead.
        std::string type = between(line, " type ", " ");
        EXPECT_EQ(option.get_type(), type.empty() ? between(line, " type ", "") : type) << line;
        if (option.get_type() == "spin") {
            // These searches assume a spin line lists default, min and max in that order.
            EXPECT_EQ(option.get_default(), between(line, " default ", " min ")) << line;
            EXPECT_EQ(option.get_min(), between(line, " min ", " max ")) << line;
            EXPECT_EQ(option.get_max(), between(line, " max ", "")) << line;
        }
        ev.set_option(option);
    }
    // At least ten option lines guards against a handshake that stopped early but still contained
    // "uciok".
    EXPECT_GE(option_lines, 10);
    auto options = ev.get_options();
    // Options are looked up by name below, so an equal count means each option line produced its
    // own entry.
    ASSERT_EQ(options.size(), static_cast<std::size_t>(option_lines));
    EXPECT_EQ(options["Hash"].get_type(), "spin");
    EXPECT_EQ(options["Hash"].get_min(), "1");
    EXPECT_EQ(options["Clear Hash"].get_type(), "button");
    EXPECT_EQ(options["Clear Hash"].get_value(), "");
    EXPECT_EQ(options["Ponder"].get_value(), "false");
    EXPECT_EQ(options["Debug Log File"].get_type(), "string");
    EXPECT_EQ(options["Debug Log File"].get_default(), "");
}

TEST_F(StockfishTest, SearchEndsInAStampedBestMove)
{
    m_engio("uci");
    ASSERT_FALSE(m_receiver.lines_until("uciok").empty());
    m_engio("isready");
    ASSERT_FALSE(m_receiver.lines_until("readyok").empty());
    m_engio("position startpos moves e2e4");
    m_engio("go depth 8");
    // A depth 8 search may take far longer than the receiver's default wait, so 60 seconds is
    // allowed.
    std::vector<std::string> lines = m_receiver.lines_until("bestmove", 60s);
    ASSERT_FALSE(lines.empty());
    const std::string& best = lines.back();
    EXPECT_NE(best.find(" TS="), std::string::npos) << best;
    // The stamp text starts 4 characters after " TS=". npos from find_first_not_of means only
    // digits follow, up to the end of the line.
    EXPECT_EQ(best.find_first_not_of("0123456789", best.find(" TS=") + 4), std::string::npos) << best;
    // Each line before the final bestmove, such as an info line, must be unstamped.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        EXPECT_EQ(lines[i].find(" TS="), std::string::npos) << lines[i];
    }
}

TEST_F(StockfishTest, QuitIsQuickAndLeavesNoProcess)
{
    m_engio("uci");
    ASSERT_FALSE(m_receiver.lines_until("uciok").empty());
    // "go infinite" keeps the engine busy, so quit has to stop a searching engine, not an idle
    // one.
    m_engio("go infinite");
    auto begin = std::chrono::steady_clock::now();
    m_engio.quit();
    // Not waited out (then terminated): the program's own bound, kept as is.
    EXPECT_LT(std::chrono::steady_clock::now() - begin, Engio::quit_timeout);
    EXPECT_FALSE(m_engio.crashed());
    int status = 0;
    // -1 with ECHILD from a non-blocking waitpid(-1) means there is no child at all, not even an
    // unreaped one.
    EXPECT_EQ(waitpid(-1, &status, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

// Each wrapper that the build writes starts its engine from the folder it was
// written in, whose name holds a blank as a checkout's path may. gnuchess's
// answers its first protover without a later line, which only the library
// that its wrappers preload lets it do.
class PeerWrapper : public ::testing::TestWithParam<const char*> {};

// Each wrapper is given its own Engio and receiver, because the fixture above is tied to one
// program.
TEST_P(PeerWrapper, StartsItsEngineFromAFolderWhoseNameHoldsABlank)
{
    EngineReceiver receiver;
    Engio engio;
    engio.set_cvtrio(receiver.trio());
    // The PEER_WRAPPER_DIR macro holds the folder; the string literals join into one path prefix.
    engio.spawn_engine(std::string(PEER_WRAPPER_DIR "/") + GetParam());
    ASSERT_TRUE(engio.spawned());
    std::thread reader(std::ref(engio));
    engio("xboard");
    engio("protover 2");
    bool done = false;
    // Each read waits up to 20 seconds. The loop stops at the first line containing "done=1", or
    // when next_line gives nothing.
    for (std::optional<std::string> line; !done && (line = receiver.next_line(20s));)
        done = line->find("done=1") != std::string::npos;
    // quit and join come before the check, so a failing wrapper still leaves no engine or thread
    // behind.
    engio.quit();
    reader.join();
    EXPECT_TRUE(done) << "no features from " << PEER_WRAPPER_DIR "/" << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Built, PeerWrapper,
                         ::testing::Values("gnuchess-xboard", "gnuchess-late", "hoichess-late", "polyglot-stockfish",
                                           "sjeng"),
                         [](const auto& info) {
                             std::string name = info.param;
                             // gtest accepts only letters, digits and underscores in test names,
                             // so hyphens are replaced.
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}
