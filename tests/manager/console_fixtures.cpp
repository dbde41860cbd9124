/*
 * Helpers for console tests: they write the files a run reads (engine wrapper scripts,
 * engines.cfg, tournament ".trn" files) into a session's directory, drive the console and collect
 * the lines it prints, and judge positions with the move generator. The overloads that take a
 * ConsoleSession only pass its directory on to the directory versions. answer_to uses the known
 * reply of a second command to find where the first command's answer ends.
 */
#include "tests/manager/console_fixtures.h"

#include "core/move_generator.h"
#include "core/move_list.h"
#include "manager/game_result.h"
#include "tests/support/peer_programs.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace torvane_test {

namespace {

void write_text(const std::string& dir, const std::string& name, const std::string& text)
{
    const std::filesystem::path path = std::filesystem::path(dir) / name;
    // Creates missing folders, so names such as "tournaments/x.trn" can be written in a fresh
    // directory.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
    // A stream that failed to open or write fails the flush, so a file that cannot be written
    // throws instead of being left silently short.
    if (!out.flush()) {
        throw std::runtime_error("write_text: cannot write " + path.string());
    }
}

// Whether the side to move can mate at once.
bool mate_in_one(const ChessPosition& position)
{
    MoveList moves;
    MoveGenerator generator;
    generator.generate(position, moves);
    // Each candidate move is played on a copy, so the caller's position is left unchanged.
    return std::any_of(moves.begin(), moves.end(), [&position](const Move& move) {
        ChessPosition after = position;
        after.make_move(move);
        return after.is_checkmate();
    });
}

}

