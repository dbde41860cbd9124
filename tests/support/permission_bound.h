#pragma once

#include <functional>
#include <string>

namespace torvane_test {

// Runs body on a thread of its own whose child programs are bound by the
// files' permissions as an ordinary user's programs are, whoever runs the
// test: as root (CI), they start without the capabilities that pass over
// permissions (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER). Nothing
// else of the test changes. Returns "" once body has run, or why the
// capabilities could not be dropped (body does not run then).
std::string run_bound_by_permissions(const std::function<void()>& body);

}
