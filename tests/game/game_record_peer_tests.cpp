#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/move_generator.h"
#include "game/chess_game.h"
#include "game/pgn_file.h"
#include "tests/game/random_games.h"
#include "tests/support/peer_programs.h"

namespace {

struct PlyRecordText {
    std::string san;
    std::string fen;
    std::string key;
};

std::string hex_key(uint64_t key)
{
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(key));
    return text;
}

std::string fen_field(const std::string& fen, int field)
{
    std::istringstream words(fen);
    std::string word;
    for (int i = 0; i <= field; ++i)
        words >> word;
    return word;
}

std::string without_field(const std::string& fen, int field)
{
    std::istringstream words(fen);
    std::string word, text;
    for (int i = 0; words >> word; ++i)
        if (i != field)
            text += word + " ";
    return text;
}

bool has_en_passant_capture(ChessPosition& position)
{
    MoveGenerator generator;
    MoveList moves;
    generator.generate(position, moves);
    for (const Move& move : moves)
        if (move.kind() == en_passant)
            return true;
    return false;
}

std::string read_file(const std::string& name)
{
    std::ifstream file(name);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Runs pgn-extract over the file with a FEN and a key comment after every
// move, writing the moves in the form given (SAN by default); its standard
// error is returned in errors.
std::string pgn_extract(const std::string& dir, const std::string& file, std::string& errors,
                        const std::string& form = "-Wsan")
{
    const std::string error_file = dir + "/errors.txt";
    const std::string output = torvane_test::run_command(
        torvane_test::quoted(torvane_test::peer_program("pgn-extract"))
        + " -s --hashcomments --fencomments --nofauxep " + form + " -w100000 " + torvane_test::quoted(file) + " 2>"
        + torvane_test::quoted(error_file));
    errors = read_file(error_file);
    return output;
}

// pgn-extract writes every move as: SAN, any comment of the game's own, then
// " { ", the FEN, " } { ", the key, " }": the last two comments after a move.
std::vector<std::vector<PlyRecordText>> parse_pgn_extract(const std::string& output)
{
    std::vector<std::vector<PlyRecordText>> games;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("[Event ", 0) == 0)
            games.emplace_back();
        if (line.empty() || line[0] == '[' || games.empty())
            continue;
        std::istringstream words(line);
        std::vector<std::string> list;
        for (std::string word; words >> word;)
            list.push_back(word);
        for (std::size_t i = 0; i + 1 < list.size(); ++i) {
            if (list[i + 1] != "{" || list[i] == "}" || list[i].back() == '.')
                continue;
            std::vector<std::string> comments;
            std::size_t j = i + 1;
            while (j < list.size() && list[j] == "{") {
                std::string text;
                for (++j; j < list.size() && list[j] != "}"; ++j)
                    text += (text.empty() ? "" : " ") + list[j];
                comments.push_back(text);
                ++j;
            }
            const bool keyed = comments.size() >= 2 && !comments.back().empty() && comments.back().size() <= 16 &&
                               comments.back().find_first_not_of("0123456789abcdef") == std::string::npos;
            if (!keyed)
                continue;
            PlyRecordText ply{list[i], comments[comments.size() - 2], comments.back()};
            ply.key.insert(0, 16 - ply.key.size(), '0');
            games.back().push_back(ply);
            i = j - 1;
        }
    }
    return games;
}

// A start position reached by a few random moves, so that games also begin
// with black to move, with some castling rights gone or an en passant square.
std::string random_start_fen(std::mt19937& random)
{
    torvane_test::RandomGameShape opening;
    opening.max_plies = std::uniform_int_distribution<int>(1, 30)(random);
    ChessGame game = torvane_test::random_game(random, opening);
    return game.position().fen();
}