// Searching backwards from position 0 can only match at the very start; an empty start always
// matches.
bool starts_with(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

bool contains(const Lines& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

Lines answer_to(ConsoleSession& console, const std::string& line)
{
    console.send(line);
    console.send("0 setboard marker");
    Lines lines = console.lines_until([](const std::string& seen) { return seen.find("marker") != std::string::npos; });
    // The last line collected is the reply to the marker command, so it is dropped and only the
    // first command's lines remain.
    lines.pop_back();
    return lines;
}

bool play_legal(ChessPosition& position, const std::string& text)
{
    MoveList moves;
    MoveGenerator generator;
    generator.generate(position, moves);
    for (const Move& move : moves) {
        // The text must equal the move's own coordinate spelling; if no move matches, the position
        // stays unchanged and the result is false.
        if (move.to_string() == text) {
            position.make_move(move);
            return true;
        }
    }
    return false;
}

std::string quiet_user_move(const ChessPosition& position)
{
    MoveList moves;
    MoveGenerator generator;
    generator.generate(position, moves);
    for (const Move& move : moves) {
        ChessPosition after = position;
        after.make_move(move);
        MoveGenerator check;
        // "*" means the game goes on after the move, and the opponent must then have no mate at
        // once either.
        if (game_result(after, check) == "*" && !mate_in_one(after)) {
            return move.to_string();
        }
    }
    return "";
}

std::string write_engine_wrapper(const std::string& dir, const std::string& name, const std::string& program,
                                 const std::map<std::string, std::string>& environment, const std::string& commands)
{
    // The given commands come before the exports and the exec, so they run again at every start of
    // the engine; exec makes the engine take over the shell's process.
    std::string script = "#!/bin/sh\n" + commands;
    for (const auto& [variable, value] : environment) {
        script += "export " + variable + "=" + quoted(value) + "\n";
    }
    script += "exec " + quoted(program) + "\n";
    write_text(dir, name, script);
    const std::string path = dir + "/" + name;
    // Sets the permissions to owner read, write and execute, so the script can be started as a
    // program.
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path;
}

std::string scripted_fake_engine(const std::string& dir, const std::string& name, const std::string& moves,
                                 const std::string& program, std::map<std::string, std::string> more,
                                 const std::string& commands)
{
    // Any TORVANE_FAKE_MOVES already in more is replaced by moves.
    more["TORVANE_FAKE_MOVES"] = moves;
    return write_engine_wrapper(dir, name, ConsoleSession::fake_engine(program), more, commands);
}

std::string commands_blocking_file(const std::string& path)
{
    const std::string file = quoted(path);
    const std::string mark = quoted(path + ".blocked");
    // Once the ".blocked" mark exists, later starts skip the block. For example, with
    // "tournaments/E.trn" the file moves to "tournaments/E.trn.aside", a directory takes its name,
    // and "tournaments/E.trn.blocked" is created.
    return "[ -e " + mark + " ] || { mv " + file + " " + quoted(path + ".aside") + " && mkdir " + file + " && : >" + mark +
           "; }\n";
}

void write_engines_cfg(const std::string& dir, const std::vector<InstalledEngine>& engines)
{
    std::string text;
    for (const InstalledEngine& engine : engines) {
        text += "name " + engine.name + "\nfilename " + engine.path + "\nprotocol " + engine.protocol + "\n";
        for (const std::string& option : engine.options) {
            text += "setoption name " + option + "\n";
        }
        text += "\n";
    }
    write_text(dir, "engines.cfg", text);
}

void write_tournament(const std::string& dir, const TournamentFile& tournament, const std::string& file_name)
{
    std::string text = "version 1.15\nevent " + tournament.event + "\nsite  Test site\nlevel " + tournament.level +
                       "\ntype " + tournament.type + "\niterations 1\nparallelgames 1\n";
    if (!tournament.suite.empty()) {
        text += "openingbook " + tournament.suite + "\n";
    }
    text += "bothcolors false\nrandomorder false\nignoretimeloss " +
            std::string(tournament.ignore_time_loss ? "true" : "false") + "\n";
    if (tournament.pgn_size) {
        text += "pgnsize " + std::to_string(*tournament.pgn_size) + "\n";
    }
    for (const std::string& participant : tournament.participants) {
        text += "participant " + participant + "\n";
    }
    int number = 0;
    for (const TournamentFile::Game& game : tournament.games) {
        const std::string count = std::to_string(++number);
        // Right-aligns the game number in seven characters, so game 1 is written as "game"
        // followed by six spaces and "1".
        text += "game " + std::string(7 - count.size(), ' ') + count + "   round=" + game.round +
                "   opening=" + std::to_string(game.opening) + "  pairing=" + std::to_string(game.white) + "-" +
                std::to_string(game.black) + "   result=" + game.result + "\n";
    }
    // Without a file name, the event's name becomes the file's name.
    write_text(dir, "tournaments/" + (file_name.empty() ? tournament.event : file_name) + ".trn", text);
}

std::string write_engine_wrapper(const ConsoleSession& console, const std::string& name, const std::string& program,
                                 const std::map<std::string, std::string>& environment)
{
    return write_engine_wrapper(console.dir(), name, program, environment);
}

void write_engines_cfg(const ConsoleSession& console, const std::vector<InstalledEngine>& engines)
{
    write_engines_cfg(console.dir(), engines);
}

void write_tournament(const ConsoleSession& console, const TournamentFile& tournament, const std::string& file_name)
{
    write_tournament(console.dir(), tournament, file_name);
}

std::vector<std::string> play_tournament(ConsoleSession& console, const std::string& name, Bound timeout)
{
    console.send("0 load_tournament " + name);
    console.send("0 start_tournament");
    return console.lines_until("tournament_finished", timeout);
}

bool is_result_line(const std::string& line)
{
    // The " {" after the score separates result lines from other lines that also contain a score,
    // such as "telluser result: 1-0".
    return starts_with(line, "1-0 {") || starts_with(line, "0-1 {") || starts_with(line, "1/2-1/2 {");
}

std::vector<std::string> result_lines(const std::vector<std::string>& lines)
{
    std::vector<std::string> results;
    for (const std::string& line : lines) {
        if (is_result_line(line)) {
            results.push_back(line);
        }
    }
    return results;
}

std::string in_full(std::string text, const std::string& dir)
{
    for (const std::string relative : {"./tournaments/", "./engines.cfg"}) {
        for (std::size_t at = 0; (at = text.find(relative, at)) != std::string::npos;) {
            // Only the leading "." is replaced by dir. For example, with dir "/w", "./engines.cfg"
            // becomes "/w/engines.cfg".
            text.replace(at, 1, dir);
            // Skips past the text just rewritten, whose length is now dir.size() + relative.size()
            // - 1, so the search goes on after it and never matches inside dir.
            at += dir.size() + relative.size() - 1;
        }
    }
    return text;
}

}
