/*
 * Checks SelectionGuard's rule as a pure function of earlier calls and elapsed milliseconds, then
 * on a live guard with real sleeps.
 */
#include "gui/selection_guard.h"
#include "tests/support/test_time.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

TEST(SelectionGuardTest, TheFirstCallAndCallsWithinATenthOfASecondAreIgnored)
{
    struct Case {
        std::int64_t calls_before, elapsed_ms;
        bool admitted;
    };
    // 101 ms passes and 100 ms does not, so the gap must exceed a tenth of a second; counts of 0
    // and -1 never pass.
    for (const Case& c : {Case{0, 5000, false}, Case{1, 101, true}, Case{1, 100, false}, Case{7, 0, false},
                          Case{7, 250, true}, Case{-1, 500, false}}) {
        EXPECT_EQ(SelectionGuard::admits(c.calls_before, c.elapsed_ms), c.admitted)
            << c.calls_before << " calls, " << c.elapsed_ms << " ms";
    }
}

TEST(SelectionGuardTest, MeasuresFromTheLastCallLetThrough)
{
    using namespace std::chrono_literals;
    SelectionGuard guard;
    EXPECT_FALSE(guard.admit());
    std::this_thread::sleep_for(torvane_test::scaled(110ms).duration());
    EXPECT_TRUE(guard.admit());
    // Right after a call is let through, the gap restarts from it.
    EXPECT_FALSE(guard.admit());
    std::this_thread::sleep_for(torvane_test::scaled(110ms).duration());
    EXPECT_TRUE(guard.admit());
}

}
