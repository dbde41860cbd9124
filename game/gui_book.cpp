#include "game/gui_book.h"

#include "core/chess_position.h"
#include "files/byte_order_mark.h"
#include "game/chess_game.h"
#include "game/suite_entry_error.h"
#include "game/unplayable_move.h"
#include "process/program_messages.h"

#include <cerrno>
#include <exception>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool ends_with(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Drops the CR of a CR LF line end; true when the line holds more than blanks,
// that is when it is an entry of an EPD suite.
bool strip_cr_and_check_entry(std::string& line)
{
    while (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line.find_first_not_of(" \t") != std::string::npos;
}

// A position needs all four EPD fields: placement, side, castling, en passant.
bool has_four_fields(const std::string& line)
{
    std::istringstream words(line);
    std::string word;
    int fields = 0;
    while (fields < 4 && words >> word)
        ++fields;
    return fields == 4;
}

// Opens the file without waiting (a named pipe or a device in its place
// cannot hold the program): its descriptor, or -1 when it is no plain file
// that can be read.
int open_plain_file(const std::string& name)
{
    const int descriptor = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat status {};
    if (descriptor >= 0 && (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))) {
        ::close(descriptor);
        return -1;
    }
    return descriptor;
}

// The whole file that descriptor has open, which is closed, without a
// byte-order mark at its start; none when it cannot be read.
std::optional<std::string> read_whole(int descriptor)
{
    if (descriptor < 0)
        return std::nullopt;
    std::string text;
    char block[65536];
    ssize_t count = 0;
    while ((count = ::read(descriptor, block, sizeof block)) != 0) {
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            ::close(descriptor);
            return std::nullopt;
        }
        text.append(block, static_cast<std::size_t>(count));
    }
    ::close(descriptor);
    return std::string(without_byte_order_mark(text));
}

// An entry's text as the user reads it in a message: one line, blanks run
// together, cut after about sixty bytes (never inside a UTF-8 character).
std::string shown_entry(const std::string& text)
{
    std::string shown;
    for (char c : text) {
        const bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\r';
        if (!blank)
            shown += c;
        else if (!shown.empty() && shown.back() != ' ')
            shown += ' ';
    }
    while (!shown.empty() && shown.back() == ' ')
        shown.pop_back();
    constexpr std::size_t longest = 60;
    if (shown.size() > longest) {
        std::size_t cut = longest;
        while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80)
            --cut;
        shown = shown.substr(0, cut) + "...";
    }
    return '"' + shown + '"';
}

// Why the position reader refused an entry, as the end of the words that
// name it: ": " and the reader's words after the operation it names first
// (its last run of three blanks, on its first line); nothing when those
// words still name code.
std::string reader_fault(const std::string& what)
{
    const std::string line = what.substr(0, what.find('\n'));
    const std::size_t passed = line.rfind("   ");
    const std::string fault = passed == std::string::npos ? line : line.substr(passed + 3);
    return fault.find("::") == std::string::npos ? ": " + fault : "";
}

// The movetext of a suite game's text: what follows its tag section.
std::string movetext(const std::string& game_text)
{
    std::istringstream lines(game_text);
    std::string text;
    bool in_tags = true;
    for (std::string line; std::getline(lines, line);) {
        const std::size_t first = line.find_first_not_of(" \t\r");
        if (in_tags && (first == std::string::npos || line[first] == '['))
            continue;
        in_tags = false;
        text += line + '\n';
    }
    return text;
}

}

GuiBook::GuiBook() : m_random(std::random_device{}())
{
}

GuiBook::~GuiBook()
{
    if (m_handed >= 0)
        ::close(m_handed);
}

GuiBook::Format GuiBook::format() const
{
    if (!is_suite_name(m_filename))
        return Format::none;
    return ends_with(m_filename, ".pgn") ? Format::pgn : Format::epd;
}

bool GuiBook::is_suite_name(const std::string& name)
{
    return name.size() > 4 && (ends_with(name, ".pgn") || ends_with(name, ".epd"));
}

void GuiBook::load(const std::string& name)
{
    if (name.size() <= 4)
        return;
    load(is_suite_name(name) ? open_plain_file(name) : -1, name);
}

void GuiBook::load(int descriptor, const std::string& name)
{
    if (name.size() <= 4) {
        if (descriptor >= 0)
            ::close(descriptor);
        return;
    }
    m_filename = name;
    m_count = 0;
    switch (format()) {
    case Format::pgn:
        // Closed first, so that a failed open is not taken for the previous suite.
        m_pgn_file.close();
        if (descriptor < 0) {
            ProgramMessages::say("book " + m_filename + " error");
            m_filename.clear();
            return;
        }
        m_count = count_pgn_games(descriptor);
        break;
    case Format::epd:
        m_count = count_epd_lines(descriptor);
        break;
    case Format::none:
        if (descriptor >= 0)
            ::close(descriptor);
        m_filename.clear();
        break;
    }
}

void GuiBook::read_next_from(int descriptor)
{
    if (m_handed >= 0)
        ::close(m_handed);
    m_handed = descriptor;
}

int GuiBook::take_file()
{
    const int descriptor = m_handed;
    m_handed = -1;
    return descriptor >= 0 ? descriptor : open_plain_file(m_filename);
}