TEST(GameRecordPeer, SanFenAndKeysAgreeWithPgnExtract)
{
    const std::string dir = torvane_test::make_temp_dir("game_record_peer");
    const std::string file = dir + "/games.pgn";
    std::mt19937 random(960);
    std::vector<std::vector<PlyRecordText>> ours;
    std::vector<std::string> start_fens;
    {
        std::ofstream out(file);
        for (int round = 0; round < 400; ++round) {
            torvane_test::RandomGameShape shape;
            shape.max_plies = 250;
            if (round % 2 == 1)
                shape.start_fen = random_start_fen(random);
            ChessGame game = torvane_test::random_game(random, shape);
            game.set_tag("Event", "random " + std::to_string(round));
            out << game.pgn();
            std::vector<PlyRecordText> plies;
            game.goto_start();
            for (std::string fen = game.forward(); !fen.empty(); fen = game.forward())
                plies.push_back({game.tree().entry(game.current()).san(), fen, hex_key(game.position().hash_key())});
            ours.push_back(plies);
            start_fens.push_back(shape.start_fen);
        }
    }
    std::string errors;
    const auto theirs = parse_pgn_extract(pgn_extract(dir, file, errors));
    EXPECT_EQ(errors, "");
    ASSERT_EQ(theirs.size(), ours.size());
    int en_passant_differences = 0;
    for (std::size_t g = 0; g < ours.size(); ++g) {
        ASSERT_EQ(theirs[g].size(), ours[g].size()) << "game " << g;
        ChessGame replay;
        if (!start_fens[g].empty())
            replay.set_tag("FEN", start_fens[g]);
        for (std::size_t p = 0; p < ours[g].size(); ++p) {
            const auto& a = ours[g][p];
            const auto& b = theirs[g][p];
            replay.add_san_move(a.san);
            ASSERT_EQ(a.san, b.san) << "game " << g << " ply " << p;
            ASSERT_EQ(a.key, b.key) << "game " << g << " ply " << p << " " << a.fen;
            if (a.fen == b.fen)
                continue;
            // pgn-extract leaves out an en passant square whose capture is
            // illegal; this system records it whenever an enemy pawn stands beside.
            ASSERT_EQ(without_field(a.fen, 3), without_field(b.fen, 3)) << "game " << g << " ply " << p;
            ASSERT_EQ(fen_field(b.fen, 3), "-");
            ASSERT_FALSE(has_en_passant_capture(replay.position())) << a.fen;
            ++en_passant_differences;
        }
    }
    std::cout << "en passant squares without a legal capture: " << en_passant_differences << "\n";

    // pgn-replay reads pgn-extract's own text (its SAN and its comments, or
    // its long forms that name each move's from-square: "g1-f3", "e4-d5",
    // "e1-g1"; "Ng1-f3", "e4xd5") and must print the same moves, in SAN,
    // positions and keys.
    for (const std::string form : {"-Wsan", "-Whalg", "-Wxlalg"}) {
    SCOPED_TRACE(form);
    const std::string extracted = dir + "/extracted.pgn";
    std::ofstream(extracted) << pgn_extract(dir, file, errors, form);
    EXPECT_EQ(errors, "");
    std::istringstream replayed(torvane_test::run_command(
        torvane_test::quoted(TORVANE_BINARY_DIR "/tools/pgn-replay/pgn-replay") + " " + torvane_test::quoted(extracted)));
    std::string line;
    for (const auto& game : theirs) {
        for (const auto& ply : game) {
            ASSERT_TRUE(std::getline(replayed, line));
            std::istringstream words(line);
            std::string san, key;
            std::vector<std::string> fen(6);
            words >> san >> fen[0] >> fen[1] >> fen[2] >> fen[3] >> fen[4] >> fen[5] >> key;
            ASSERT_EQ(san, ply.san) << line;
            ASSERT_EQ(key, ply.key) << line;
            ASSERT_EQ(fen[0] + " " + fen[1] + " " + fen[2], fen_field(ply.fen, 0) + " " + fen_field(ply.fen, 1) + " "
                          + fen_field(ply.fen, 2)) << line;
            ASSERT_EQ(fen[4] + " " + fen[5], fen_field(ply.fen, 4) + " " + fen_field(ply.fen, 5)) << line;
            if (fen[3] != fen_field(ply.fen, 3)) {
                ASSERT_EQ(fen_field(ply.fen, 3), "-") << line;
            }
        }
    }
    EXPECT_FALSE(std::getline(replayed, line)) << line;
    }
}

