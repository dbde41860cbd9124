#include "files/home_dir.h"

#include "files/system_reason.h"

#include <cerrno>
#include <filesystem>
#include <stdexcept>

#include <sys/stat.h>

namespace {

// The component of an absolute path at the given position (0 the first),
// empty when the path has fewer; empty components ("//") are skipped.
std::string component(const std::string& path, int index)
{
    std::size_t begin = 0;
    int found = -1;
    while (begin < path.size()) {
        while (begin < path.size() && path[begin] == '/') {
            ++begin;
        }
        std::size_t end = path.find('/', begin);
        if (end == std::string::npos) {
            end = path.size();
        }
        if (end > begin && ++found == index) {
            return path.substr(begin, end - begin);
        }
        begin = end;
    }
    return "";
}

// The user's folder below /home that the working directory is in; "" when
// it is in none (outside /home, or /home itself).
std::string user_of(const std::string& working_directory)
{
    return component(working_directory, 0) == "home" ? component(working_directory, 1) : "";
}

// Where the per-user files are kept for the working directory, as advice
// to a user whose directory cannot be made there.
std::string where_files_are_kept(const std::string& working_directory)
{
    if (user_of(working_directory).empty()) {
        return "Started outside /home, the program keeps engines.cfg and tournaments/ in the folder it is started "
               "from: start it in a folder you can write, or below your home folder.";
    }
    return "Started below /home/<user>, the program keeps engines.cfg and tournaments/ in "
           "/home/<user>/.torvanechess/: start it below your own home folder.";
}

// Makes the directory (named in full) unless a directory is there already.
void create_if_missing(const std::string& directory, const std::string& advice)
{
    struct stat status {};
    if (::stat(directory.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
        return;
    }
    if (::mkdir(directory.c_str(), 0777) == 0) {
        return;
    }
    const int error = errno;
    const std::string reason =
        error == EEXIST ? std::string("something that is no folder has its name") : system_reason(error);
    throw std::runtime_error("The folder " + directory + " cannot be made: " + reason + ". " + advice);
}

}

std::string HomeDir::directory_for(const std::string& working_directory)
{
    const std::string user = user_of(working_directory);
    if (!user.empty()) {
        return "/home/" + user + "/.torvanechess/";
    }
    // The working folder itself, named in full.
    std::string folder = working_directory;
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    return folder == "/" ? folder : folder + "/";
}

HomeDir::HomeDir()
{
    std::error_code error;
    const std::string working = std::filesystem::current_path(error).string();
    if (error) {
        throw std::runtime_error("The folder the program was started in cannot be found: " +
                                 system_reason(error.value()) + ". Start it in a folder that exists.");
    }
    const std::string path = directory_for(working);
    const std::string advice = where_files_are_kept(working);
    create_if_missing(path, advice);
    create_if_missing(path + "tournaments/", advice);
    m_path = path;
}
