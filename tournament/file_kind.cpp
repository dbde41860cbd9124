/*
 * Puts the mode of something that is not a regular file into words, and tells, with links
 * followed, whether a path holds something that is neither a regular file nor a folder.
 */
#include "tournament/file_kind.h"

#include <sys/stat.h>

std::string file_kind_words(mode_t mode)
{
    if (S_ISREG(mode)) {
        return "";
    }
    if (S_ISDIR(mode)) {
        return "a folder";
    }
    if (S_ISFIFO(mode)) {
        return "a named pipe (FIFO)";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    return "a device";
}

std::string not_a_file(const std::string& kind) { return "it is " + kind + ", not a file"; }

bool is_pipe_device_or_socket(const std::string& path)
{
    struct stat status {};
    // A failed stat, a missing path included, answers false.
    return ::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode);
}
