#pragma once

#include "process/message_sink.h"

// The board size asked for on the command line, whose one option is "-s"
// (any word that begins with it) followed by a number of pixels: that
// number, echoed to messages as "boardsize=" and the value, or 0 when the
// value is not wholly a number (echoed as 0). 560 without arguments. The
// board widget changes a size outside 360..1200 or not a multiple of 8; a
// message says so, and which size the board takes. Any other command line
// (an unknown option, a word more, "-s" without its value) gives 560, and a
// message names the first word that is wrong, in the same way.
int board_size_argument(int argc, const char* const* argv, MessageSink& messages);
