#include "tests/support/permission_bound.h"

#include <cerrno>
#include <cstring>
#include <thread>

#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace torvane_test {

namespace {

constexpr int overriding[] = {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER};

// Takes the capabilities out of the calling thread's bounding and inheritable
// sets, and clears its ambient set: a program it starts as root gets its
// capabilities from those sets, so it starts without them. Capabilities
// belong to a thread: the test's other threads keep theirs.
std::string drop_overriding_capabilities()
{
    for (const int capability : overriding) {
        if (::prctl(PR_CAPBSET_DROP, capability, 0, 0, 0) != 0) {
            return std::string("the capability bounding set cannot be lowered: ") + std::strerror(errno);
        }
    }
    if (::prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_CLEAR_ALL, 0, 0, 0) != 0 && errno != EINVAL) {
        return std::string("the ambient capabilities cannot be cleared: ") + std::strerror(errno);
    }
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct sets[_LINUX_CAPABILITY_U32S_3]{};
    if (::syscall(SYS_capget, &header, sets) != 0) {
        return std::string("the capabilities cannot be read: ") + std::strerror(errno);
    }
    for (const int capability : overriding) {
        sets[capability / 32].inheritable &= ~(1u << (capability % 32));
    }
    if (::syscall(SYS_capset, &header, sets) != 0) {
        return std::string("the inheritable capabilities cannot be lowered: ") + std::strerror(errno);
    }
    return "";
}

}

std::string run_bound_by_permissions(const std::function<void()>& body)
{
    std::string fault;
    std::thread bound([&] {
        if (::geteuid() == 0) {
            fault = drop_overriding_capabilities();
        }
        if (fault.empty()) {
            body();
        }
    });
    bound.join();
    return fault;
}

}
