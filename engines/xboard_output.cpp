#include "engines/xboard_output.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>
#include <set>
#include <sstream>
#include <vector>

namespace {

// Nodes per second from nodes and a time in centiseconds, without overflow.
std::int64_t nodes_per_second(std::int64_t nodes, std::int32_t centiseconds)
{
    if (centiseconds <= 0 || nodes <= 0)
        return 0;
    const std::int64_t whole = nodes / centiseconds;
    if (whole > std::numeric_limits<std::int64_t>::max() / 100 - 100)
        return std::numeric_limits<std::int64_t>::max();
    return whole * 100 + nodes % centiseconds * 100 / centiseconds;
}

// "12." : a move number as the older move lines begin.
bool is_move_number(const std::string& word)
{
    if (word.size() < 2 || word.back() != '.')
        return false;
    return std::all_of(word.begin(), word.end() - 1, [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// Where the refused text of an error line may begin: after the first colon
// that follows a reason in parentheses after the line's first words ("Error
// (REASON): COMMAND"), whatever the reason holds, else after the line's
// first colon. A reason whose parenthesis never closes ("Error (sorry :-():
// edit") leaves every colon after its opening a candidate: the line sent is
// the text after one of them.
std::vector<std::size_t> naming_colons(const std::string& line)
{
    const std::size_t first_colon = line.find(':');
    const std::size_t open = line.find('(');
    if (first_colon == std::string::npos || open == std::string::npos || open > first_colon)
        return {first_colon};
    int depth = 0;
    for (std::size_t at = open; at < line.size(); ++at) {
        if (line[at] == '(') {
            ++depth;
        } else if (line[at] == ')' && --depth == 0) {
            return {line.find(':', at + 1)};
        }
    }
    std::vector<std::size_t> colons;
    for (std::size_t colon = first_colon; colon != std::string::npos; colon = line.find(':', colon + 1))
        colons.push_back(colon);
    return colons;
}

// The texts an error line may name as refused, without the blanks around
// them: what follows its naming colons, or in a line without a colon the
// first text in quotes.
std::vector<std::string> refused_texts(const std::string& line)
{
    std::vector<std::string> texts;
    if (line.find(':') != std::string::npos) {
        for (const std::size_t colon : naming_colons(line))
            if (colon != std::string::npos)
                texts.push_back(line.substr(colon + 1));
    } else if (const std::size_t open = line.find_first_of("'\""); open != std::string::npos) {
        if (const std::size_t close = line.find(line[open], open + 1); close != std::string::npos)
            texts.push_back(line.substr(open + 1, close - open - 1));
    }
    for (std::string& text : texts) {
        const std::size_t first = text.find_first_not_of(" \t\r");
        text = first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(" \t\r") + 1 - first);
    }
    return texts;
}

// Whether "Illegal move" names a line the driver sends that is not a move
// ("Illegal move: sd 15", "Illegal move (unknown command): hard", "Invalid
// move: #"): engines that read every unknown word as a move refuse commands
// they lack so.
bool names_a_command(const std::string& line)
{
    static const std::set<std::string> commands = {
        "xboard", "protover", "accepted", "uci", "new",  "force", "go",     "?",       "sd",    "st",
        "level",  "nps",      "time",     "otim", "hard", "easy",  "post",   "setboard", "edit", "#",
        "c",      ".",        "ping",     "memory", "cores", "option", "quit"};
    for (const std::string& text : refused_texts(line)) {
        std::string named;
        std::istringstream(text) >> named;
        if (commands.count(named) != 0)
            return true;
    }
    return false;
}

}

std::optional<std::string> xboard_announced_move(const std::string& line)
{
    std::istringstream in(line);
    std::string first, second, third;
    in >> first >> second >> third;
    if (first == "move")
        return second;
    // Only the engine's own move carries "..."; the line that follows it
    // ("My move is : g1f3") repeats the move and is not read again.
    if (is_move_number(first) && second == "..." && !third.empty())
        return third;
    return std::nullopt;
}

bool xboard_error_names(const std::string& error_line, const std::string& sent)
{
    if (sent.empty())
        return false;
    const std::vector<std::string> texts = refused_texts(error_line);
    return std::find(texts.begin(), texts.end(), sent) != texts.end();
}

bool xboard_refuses_position(const std::string& line)
{
    std::istringstream words(line);
    std::string first;
    words >> first;
    std::string rest;
    std::getline(words, rest);
    std::transform(rest.begin(), rest.end(), rest.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return first == "tellusererror" && rest.find("illegal position") != std::string::npos;
}

XboardLineKind classify_xboard_line(const std::string& line)
{
    if (xboard_announced_move(line))
        return XboardLineKind::move;
    std::string first_word;
    std::string second_word;
    std::istringstream(line) >> first_word >> second_word;
    if (first_word == "pong")
        return XboardLineKind::pong;
    if (first_word == "feature")
        return XboardLineKind::feature;
    if (first_word == "Error" || first_word == "tellusererror")
        return XboardLineKind::refused_command;
    if (first_word == "Illegal" || (first_word == "Invalid" && second_word.rfind("move", 0) == 0))
        return names_a_command(line) ? XboardLineKind::refused_command : XboardLineKind::refused_move;
    if (first_word.find("resign") != std::string::npos)
        return XboardLineKind::resignation;
    if (!first_word.empty() && first_word.front() == '#')
        return XboardLineKind::comment;
    if (first_word == "1-0" || first_word == "0-1" || first_word == "1/2-1/2")
        return XboardLineKind::result;
    if (!first_word.empty() && std::isdigit(static_cast<unsigned char>(first_word.front())))
        return XboardLineKind::thinking;
    return XboardLineKind::other;
}

std::string xboard_thinking_to_info(const std::string& line)
{
    std::istringstream in(line);
    // A number that cannot be read (or is out of range) is 0, and so is every
    // later one; a number that ends the line still counts.
    auto next = [&in]<typename Number>(Number& number) {
        if (in.fail())
            return;
        if (!(in >> number))
            number = 0;
    };
    std::int32_t depth = 0, score = 0, centiseconds = 0;
    std::int64_t nodes = 0;
    next(depth);
    next(score);
    next(centiseconds);
    next(nodes);
    std::string rest;
    if (!in.fail())
        std::getline(in, rest);
    return "info depth " + std::to_string(depth) + " score cp " + std::to_string(score) + " time " +
           std::to_string(std::int64_t{centiseconds} * 10) + " nodes " + std::to_string(nodes) + " nps " +
           std::to_string(nodes_per_second(nodes, centiseconds)) + " " + rest;
}
