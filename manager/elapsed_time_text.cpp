#include "manager/elapsed_time_text.h"

#include <cmath>
#include <cstdint>
#include <limits>

std::optional<std::string> elapsed_time_text(double milliseconds)
{
    // The bound is 2^63 exactly as a double: every time below it fits.
    constexpr double beyond = static_cast<double>(std::numeric_limits<std::int64_t>::max());
    if (!(milliseconds >= 0 && milliseconds < beyond)) {
        return std::nullopt;
    }
    const auto seconds = static_cast<std::int64_t>(std::llround(milliseconds / 1000));
    return std::to_string(seconds / 3600) + ":" + std::to_string(seconds / 60 % 60) + ":" +
           std::to_string(seconds % 60);
}
