/*
 * Looks at tournament files for the Tournament menu: lists the ".trn" names of a directory, tells
 * what results a new schedule would overwrite, and reads the leading integer of an iterations
 * text. The three functions keep no shared state.
 */
#include "app/saved_tournaments.h"

#include "files/home_dir.h"
#include "files/system_reason.h"
#include "tournament/file_kind.h"
#include "tournament/tournament.h"
#include "tournament/tournament_load_error.h"

#include <cctype>
#include <exception>
#include <filesystem>
#include <limits>
#include <system_error>

std::vector<std::string> saved_tournament_names(const std::string& directory, std::string* fault)
{
    std::vector<std::string> names;
    std::error_code error;
    std::filesystem::directory_iterator entry(directory, error);
    // The error_code forms of construction and increment never throw; any error ends the loop.
    for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
        const std::filesystem::path& path = entry->path();
        // A named pipe would hold its reader; a folder is listed, and then
        // refused in words.
        if (path.extension() == ".trn" && !is_pipe_device_or_socket(path.string()))
            names.push_back(path.stem().string());
    }
    // fault is set only on an error, and only when a pointer was given.
    if (error && fault)
        *fault = "the folder " + directory + " cannot be read: " + system_reason(error.value());
    return names;
}

std::string results_at_stake(const std::string& name)
{
    const std::string file = name + ".trn";
    Tournament saved;
    std::error_code error;
    // An error in the existence check counts as no file, so no question is asked.
    if (!std::filesystem::exists(HomeDir().tournaments() + file, error))
        return "";
    try {
        saved.load(name);
    } catch (const std::exception& fault) {
        // A file that exists but will not load still counts as something to lose.
        return "\"" + file + "\" exists but cannot be read: " + load_fault_reason(fault) + ".";
    }
    std::size_t played = 0;
    for (const TournamentGame& game : saved.get_games())
        played += game.is_unplayed() ? 0 : 1;
    if (played == 0)
        return "";
    return "\"" + file + "\" holds the results of " + std::to_string(played) + (played == 1 ? " game." : " games.");
}

std::optional<std::int32_t> leading_integer(const std::string& text)
{
    std::size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    const bool negative = at < text.size() && text[at] == '-';
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        ++at;
    const std::size_t digits = at;
    std::int64_t value = 0;
    // beyond is 2147483648, the size of the lowest int32, so "-2147483648" reads, and a longer run
    // of digits stops before the 64-bit sum can overflow.
    constexpr std::int64_t beyond = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at) {
        value = value * 10 + (text[at] - '0');
        if (value > beyond)
            return std::nullopt;
    }
    if (at == digits)
        return std::nullopt;
    value = negative ? -value : value;
    // Positive 2147483648 passes the loop and is refused here; for example, "  -12abc" gives -12.
    if (value > std::numeric_limits<std::int32_t>::max() || value < std::numeric_limits<std::int32_t>::min())
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}
