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
    const char* const end = text + std::strlen(text);
    const auto [stop, error] = std::from_chars(text, end, number);
    return error == std::errc() && stop == end && stop != text;
}

// Says what is wrong with a command line that does not ask for a size.
void tell_wrong_command_line(int argc, const char* const* argv, std::ostream& err)
{
    const char* const syntax = "(the one option is -s and a board size in pixels, 360 to 1200)";
    err << "torvane: ";
    if (is_size_option(argv[1]) && argc == 2)
        err << "the option \"" << argv[1] << "\" needs a board size in pixels (360 to 1200)";
    else if (is_size_option(argv[1]))
        err << "unexpected argument \"" << argv[3] << "\" " << syntax;
    else if (argv[1][0] == '-')
        err << "unknown option \"" << argv[1] << "\" " << syntax;
    else
        err << "unexpected argument \"" << argv[1] << "\" " << syntax;
    err << ": the board is " << default_size << " pixels wide" << std::endl;
}

}

int board_size_argument(int argc, const char* const* argv, std::ostream& err)
{
    if (argc < 2)
        return default_size;
    if (argc != 3 || !is_size_option(argv[1])) {
        tell_wrong_command_line(argc, argv, err);
        return default_size;
    }
    int size = 0;
    const bool number = read_number(argv[2], size);
    if (!number)
        size = 0;
    err << "boardsize=" << size << std::endl;
    const int used = checked_board_size(size);
    if (!number)
        err << "torvane: the board size \"" << argv[2] << "\" is not a number of pixels (360 to 1200): the board is "
            << used << " pixels wide" << std::endl;
    else if (size < 360 || size > 1200)
        err << "torvane: the board size " << size << " is outside 360 to 1200 pixels: the board is " << used
            << " pixels wide" << std::endl;
    else if (used != size)
        err << "torvane: the board size " << size << " is no multiple of 8: the board is " << used
            << " pixels wide" << std::endl;
    return size;
}