// The moves of a game as other programs write them: a promotion without
// its "=" or with its letter small, "e.p." after an en passant capture, a
// suffix before the check sign. pgn-extract and pgn-replay read the same
// moves, positions and keys from them as from the SAN that was written.
TEST(GameRecordPeer, PromotionsAndEnPassantAsOtherProgramsWriteThemReadAsPgnExtractReadsThem)
{
    const std::string dir = torvane_test::make_temp_dir("game_record_forms");
    const std::string file = dir + "/games.pgn";
    std::mt19937 random(1108);
    std::vector<std::vector<PlyRecordText>> ours;
    int promotions = 0;
    int en_passant_captures = 0;
    {
        std::ofstream out(file);
        for (int round = 0; round < 2000 && (ours.size() < 60 || en_passant_captures < 10); ++round) {
            torvane_test::RandomGameShape shape;
            shape.max_plies = 300;
            ChessGame game = torvane_test::random_game(random, shape);
            std::string movetext;
            std::vector<PlyRecordText> plies;
            game.goto_start();
            bool odd_form = false;
            for (std::string fen = game.forward(); !fen.empty(); fen = game.forward()) {
                const MoveSectionEntry& entry = game.tree().entry(game.current());
                std::string san = entry.san();
                const Move move = game.last_move();
                const std::size_t equals = san.find('=');
                if (equals != std::string::npos) {
                    san.erase(equals, round % 2 == 0 ? 1 : 0);
                    if (round % 2 == 1)
                        san[equals + 1] = static_cast<char>(san[equals + 1] - 'A' + 'a');
                    odd_form = true;
                    ++promotions;
                }
                if (move.kind() == en_passant) {
                    san += " e.p.";
                    odd_form = true;
                    ++en_passant_captures;
                }
                if (entry.colour() == colour_white)
                    movetext += std::to_string(entry.number()) + ". ";
                movetext += san + " ";
                plies.push_back({entry.san(), fen, hex_key(game.position().hash_key())});
            }
            if (!odd_form)
                continue;
            out << "[Event \"forms " << round << "\"]\n\n" << movetext << game.get_result() << "\n\n";
            ours.push_back(plies);
        }
    }
    ASSERT_GE(promotions, 60);
    ASSERT_GE(en_passant_captures, 10);
    std::cout << ours.size() << " games, " << promotions << " promotions, " << en_passant_captures
              << " en passant captures\n";
    std::string errors;
    const auto theirs = parse_pgn_extract(pgn_extract(dir, file, errors));
    // pgn-extract says that it passes over the words of "e.p.", each on a
    // line after the line that names its place.
    std::istringstream error_lines(errors);
    std::string other_errors;
    for (std::string line; std::getline(error_lines, line);)
        if (line.rfind("File ", 0) != 0 && line != "Unknown move text e." && line != "Unknown move text p.")
            other_errors += line + "\n";
    EXPECT_EQ(other_errors, "");
    std::istringstream replayed(torvane_test::run_command(
        torvane_test::quoted(TORVANE_BINARY_DIR "/tools/pgn-replay/pgn-replay") + " " + torvane_test::quoted(file)));
    ASSERT_EQ(theirs.size(), ours.size());
    std::string line;
    for (std::size_t g = 0; g < ours.size(); ++g) {
        ASSERT_EQ(theirs[g].size(), ours[g].size()) << "game " << g;
        for (std::size_t p = 0; p < ours[g].size(); ++p) {
            ASSERT_EQ(theirs[g][p].san, ours[g][p].san) << "game " << g << " ply " << p;
            ASSERT_EQ(theirs[g][p].key, ours[g][p].key) << "game " << g << " ply " << p;
            ASSERT_TRUE(std::getline(replayed, line)) << "game " << g << " ply " << p;
            EXPECT_EQ(line, ours[g][p].san + " " + ours[g][p].fen + " " + ours[g][p].key);
        }
    }
    EXPECT_FALSE(std::getline(replayed, line)) << line;
}

// pgn-extract wraps long comments at blanks, which puts a "%" first on a line
// inside the braces for some lengths: that line is comment text. It writes a
// tag value ending in an escaped backslash as it was, after the roster. Every
// game of the file reads with its comment and tag whole.
TEST(GameRecordPeer, PgnExtractsWrappedCommentsAndEscapedBackslashesReadWhole)
{
    const std::string dir = torvane_test::make_temp_dir("wrapped_and_escaped");
    const std::string file = dir + "/games.pgn";
    std::vector<std::string> comments;
    {
        std::ofstream out(file);
        for (std::size_t width = 1; width <= 80; ++width) {
            ChessGame game;
            game.add_san_move("e4");
            comments.push_back(std::string(width, 'x') + " 55 % of the games");
            game.set_comment(comments.back());
            game.add_san_move("e5");
            game.set_tag("Annotator", "C:\\\\games\\\\");
            out << game.pgn();
        }
    }
    const std::string extracted = dir + "/extracted.pgn";
    std::ofstream(extracted) << torvane_test::run_command(
        torvane_test::quoted(torvane_test::peer_program("pgn-extract")) + " -s " + torvane_test::quoted(file));
    ASSERT_NE(read_file(extracted).find("\n%"), std::string::npos);
    PgnFile pgn;
    pgn.open(extracted);
    std::size_t read = 0;
    for (std::string text = pgn.next_game(); !text.empty(); text = pgn.next_game(), ++read) {
        ASSERT_LT(read, comments.size());
        ChessGame game(text);
        game.forward();
        EXPECT_EQ(game.get_comment(), " " + comments[read] + " ") << text;
        EXPECT_EQ(game.get_tag("Annotator"), "C:\\\\games\\\\") << text;
        EXPECT_NE(game.forward(), "") << text;
    }
    EXPECT_EQ(read, comments.size());
}

