/*
 * Compares the one-minute load average with twice the core count, and words a busy machine as an
 * excuse for an overrun bound.
 */
#include "tests/support/machine_load.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <thread>

namespace torvane_test {

std::optional<std::string> too_busy_to_judge()
{
    constexpr double busy_load_per_core = 2.0;
    double load = 0;
    std::ifstream("/proc/loadavg") >> load;
    // hardware_concurrency may return 0 when the count is unknown, so at least one core is
    // assumed.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    if (load < busy_load_per_core * cores)
        return std::nullopt;
    std::ostringstream words;
    words << "the machine was too busy to judge the time (load " << load << " on " << cores << " cores)";
    return words.str();
}

}
