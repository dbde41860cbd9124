#include "tournament/tournament_argument.h"

#include "files/home_dir.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace {

namespace fs = std::filesystem;

const std::string file_end = ".trn";

// Whether anything is at the path, a dangling link too; a path that cannot
// be looked at (a folder on the way that may not be searched) may hold the
// file, and its reading says why it cannot be read.
bool present(const fs::path& path)
{
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    return fs::exists(status) || (error && error != std::errc::no_such_file_or_directory &&
                                  error != std::errc::not_a_directory);
}

bool same_file(const fs::path& one, const fs::path& other)
{
    std::error_code error;
    return fs::equivalent(one, other, error);
}

// The full path of a path from the working directory, for the user.
std::string full_path(const fs::path& path)
{
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error);
    return (error ? path : absolute.lexically_normal()).string();
}

// Why the argument, which names file, names no tournament of the folder.
std::invalid_argument file_elsewhere(const std::string& argument, const fs::path& file, const std::string& folder)
{
    const std::string name = file.stem().string();
    std::string advice = "Give the name of a tournament saved there (its file's name without \".trn\").";
    if (!name.empty() && present(folder + name + file_end)) {
        advice = "Give the tournament's name, \"" + name + "\", to play the one saved there.";
    }
    return std::invalid_argument("\"" + argument + "\" names " + full_path(file) +
                                 ", which is not in the tournaments folder " + full_path(folder) +
                                 ": a tournament is played only from its file there. " + advice);
}

bool is_folder(const std::string& path)
{
    std::error_code error;
    return fs::is_directory(path, error);
}

// Why an argument that names a folder ("tournaments/", "..", "/tmp"), or
// that ends as only a folder's path does ("x/") where there is none, names
// no tournament.
std::invalid_argument folder_given(const std::string& argument, const std::string& folder)
{
    const std::string named = is_folder(argument) ? "a folder, " + full_path(argument) + ","
                                                  : full_path(argument) + ", which does not exist,";
    return std::invalid_argument("\"" + argument + "\" names " + named +
                                 " and no tournament: give the name of a tournament saved in the tournaments folder " +
                                 full_path(folder) + " (its file's name without \".trn\").");
}

std::logic_error missing(const std::string& path) { return std::logic_error(path + " doesn't exist!"); }

}

std::string tournament_name_of_argument(const std::string& argument, const std::string& tournaments_folder)
{
    const bool ends_as_file = argument.size() > file_end.size() && argument.ends_with(file_end);
    if (argument.find('/') == std::string::npos) {
        // No tournament's name holds a "/": the argument is a name, or the
        // name of a file of the tournaments folder.
        if (present(tournaments_folder + argument + file_end)) {
            return argument;
        }
        if (is_folder(argument)) {
            throw folder_given(argument, tournaments_folder);
        }
        if (!ends_as_file) {
            throw missing(tournaments_folder + argument + file_end);
        }
        const std::string file = tournaments_folder + argument;
        if (present(argument) && !same_file(argument, file)) {
            throw file_elsewhere(argument, argument, tournaments_folder);
        }
        if (!present(file)) {
            throw missing(file);
        }
        return argument.substr(0, argument.size() - file_end.size());
    }
    const std::string last = fs::path(argument).filename().string();
    if (last.empty() || last == "." || last == ".." || (is_folder(argument) && !present(argument + file_end))) {
        throw folder_given(argument, tournaments_folder);
    }
    const fs::path file = present(argument + file_end) || !ends_as_file ? argument + file_end : argument;
    const fs::path folder = file.parent_path().empty() ? fs::path("/") : file.parent_path();
    const std::string name = file.stem().string();
    if (name.empty() || !same_file(folder, tournaments_folder)) {
        throw file_elsewhere(argument, file, tournaments_folder);
    }
    if (!present(tournaments_folder + name + file_end)) {
        throw missing(tournaments_folder + name + file_end);
    }
    return name;
}

std::string tournament_name_of_argument(const std::string& argument)
{
    return tournament_name_of_argument(argument, HomeDir().tournaments());
}