// Chess960 games as a tournament records them from its suite's lines: the
// FEN tag is written from the position read, and pgn-extract castles in each
// game as the game did.
TEST(GameRecordPeer, PgnExtractCastlesInChess960GamesAsTheyWerePlayed)
{
    const struct {
        const char* suite_line;
        std::vector<std::string> moves;  // castling as the king taking its rook
        std::vector<std::string> san;
    } cases[] = {
        {"5rkr/pppppppp/8/8/8/8/PPPPPPPP/5RKR w HFhf -", {"g1f1", "g8f8"}, {"O-O-O", "O-O-O"}},
        {"1r4kr/pppppppp/8/8/8/8/PPPPPPPP/1R4KR w HBhb -", {"g1h1", "g8b8"}, {"O-O", "O-O-O"}},
    };
    const std::string dir = torvane_test::make_temp_dir("chess960_peer");
    const std::string file = dir + "/games.pgn";
    {
        std::ofstream out(file);
        for (const auto& game_case : cases) {
            ChessPosition start;
            start.set_fen(game_case.suite_line);
            ChessGame game;
            game.set_tag("SetUp", "1");
            game.set_tag("FEN", start.epd() + " 0 1");
            for (const std::string& move : game_case.moves)
                game.add_move(game.position().convert_to_move(move));
            out << game.pgn();
        }
    }
    std::string errors;
    const auto theirs = parse_pgn_extract(pgn_extract(dir, file, errors));
    EXPECT_EQ(errors, "");
    ASSERT_EQ(theirs.size(), std::size(cases));
    for (std::size_t g = 0; g < theirs.size(); ++g) {
        std::vector<std::string> san;
        for (const PlyRecordText& ply : theirs[g])
            san.push_back(ply.san);
        EXPECT_EQ(san, cases[g].san) << cases[g].suite_line;
    }
}

TEST(GameRecordPeer, PgnExtractAcceptsEveryWrittenGame)
{
    const std::string dir = torvane_test::make_temp_dir("game_record_accept");
    const std::string file = dir + "/games.pgn";
    std::mt19937 random(4711);
    const int games = 150;
    {
        std::ofstream out(file);
        for (int round = 0; round < games; ++round) {
            torvane_test::RandomGameShape shape;
            shape.max_plies = 160;
            shape.variations = 5;
            shape.annotations = true;
            if (round % 3 == 0)
                shape.start_fen = random_start_fen(random);
            // Games from a position with Black to move that ended before
            // their first move, as when an engine refuses its position.
            const bool refused = round % 10 == 0;
            while (refused && fen_field(shape.start_fen, 1) != "b")
                shape.start_fen = random_start_fen(random);
            if (refused)
                shape.max_plies = 0;
            ChessGame game = torvane_test::random_game(random, shape);
            game.set_tag("White", "Engine \"quoted\" 1.0");
            if (refused) {
                std::string result = "1-0 {engine cannot take this position: no}";
                game.set_result(result);
            } else if (game.get_result() == "*" && round % 2) {
                std::string result = "1/2-1/2 {agreed}";
                game.set_result(result);
            }
            out << game.pgn();
        }
    }
    std::string errors;
    const std::string output = pgn_extract(dir, file, errors);
    EXPECT_EQ(errors, "");
    EXPECT_EQ(parse_pgn_extract(output).size(), static_cast<std::size_t>(games));
    // The program reads every game it wrote back, to its last move.
    std::ifstream written(file);
    std::string text((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
    int read = 0;
    for (std::size_t at = text.find("[Event "); at != std::string::npos; at = text.find("[Event ", at + 1)) {
        const std::size_t next = text.find("\n[Event ", at);
        ChessGame game(text.substr(at, next == std::string::npos ? std::string::npos : next + 1 - at));
        EXPECT_NO_THROW(game.goto_end()) << text.substr(at, 400);
        ++read;
    }
    EXPECT_EQ(read, games);
}

}
