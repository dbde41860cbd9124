#include "app/board_size_argument.h"

#include "gui/board_geometry.h"

#include <sstream>
#include <string>

int board_size_argument(int argc, const char* const* argv, std::ostream& err)
{
    constexpr int default_size = 560;
    if (argc != 3 || std::string(argv[1]).rfind("-s", 0) != 0)
        return default_size;
    std::istringstream text(argv[2]);
    int size = 0;
    const bool number = static_cast<bool>(text >> size);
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
