/*
 * Turns the command line into the board size in pixels and writes each complaint, and the echo of
 * the value, to the message sink. Only the shape "-s VALUE" is read as a size; any other command
 * line with arguments is described by tell_wrong_command_line and gives default_size.
 * checked_board_size supplies the size the board takes, which only the messages use: the function
 * returns the value as read.
 */
#include "app/board_size_argument.h"

#include "gui/board_geometry.h"

#include <charconv>
#include <cstring>
#include <string>
#include <system_error>

namespace {

constexpr int default_size = 560;

bool is_size_option(const char* word) { return std::strncmp(word, "-s", 2) == 0; }

// Reads the text into number; false when it is not wholly a number.
bool read_number(const char* text, int& number)
{
    // from_chars takes a leading minus but no plus or blank, so "-5" reads as -5 and is then
    // reported as out of range. The stop == end test turns away trailing text such as "600px", and
    // a number too large for int reports an error.
    const char* const end = text + std::strlen(text);
    const auto [stop, error] = std::from_chars(text, end, number);
    return error == std::errc() && stop == end && stop != text;
}

// Says what is wrong with a command line that does not ask for a size.
void tell_wrong_command_line(int argc, const char* const* argv, MessageSink& messages)
{
    const std::string syntax = " (the one option is -s and a board size in pixels, 360 to 1200)";
    std::string wrong;
    // This is reached only with at least one argument that is not exactly "-s" and a value. So a
    // leading "-s" means either no value (argc 2) or at least one extra word, and argv[3] is then
    // the first extra word: "-s 600 x" names "x".
    if (is_size_option(argv[1]) && argc == 2)
        wrong = "the option \"" + std::string(argv[1]) + "\" needs a board size in pixels (360 to 1200)";
    else if (is_size_option(argv[1]))
        wrong = "unexpected argument \"" + std::string(argv[3]) + "\"" + syntax;
    else if (argv[1][0] == '-')
        wrong = "unknown option \"" + std::string(argv[1]) + "\"" + syntax;
    else
        wrong = "unexpected argument \"" + std::string(argv[1]) + "\"" + syntax;
    messages.say(wrong + ": the board is " + std::to_string(default_size) + " pixels wide");
}

}

int board_size_argument(int argc, const char* const* argv, MessageSink& messages)
{
    if (argc < 2)
        return default_size;
    if (argc != 3 || !is_size_option(argv[1])) {
        tell_wrong_command_line(argc, argv, messages);
        return default_size;
    }
    int size = 0;
    const bool number = read_number(argv[2], size);
    // from_chars may already have stored a leading part (600 for "600px"), so a failed read is
    // reset to the 0 that the echo shows.
    if (!number)
        size = 0;
    messages.say("boardsize=" + std::to_string(size));
    const int used = checked_board_size(size);
    const std::string taken = ": the board is " + std::to_string(used) + " pixels wide";
    if (!number)
        messages.say("the board size \"" + std::string(argv[2]) + "\" is not a number of pixels (360 to 1200)" + taken);
    else if (size < 360 || size > 1200)
        messages.say("the board size " + std::to_string(size) + " is outside 360 to 1200 pixels" + taken);
    else if (used != size)
        messages.say("the board size " + std::to_string(size) + " is no multiple of 8" + taken);
    return size;
}
