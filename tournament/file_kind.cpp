#include "tournament/file_kind.h"

#include <sys/stat.h>

std::string special_file_words(mode_t mode)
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

std::string special_file_at(const std::string& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        return "";
    }
    return special_file_words(status.st_mode);
}

std::string waiting_file_at(const std::string& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || S_ISDIR(status.st_mode)) {
        return "";
    }
    return special_file_words(status.st_mode);
}
