#include "process/descriptor_room.h"

#include <fcntl.h>
#include <unistd.h>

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