int GuiBook::count_pgn_games(int descriptor)
{
    m_pgn_file.open(descriptor, m_filename);
    int games = 0;
    for (m_game_text = m_pgn_file.next_game(); !m_game_text.empty(); m_game_text = m_pgn_file.next_game())
        ++games;
    return games;
}

int GuiBook::count_epd_lines(int descriptor) const
{
    const std::optional<std::string> text = read_whole(descriptor);
    if (!text) {
        ProgramMessages::say("book " + m_filename + " error");
        return 0;
    }
    std::istringstream file(*text);
    int lines = 0;
    for (std::string line; std::getline(file, line);)
        lines += strip_cr_and_check_entry(line);
    return lines;
}

bool GuiBook::setup(ChessPosition& position, int n)
{
    return set_up_entry(position, n);
}

bool GuiBook::setup_random(ChessPosition& position)
{
    if (m_count < 1) {
        return setup(position, 1);
    }
    std::uniform_int_distribution<int> draw(0, m_count - 1);
    return setup(position, draw(m_random) + 1);
}

bool GuiBook::setup_again(ChessPosition& position)
{
    return setup(position, m_current);
}

bool GuiBook::setup_first(ChessPosition& position)
{
    const bool found = set_up_entry(position, 1);
    if (!found)
        m_current = 0;
    return found;
}

bool GuiBook::setup_next(ChessPosition& position)
{
    return setup(position, m_current < m_count ? m_current + 1 : 1);
}

bool GuiBook::set_up_entry(ChessPosition& position, int n)
{
    m_current = n < 1 ? 1 : n;
    position.set_start_position();
    switch (format()) {
    case Format::pgn:
        return set_up_pgn_entry(position, m_current);
    case Format::epd:
        return set_up_epd_entry(position, m_current);
    case Format::none:
        read_next_from(-1);
        break;
    }
    return false;
}

std::optional<std::pair<std::string, int>> GuiBook::epd_line(int n, bool& found)
{
    found = false;
    const std::optional<std::string> text = read_whole(take_file());
    if (!text)
        return std::nullopt;
    std::istringstream file(*text);
    std::optional<std::pair<std::string, int>> line_found;
    int lines = 0;
    int line_number = 0;
    for (std::string line; lines < n && std::getline(file, line);) {
        ++line_number;
        if (strip_cr_and_check_entry(line)) {
            line_found = {line, line_number};
            ++lines;
        }
    }
    found = lines == n;
    return line_found;
}

bool GuiBook::set_up_epd_entry(ChessPosition& position, int n)
{
    bool found = false;
    const std::optional<std::pair<std::string, int>> line = epd_line(n, found);
    if (!line)
        return found;
    const auto& [text, line_number] = *line;
    const std::string entry = "entry " + std::to_string(found ? n : m_count) + " (line " +
                              std::to_string(line_number) + ", " + shown_entry(text) + ")";
    if (!has_four_fields(text))
        throw SuiteEntryError(entry + " is cut short: a position needs four fields (placement, side to move, "
                                      "castling, en passant square)");
    try {
        position.set_fen(epd_to_fen(text));
    } catch (const std::exception& error) {
        position.set_start_position();
        throw SuiteEntryError(entry + " is no position" + reader_fault(error.what()));
    }
    return found;
}

bool GuiBook::set_up_pgn_entry(ChessPosition& position, int n)
{
    const int file = take_file();
    if (file < 0) {
        m_pgn_file.close();
        return false;
    }
    m_pgn_file.open(file, m_filename);
    m_game_text = m_pgn_file.next_game();
    const std::string first_game = m_game_text;
    int entry = 1;
    bool found = !m_game_text.empty();
    for (; entry < n && found; ++entry) {
        m_game_text = m_pgn_file.next_game();
        found = !m_game_text.empty();
    }
    m_pgn_file.close();
    if (!found) {
        // Past the last game: the first one.
        entry = 1;
        m_game_text = first_game;
    }
    if (m_game_text.empty())
        return false;

    const std::string named = "entry " + std::to_string(entry) + " (" + shown_entry(movetext(m_game_text)) + ")";
    ChessGame game;
    try {
        game.set_pgn(m_game_text);
    } catch (const std::exception&) {
        throw SuiteEntryError(named + " cannot be read as a game, or its \"FEN\" tag is no position");
    }
    const std::string start_fen = game.goto_start();
    if (start_fen.empty())
        return found;
    // A game with a "FEN" tag starts from its own position.
    position.set_fen(start_fen);
    try {
        while (!game.forward().empty())
            position.make_move(game.last_move());
    } catch (const std::exception& error) {
        position.set_start_position();
        // Named as Load game names it, without its full stop: the words
        // about the entry go on after it.
        const std::string reason = unplayable_move_reason(game, error.what());
        throw SuiteEntryError(named + " cannot be played: " + reason.substr(0, reason.find_last_not_of('.') + 1));
    }
    return found;
}

std::string GuiBook::epd_to_fen(const std::string& line)
{
    std::istringstream words(line);
    std::string placement, side, castling, en_passant;
    words >> placement >> side >> castling >> en_passant;
    return placement + ' ' + side + ' ' + castling + ' ' + en_passant + " 0 1";
}
