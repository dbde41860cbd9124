#include "tournament/tournament.h"

#include "engines/file_replacement.h"
#include "engines/system_reason.h"
#include "tournament/file_kind.h"
#include "tournament/game_line.h"
#include "tournament/tournament_load_error.h"
#include "tournament/tournament_save_error.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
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

std::string without_leading_blanks(const std::string& text)
{
    std::size_t start = text.find_first_not_of(' ');
    return start == std::string::npos ? std::string() : text.substr(start);
}

std::vector<std::string> words_of(const std::string& text)
{
    std::istringstream in(text);
    return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}

// The integer at the start of text (after white space); a text that holds
// none, or one too large, makes the file unreadable.
template <typename Integer = std::int32_t>
Integer integer_of(const std::string& text)
{
    std::istringstream in(text);
    Integer value = 0;
    if (!(in >> value)) {
        throw TournamentLoadError();
    }
    return value;
}

// The length of the event's PGN file in the working directory, where
// TournamentRecord appends the games; 0 when there is no such file.
std::uintmax_t pgn_file_size(const std::string& event)
{
    std::error_code missing;
    const std::uintmax_t size = std::filesystem::file_size(event + ".pgn", missing);
    return missing ? 0 : size;
}

bool starts_with(const std::string& text, const std::string& start)
{
    return text.compare(0, start.size(), start) == 0;
}

// Whether word is the start of a keyword of the file but not the whole of
// it: the last line of a file cut short there.
bool cut_keyword(const std::string& word)
{
    static const char* const keywords[] = {"version",     "event",      "site",        "level",
                                           "type",        "iterations", "rounds",      "parallelgames",
                                           "openingbook", "bothcolors", "randomorder", "ignoretimeloss",
                                           "pgnsize",     "participant", "game"};
    for (const char* keyword : keywords) {
        const std::string whole = keyword;
        if (word.size() < whole.size() && starts_with(whole, word)) {
            return true;
        }
    }
    return false;
}

std::string counted(std::int64_t count, const std::string& what)
{
    return std::to_string(count) + " " + what + (count == 1 ? "" : "s");
}

// A line whose values no save writes.
TournamentLoadError damaged_line(int number, const std::string& reason)
{
    return TournamentLoadError("line " + std::to_string(number) + " is damaged: " + reason);
}

// What reading a tournament's file gave.
struct FileText {
    enum class Status { read, missing, special, read_failed } status = Status::missing;
    std::string text;
    // For special: what the path holds instead of a file.
    std::string kind;
    // For read_failed: the system's reason.
    int error = 0;
};

// The text of the regular file at path. The file is opened without waiting,
// so that a named pipe in its place is refused, not waited on. Only a path
// that leads to nothing is missing: a file that cannot be opened (no
// permission), a socket and a loop of links are told as what they are.
FileText regular_file_text(const std::string& path)
{
    FileText file;
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        const int error = errno;
        struct stat status {};
        if (error == ELOOP) {
            file.status = FileText::Status::special;
            file.kind = "a loop of symbolic links";
        } else if (::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
            file.status = FileText::Status::special;
            file.kind = special_file_words(status.st_mode);
        } else if (error != ENOENT && error != ENOTDIR) {
            file.status = FileText::Status::read_failed;
            file.error = error;
        }
        return file;
    }
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) {
        ::close(descriptor);
        return file;
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(descriptor);
        file.status = FileText::Status::special;
        file.kind = special_file_words(status.st_mode);
        return file;
    }
    file.status = FileText::Status::read;
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(descriptor, buffer, sizeof buffer);
        if (count > 0) {
            file.text.append(buffer, static_cast<std::size_t>(count));
        } else if (count == 0) {
            break;
        } else if (errno != EINTR) {
            file.status = FileText::Status::read_failed;
            file.error = errno;
            break;
        }
    }
    ::close(descriptor);
    return file;
}

