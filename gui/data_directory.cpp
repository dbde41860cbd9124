/*
 * Finds the folder that holds the program's pictures by probing candidate folders in order for one
 * known image, and builds image paths under it. The candidates start as data_folders() and
 * search_data_folders can swap them. data_prefix probes again on every call, so svg_path and
 * data_found follow any swap.
 */
#include "gui/data_directory.h"

#include <filesystem>
#include <system_error>
#include <utility>

namespace {

// The folders data_prefix() searches now.
std::vector<std::string>& searched_folders()
{
    // Copied from data_folders() on first use; after that only search_data_folders changes it.
    static std::vector<std::string> folders(data_folders().begin(), data_folders().end());
    return folders;
}

}

const std::array<const char*, 5>& data_folders()
{
    static const std::array<const char*, 5> folders{"", "/usr/local/bin/", "/usr/local/games/", "/usr/bin/",
                                                    "/usr/games/"};
    return folders;
}

std::vector<std::string> search_data_folders(std::vector<std::string> folders)
{
    // std::exchange installs the new list and returns the old one, so a caller can put it back
    // later.
    return std::exchange(searched_folders(), std::move(folders));
}

const std::vector<std::string>& searched_data_folders()
{
    return searched_folders();
}

std::string data_prefix()
{
    for (const std::string& prefix : searched_folders()) {
        // The error_code overload does not throw, so a folder that cannot be inspected counts as
        // lacking the image.
        std::error_code error;
        if (std::filesystem::exists(svg_path(prefix, "wood_l.svg"), error))
            return prefix;
    }
    return "";
}

std::string svg_path(const std::string& prefix, const std::string& file_name)
{
    return prefix + "torvane.files/svg/" + file_name;
}

std::string svg_path(const std::string& file_name)
{
    return svg_path(data_prefix(), file_name);
}

bool data_found()
{
    std::error_code error;
    return std::filesystem::exists(svg_path("wood_l.svg"), error);
}

std::string missing_pictures_text(const std::vector<std::string>& folders, const std::string& working_directory)
{
    std::string searched;
    for (std::size_t index = 0; index < folders.size(); ++index) {
        // Names are joined with commas and " or " before the last: "", "/usr/bin/" and
        // "/usr/games/" give "the working directory (…), /usr/bin/ or /usr/games/".
        if (index > 0)
            searched += index + 1 == folders.size() ? " or " : ", ";
        searched += folders[index].empty() ? "the working directory (" + working_directory + ")" : folders[index];
    }
    return "The pictures of the board and its buttons were not found: no folder \"torvane.files\" in " + searched +
           ". Installed by \"cmake --install\" under /usr/local or /usr, the program finds them beside it. "
           "Otherwise start it from a folder of yours that holds them or a link to them: installed under another "
           "prefix, such as /opt/torvane, make that link as the README says (ln -s /opt/torvane/bin/torvane.files .).";
}
