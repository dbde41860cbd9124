#pragma once

#include <string_view>

// Writes all of text to the descriptor, going on after a signal interrupts
// a write; the errno of a write that failed (EIO for one that wrote
// nothing), 0 when all was written.
int write_whole(int descriptor, std::string_view text);
