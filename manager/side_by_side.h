#pragma once

#include <functional>

// Runs both at once, the second on a thread of its own, and returns when
// both have: for two waits that need not add up, such as the quits of two
// engines that each may take their whole bound. When no thread can be
// started, the second runs after the first. An exception of either is
// passed on once both have ended.
void side_by_side(const std::function<void()>& first, const std::function<void()>& second);
