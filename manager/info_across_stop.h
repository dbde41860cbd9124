#pragma once

#include <chrono>
#include <optional>
#include <string>

// An engine's "info" line (the text after the word) as the managers take
// it: without the engine's own time and speed ("time N", "nps N") when its
// search began before the program's latest stop ended (since_stop ago, real
// time; none before the first stop). The engine's clock counted that stop,
// whether the engine was stopped with the program (Ctrl+Z) or ran on while
// the program could not see it (SIGSTOP), and a move has one time: the
// program's. A line that reports no time is kept whole, and so is the text
// of "string".
std::string without_time_across_stop(const std::string& info,
                                     std::optional<std::chrono::steady_clock::duration> since_stop);
