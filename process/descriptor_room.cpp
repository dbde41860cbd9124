/*
 * Measures how many more descriptors can be opened by trying, and from that finds the open-file
 * limit that would leave room for all wanted.
 */
#include "process/descriptor_room.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

int descriptor_room(int wanted)
{
    std::vector<int> opened;
    opened.reserve(static_cast<std::size_t>(wanted > 0 ? wanted : 0));
    while (static_cast<int>(opened.size()) < wanted) {
        const int descriptor = open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (descriptor < 0) {
            break;
        }
        opened.push_back(descriptor);
    }
    for (const int descriptor : opened) {
        close(descriptor);
    }
    return static_cast<int>(opened.size());
}

int limit_for_room(int wanted)
{
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    // No limit (RLIM_INFINITY) is taken as more than any program opens.
    const rlim_t now = std::min<rlim_t>(limit.rlim_cur, rlim_t{1} << 20);
    // With a limit of 1024, 10 wanted and room for 6, this gives 1024 + 10 - 6 = 1028: the limit
    // raised by the 4 missing.
    return static_cast<int>(now) + wanted - descriptor_room(wanted);
}