// The event named by the first event line of the file at path; none when the
// file cannot be read or has no such line.
std::optional<std::string> event_line_of(const std::string& path)
{
    const FileText file = regular_file_text(path);
    std::istringstream lines(file.text);
    std::string line;
    while (file.status == FileText::Status::read && std::getline(lines, line)) {
        while (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const std::size_t begin = line.find_first_not_of(" \t\v\f");
        if (begin != std::string::npos && line.compare(begin, 5, "event") == 0 &&
            (line.size() == begin + 5 || std::string(" \t\v\f").find(line[begin + 5]) != std::string::npos)) {
            return without_leading_blanks(line.substr(begin + 5));
        }
    }
    return std::nullopt;
}

// The rules of an event name, as the end of a sentence.
std::string event_name_rules()
{
    return "an event must not be empty, hold \"/\" or a line end, begin with \".\", begin or end with a blank or "
           "tab, or be longer than " +
           std::to_string(Tournament::longest_event_name) + " bytes";
}

// Why an event line that names event is refused, for the file of the
// tournament name, with what to write instead.
std::string event_line_refusal(const std::string& event, const std::string& name)
{
    std::string text = event.empty() ? std::string("its event line names no event")
                                     : "its event line names \"" + event + "\", which cannot name a file";
    text += " (" + event_name_rules() + ")";
    if (Tournament::is_valid_event_name(name)) {
        text += ": change it to \"event " + name + "\"";
    }
    return text;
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
    // Everything that must change for it to be read: its name, and its
    // event line when that does not name it as renamed (an earlier version
    // saved the event with the blank).
    const std::string name = trimmed_name(given);
    std::string reason = "its file \"" + given + ".trn\" has a name that begins or ends with a blank or tab, which "
                         "no tournament's name does: to use it, rename it to \"" + name + ".trn\"";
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
    const std::uintmax_t pgn_size = pgn_file_size(m_event);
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
    const FileText file = regular_file_text(path);
    if (file.status == FileText::Status::missing) {
        m_valid = false;
        throw std::logic_error(path + " doesn't exist!");
    }
    m_path = path;
    if (file.status == FileText::Status::special) {
        throw TournamentLoadError("it is " + file.kind + ", not a file: a tournament is read from a plain file only");
    }
    if (file.status == FileText::Status::read_failed) {
        throw TournamentLoadError("it cannot be read: " + system_reason(file.error));
    }
    // A text file holds none: a file whose blocks a crash left zeroed does.
    if (file.text.find('\0') != std::string::npos) {
        throw TournamentLoadError("it holds NUL bytes: the file is damaged");
    }
    // A byte-order mark, which some editors put at the start of a text
    // file, is no part of its first line.
    const std::string_view byte_order_mark = "\xEF\xBB\xBF";
    read_text(file.text.starts_with(byte_order_mark) ? file.text.substr(byte_order_mark.size()) : file.text, name);
}

void Tournament::read_text(const std::string& text, const std::string& name)
{
    bool event_read = false;
    bool type_read = false;
    std::vector<int> game_lines;
    std::size_t start = 0;
    for (int number = 1; start < text.size(); ++number) {
        std::size_t end = std::min(text.find('\n', start), text.size());
        std::string line = text.substr(start, end - start);
        while (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const bool ended = end < text.size();
        try {
            const std::string keyword = read_line(line, number, ended, name);
            event_read = event_read || keyword == "event";
            type_read = type_read || keyword == "type";
            if (keyword == "game") {
                game_lines.push_back(number);
            }
        } catch (const TournamentLoadError& error) {
            if (!error.reason().empty()) {
                throw;
            }
            // The line's reader knows only that it cannot read it: the last
            // line, which every save ends, is then where a cut fell.
            if (!ended) {
                throw TournamentLoadError("its last line, \"" + line + "\", has no line end: the file is cut short");
            }
            throw TournamentLoadError("line " + std::to_string(number) + " cannot be read: " + line);
        }
        start = end + 1;
    }
    check_complete(event_read, type_read);
    check_game_ranges(game_lines);
}

void Tournament::check_complete(bool event_read, bool type_read) const
{
    // Every tournament has them, and every file that a tournament saves
    // names them before its first participant: a file cut anywhere before
    // that is nothing to play, nor to save again under a name made up for it.
    if (!event_read || !type_read || m_participants.empty()) {
        const std::string keyword = !event_read ? "event" : !type_read ? "type" : "participant";
        throw TournamentLoadError("it has no \"" + keyword +
                                  "\" line, which every tournament has: the file is cut short or damaged");
    }
    if (m_participants.size() < 2) {
        throw TournamentLoadError("it lists " + counted(static_cast<std::int64_t>(m_participants.size()), "participant") +
                                  " where a tournament has two or more: the file is cut short");
    }
    const std::int64_t scheduled = scheduled_game_count();
    const auto listed = static_cast<std::int64_t>(m_games.size());
    if (listed < scheduled) {
        throw TournamentLoadError("it holds " + counted(listed, "game") + " where its type, participants and " +
                                  "iterations call for " + std::to_string(scheduled) + ": the file is cut short");
    }
}

std::string Tournament::read_line(const std::string& line, int number, bool ended, const std::string& name)
{
    std::size_t begin = line.find_first_not_of(" \t\v\f");
    if (begin == std::string::npos) {
        return "";
    }
    std::size_t end = std::min(line.find_first_of(" \t\v\f", begin), line.size());
    const std::string keyword = line.substr(begin, end - begin);
    const std::string rest = line.substr(end);
    std::vector<std::string> words = words_of(rest);
    const std::string word = words.empty() ? std::string() : words.front();

    if (keyword == "version") {
        m_version = word;
    } else if (keyword == "event") {
        std::string event = without_leading_blanks(rest);
        if (!is_valid_event_name(event)) {
            throw ended ? TournamentLoadError(event_line_refusal(event, name)) : TournamentLoadError();
        }
        m_event = event;
    } else if (keyword == "site") {
        m_site = without_leading_blanks(rest);
    } else if (keyword == "level") {
        try {
            m_level.set(rest);
        } catch (const std::exception&) {
            throw TournamentLoadError();
        }
    } else if (keyword == "type") {
        if (word.find("match") != std::string::npos) {
            m_type = TournamentType::match;
        } else if (word.find("gauntlet") != std::string::npos) {
            m_type = TournamentType::gauntlet;
        } else if (word.find("roundrobin") != std::string::npos) {
            m_type = TournamentType::roundrobin;
        }
    } else if (keyword == "iterations" || keyword == "rounds") {
        m_iterations = integer_of(rest);
    } else if (keyword == "parallelgames") {
        m_parallelgames = integer_of(rest);
    } else if (keyword == "openingbook") {
        m_openingbook = without_leading_blanks(rest);
        m_nbr_openings = count_openings(m_openingbook);
    } else if (keyword == "bothcolors") {
        m_bothcolors = word == "true";
    } else if (keyword == "randomorder") {
        m_randomorder = word == "true";
    } else if (keyword == "ignoretimeloss") {
        m_ignoretimeloss = word == "true";
    } else if (keyword == "pgnsize") {
        m_pgn_size = integer_of<std::uintmax_t>(rest);
    } else if (keyword == "participant") {
        add_participant(TournamentParticipant(without_leading_blanks(rest)));
    } else if (keyword == "game") {
        // A file cut short within its last game line would score that game
        // with what is left of its result: a cut "result=1-0" is played.
        if (!ended) {
            throw TournamentLoadError("its last line, a game, has no line end: the file is cut short");
        }
        read_game_line(rest, number);
    } else if (!ended && cut_keyword(keyword)) {
        throw TournamentLoadError("its last line, \"" + keyword + "\", has no line end: the file is cut short");
    } else {
        std::cerr << "unknown command \"" << keyword << "\"\n";
    }
    return keyword;
}

void Tournament::read_game_line(const std::string& rest, int line_number)
{
    GameLine line;
    try {
        line = ::read_game_line(words_of(rest), !m_version.empty());
    } catch (const TournamentLoadError& error) {
        if (error.reason().empty()) {
            throw;
        }
        throw damaged_line(line_number, error.reason());
    }
    const std::int32_t listed = static_cast<std::int32_t>(m_participants.size());
    for (std::int32_t player : {line.white, line.black}) {
        if (player < 1 || player > listed) {
            throw damaged_line(line_number, "game " + std::to_string(line.number) + " names participant " +
                                                std::to_string(player) + " where the file lists " +
                                                counted(listed, "participant"));
        }
    }
    // A save writes the games in the order of their numbers.
    if (!m_games.empty() && line.number <= m_games.back().get_number()) {
        throw damaged_line(line_number, "its game number " + std::to_string(line.number) +
                                            " does not follow the number of the game before, " +
                                            std::to_string(m_games.back().get_number()));
    }
    m_nbr_games = line.number;
    TournamentGame game;
    game.set_number(line.number);
    game.set_round_str(line.round);
    game.set_opening(line.opening);
    game.set_white(m_participants[static_cast<std::size_t>(line.white - 1)]);
    game.set_black(m_participants[static_cast<std::size_t>(line.black - 1)]);
    game.set_result(line.result);
    m_games.push_back(game);
}

void Tournament::check_game_ranges(const std::vector<int>& line_numbers) const
{
    // A schedule's round texts: a match's iteration, a gauntlet's iteration
    // and opponent, a round robin's cycle, round and board (an odd field
    // plays with a bye).
    const std::int32_t players = static_cast<std::int32_t>(m_participants.size());
    const std::int32_t even_field = players + players % 2;
    for (std::size_t i = 0; i < m_games.size(); ++i) {
        const TournamentGame& game = m_games[i];
        const int line = line_numbers[i];
        const std::int32_t white = game.get_white().get_number();
        const std::int32_t black = game.get_black().get_number();
        if (m_type == TournamentType::gauntlet && white != 1 && black != 1) {
            throw damaged_line(line, "its pairing " + std::to_string(white) + "-" + std::to_string(black) +
                                         " is no game of a gauntlet, where participant 1 plays every game");
        }
        const std::int32_t parts = 1 + (game.get_cycle() > 0) + (game.get_subround() > 0);
        bool in_range = true;
        switch (m_type) {
        case TournamentType::match:
            in_range = parts == 1;
            break;
        case TournamentType::gauntlet:
            in_range = parts == 2 && game.get_subround() < players;
            break;
        case TournamentType::roundrobin:
            in_range = parts == 3 && game.get_round() < even_field && game.get_subround() <= even_field / 2;
            break;
        }
        // A line without a round leaves it 0.
        if (game.get_round() != 0 && !in_range) {
            throw damaged_line(line, "its round " + game.round_str() + " is no round of a " +
                                         tournament_type_word(m_type) + " of " + counted(players, "participant"));
        }
    }
}
