#include "tournament/tournament_argument.h"

#include "tournament/tournament.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

std::string tournament_name_of_argument(const std::string& argument, const std::string& tournaments_folder)
{
    namespace fs = std::filesystem;
    std::error_code missing;
    const std::string trimmed = Tournament::trimmed_name(argument);
    // No tournament's name holds a "/".
    if (trimmed.find('/') == std::string::npos &&
        fs::exists(fs::symlink_status(tournaments_folder + trimmed + ".trn", missing))) {
        return argument;
    }
    const bool file_name = trimmed.ends_with(".trn") && trimmed.size() > 4;
    const std::string stem = file_name ? trimmed.substr(0, trimmed.size() - 4) : trimmed;
    const std::size_t slash = stem.rfind('/');
    if (slash == std::string::npos) {
        return stem;
    }
    const std::string name = stem.substr(slash + 1);
    const fs::path folder = slash == 0 ? fs::path("/") : fs::path(stem.substr(0, slash));
    if (!name.empty() &&
        (fs::equivalent(folder, tournaments_folder, missing) || fs::equivalent(folder, ".", missing))) {
        return name;
    }
    throw std::invalid_argument("\"" + argument + "\" is no tournament of the folder " + tournaments_folder +
                                ": give the tournament's name, which is the name of its file there without "
                                "\".trn\"");
}
