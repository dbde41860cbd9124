/*
 * Round-trips PGN games through the game tree and checks that an outside program reads them the
 * same way. rewritten splits a file into games with PgnFile, keeps each game's tag block as
 * written and replaces its moves with the movetext a GameTree rebuilds. extracted runs pgn-extract
 * on a file and returns the games it writes. Each test writes the rewritten games to a temporary
 * file and requires pgn-extract to produce the same output for that file as for the original.
 */
#include "game/game_tree.h"
#include "game/pgn_file.h"
#include "game/pgn_tokenizer.h"
#include "tests/game/pgn_test_files.h"
#include "tests/game/read_movetext.h"
#include "tests/support/peer_programs.h"

#include <gtest/gtest.h>

namespace {

// Every game of the file read into a tree and written back with its tags.
std::string rewritten(const std::string& path, int& games)
{
    PgnFile file;
    file.open(path);
    std::string out;
    games = 0;
    // first_game and next_game hand out game texts in order, and the loop ends at the first empty
    // text.
    for (std::string text = file.first_game(); !text.empty(); text = file.next_game()) {
        GameTree tree = pgn_test::game_tree_of(text);
        // The tag block runs up to the first blank line: find("\n\n") + 1 keeps its last line
        // break, and the added "\n" restores the blank line before the rebuilt moves.
        out += text.substr(0, text.find("\n\n") + 1) + "\n" + tree.movetext() + "\n\n";
        ++games;
    }
    return out;
}

// pgn-extract's own rendering of the file's moves and variations (no comments
// or glyphs); fails the test when it reports any diagnostic.
std::string extracted(const std::string& path, const std::string& options)
{
    const std::string output = path + ".out";
    // Game output goes to a separate file and stderr is merged into the captured text, so anything
    // captured is a diagnostic.
    const std::string diagnostics = torvane_test::run_command(torvane_test::quoted(torvane_test::peer_program("pgn-extract")) + " -s " +
                                                              options + " -o" + torvane_test::quoted(output) + " " +
                                                              torvane_test::quoted(path) + " 2>&1");
    EXPECT_EQ(diagnostics, "") << path;
    return pgn_test::read_file(output);
}

TEST(PgnWriterPeer, PgnExtractReadsWrittenGamesAsTheOriginals)
{
    const std::string original = pgn_test::seed_games_path();
    int games = 0;
    const std::string ours = pgn_test::write_temp_file("rewritten.pgn", rewritten(original, games));
    // The seed file must split into exactly 40 games, so a splitter that stops early fails here
    // instead of comparing fewer games.
    ASSERT_EQ(games, 40);
    const std::string expected = extracted(original, "-C -N");
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(extracted(ours, "-C -N"), expected);
}

TEST(PgnWriterPeer, PgnExtractAcceptsCommentsGlyphsAndFirstMoveVariations)
{
    const std::string games =
        "[Event \"Annotated\"]\n[Site \"?\"]\n[Date \"????.??.??\"]\n[Round \"1\"]\n[White \"A\"]\n[Black \"B\"]\n"
        "[Result \"1-0\"]\n\n"
        "{Start} 1. e4 $1 {A [%eval 0.25] [%depth 20] [%emt 0:00:05] comment} 1... e5 (1... c5 {Sicilian} 2. Nf3 "
        "(2. c3 d5 3. exd5 Qxd5) 2... d6 (2... Nc6 3. Bb5) 3. d4) (1... e6 2. d4 d5) 2. Nf3 Nc6 3. Bb5 a6 4. Ba4 "
        "Nf6 5. O-O Be7 6. Re1 b5 7. Bb3 d6 8. c3 O-O 9. h3 {[%eval 0.31] [%depth 24] [%nps 1200000] [%acn 9000]} "
        "Nb8 10. d4 Nbd7 1-0\n\n"
        "[Event \"Alternatives\"]\n[Site \"?\"]\n[Date \"????.??.??\"]\n[Round \"2\"]\n[White \"A\"]\n[Black \"B\"]\n"
        "[Result \"*\"]\n\n1. e4 (1. d4 d5 2. c4 $5) (1. c4 {English}) e5 *\n\n";
    const std::string original = pgn_test::write_temp_file("annotated.pgn", games);
    int count = 0;
    const std::string ours = pgn_test::write_temp_file("rewritten.pgn", rewritten(original, count));
    ASSERT_EQ(count, 2);
    EXPECT_EQ(extracted(ours, "-C -N"), extracted(original, "-C -N"));
    // Without options the annotated rewrite must still give output, and the empty-diagnostics
    // check inside extracted then also covers its comments, glyphs and variations.
    EXPECT_FALSE(extracted(ours, "").empty());
}

}
