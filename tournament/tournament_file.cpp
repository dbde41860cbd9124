#include "tournament/tournament.h"

#include "files/file_replacement.h"
#include "files/system_reason.h"
#include "tournament/file_kind.h"
#include "tournament/tournament_file_lines.h"
#include "tournament/tournament_load_error.h"
#include "tournament/tournament_save_error.h"

#include <cerrno>
#include <filesystem>
#include <optional>
#include <stdexcept>

#include <unistd.h>

namespace {

// The file has one line per value: a value with a line end would read back
// as something else.
void require_one_line(const std::string& value, const std::string& what)
{
    if (value.find_first_of("\n\r") != std::string::npos) {
        throw std::logic_error("Tournament::save()  the " + what + " \"" + value + "\" holds a line end");
    }
}

const char* flag_word(bool on) { return on ? "true" : "false"; }

// Why the file at path could not be read, error being the system's error:
// its full name and the system's reason, or, where the folder that holds it
// may not be searched, that folder's.
std::string unreadable_file_words(const std::string& path, int error)
{
    const std::string folder = path.substr(0, path.rfind('/') + 1);
    if (error == EACCES && !folder.empty() && ::access(folder.c_str(), X_OK) != 0) {
        return "the folder " + folder + " that holds it cannot be searched: " + system_reason(errno);
    }
    return "its file " + path + " cannot be opened: " + system_reason(error);
}

// The length of the file at path; 0 when there is no such file.
std::uintmax_t file_size_of(const std::string& path)
{
    std::error_code missing;
    const std::uintmax_t size = std::filesystem::file_size(path, missing);
    return missing ? 0 : size;
}

// The event named by the first event line of the file at path; none when the
// file cannot be read or has no such line.
std::optional<std::string> event_line_of(const std::string& path)
{
    const TournamentFileText file = read_tournament_file(path);
    if (file.status != TournamentFileText::Status::read) {
        return std::nullopt;
    }
    for (const TournamentFileLine& line : tournament_file_lines(file.text)) {
        if (line.keyword == "event") {
            return line_value(line.rest);
        }
    }
    return std::nullopt;
}

}

std::string Tournament::file_path(const std::string& name) const { return m_home.tournaments() + name + ".trn"; }

bool Tournament::names_untrimmed_file(const std::string& given) const
{
    std::error_code missing;
    return trimmed_name(given) != given && std::filesystem::exists(file_path(given), missing);
}

std::string Tournament::saved_name(const std::string& given) const
{
    if (!names_untrimmed_file(given)) {
        return trimmed_name(given);
    }
    if (is_valid_event_name(given)) {
        return given;
    }
    // Everything that must change for it to be read: its name, and its
    // event line when that does not name it as renamed (an earlier version
    // saved the event with the blank).
    const std::string name = trimmed_name(given);
    std::string reason = "its file \"" + given + ".trn\" has a name that begins with a blank or tab, which no "
                         "tournament's name does: to use it, rename it to \"" + name + ".trn\"";
    std::error_code missing;
    if (std::filesystem::exists(file_path(name), missing)) {
        reason += " once the file of that name is out of the way";
    }
    if (event_line_of(file_path(given)) != name) {
        reason += " and change its event line to \"event " + name + "\"";
    }
    throw TournamentLoadError(reason);
}

std::string Tournament::file_text() const
{
    require_one_line(m_site, "site");
    require_one_line(m_openingbook, "opening book");
    std::string text = "version 1.15\n";
    text += "event " + m_event + "\n";
    text += "site  " + m_site + "\n";
    text += "level " + m_level.to_string() + "\n";
    text += "type " + tournament_type_word(m_type) + "\n";
    text += "iterations " + std::to_string(m_iterations) + "\n";
    text += "parallelgames " + std::to_string(m_parallelgames) + "\n";
    if (!m_openingbook.empty()) {
        text += "openingbook " + m_openingbook + "\n";
    }
    text += std::string("bothcolors ") + flag_word(m_bothcolors) + "\n";
    text += std::string("randomorder ") + flag_word(m_randomorder) + "\n";
    text += std::string("ignoretimeloss ") + flag_word(m_ignoretimeloss) + "\n";
    text += "pgnsize " + std::to_string(m_pgn_size.value_or(0)) + "\n";
    for (const TournamentParticipant& participant : m_participants) {
        require_one_line(participant.get_name(), "participant");
        text += "participant " + participant.get_name() + "\n";
    }
    for (const TournamentGame& game : m_games) {
        require_one_line(game.get_result(), "result");
        text += "game " + game.str() + "\n";
    }
    return text;
}

void Tournament::save()
{
    check_event_name(m_event);
    // The length goes with the results written: every game appended so far
    // counts in it, so none of them can later pass for a game whose result
    // was lost.
    const std::uintmax_t pgn_size = file_size_of(pgn_file());
    std::string text;
    {
        // Only the text is made under the lock; the file is written after it
        // is released.
        std::lock_guard lock(m_games_mutex);
        m_pgn_size = pgn_size;
        text = file_text();
    }
    const std::string path = save_path();
    // A save cut short by a kill leaves its temporary file behind.
    remove_left_over_temporaries(m_home.tournaments());
    switch (replace_file(path, text)) {
    case FileReplacement::done:
        return;
    case FileReplacement::open_failed:
        throw TournamentSaveError("Tournament::save()  open tournament failed", path, errno);
    case FileReplacement::write_failed:
        throw TournamentSaveError("Tournament::save()  write tournament failed", path, errno);
    }
}

std::string Tournament::save_path() const { return file_path(m_event); }

void Tournament::load(const std::string& given)
{
    std::lock_guard lock(m_games_mutex);
    start_afresh();
    // The file refused is the one its readers name.
    if (names_untrimmed_file(given)) {
        m_path = file_path(given);
    }
    const std::string name = saved_name(given);
    std::string path = file_path(name);
    const TournamentFileText file = read_tournament_file(path);
    if (file.status == TournamentFileText::Status::missing) {
        m_valid = false;
        throw std::logic_error(path + " doesn't exist!");
    }
    m_path = path;
    if (file.status == TournamentFileText::Status::special) {
        throw TournamentLoadError(not_a_file(file.kind) + ": a tournament is read from a plain file only");
    }
    if (file.status == TournamentFileText::Status::read_failed) {
        // Its readers say that it cannot be read: the file, or the folder
        // that keeps it from being reached, and the system's reason.
        throw TournamentLoadError(unreadable_file_words(path, file.error));
    }
    // A text file holds none: a file whose blocks a crash left zeroed does.
    if (file.text.find('\0') != std::string::npos) {
        throw TournamentLoadError("it holds NUL bytes: the file is damaged");
    }
    read_text(file.text, name);
}
