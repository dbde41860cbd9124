#pragma once

#include <optional>
#include <string>

namespace torvane_test {

// Words telling that the machine is too busy for a time bound to tell a
// fault from a wait for the processor: its load (the processes running or
// waiting to run, averaged over the last minute) is at least twice its
// cores. Nothing on a machine less busy, where the bound holds. A test whose
// time is over its bound gives these words instead of failing, and fails
// when there are none.
std::optional<std::string> too_busy_to_judge();

}
