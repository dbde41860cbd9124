#include "tournament/file_kind.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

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

std::string unfit_output_at(const std::string& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0) {
        return special_file_words(status.st_mode);
    }
    const int error = errno;
    struct stat link {};
    if (error != ENOENT || ::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) {
        return "";
    }
    std::vector<char> target(static_cast<std::size_t>(link.st_size > 0 ? link.st_size : 255) + 1);
    const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
    const std::string named = length < 0 ? std::string() : std::string(target.data(), static_cast<std::size_t>(length));
    return "a link to a missing file (\"" + named + "\")";
}
