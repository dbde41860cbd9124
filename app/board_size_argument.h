#pragma once

#include <ostream>

// The board size asked for on the command line: 560 unless there are exactly
// two arguments and the first begins with "-s"; then the number that the
// second begins with (0 when it does not begin with one), echoed on err as
// "boardsize=" and the value. The board widget changes a size outside
// 360..1200 or not a multiple of 8; a line on err says so, and which size the
// board takes.
int board_size_argument(int argc, const char* const* argv, std::ostream& err);
