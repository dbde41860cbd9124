#include "tests/support/test_time.h"

#include <algorithm>
#include <cmath>

namespace torvane_test {

double time_factor()
{
    // Both set by CMake when the tree is configured, the CTest timeouts from them.
    return TORVANE_TEST_BUILD_SLOWDOWN * (TORVANE_TEST_SLOWDOWN_HUNDREDTHS / 100.0);
}

ScaledBound scaled(Bound plain)
{
    return ScaledBound(std::chrono::milliseconds(static_cast<long long>(std::ceil(plain.plain().count() * time_factor()))));
}

ScaledBound scaled_below(Bound plain, std::chrono::milliseconds program_timeout)
{
    return ScaledBound(std::min(scaled(plain).duration(), program_timeout));
}

}
