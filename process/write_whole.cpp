/*
 * Calls write until the whole text is out, each call resuming where the last stopped.
 */
#include "process/write_whole.h"

#include <cerrno>
#include <unistd.h>

int write_whole(int descriptor, std::string_view text)
{
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t written = ::write(descriptor, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        // A zero-byte write would never advance done, so it ends as EIO.
        if (written <= 0) {
            return written < 0 ? errno : EIO;
        }
        done += static_cast<std::size_t>(written);
    }
    return 0;
}
