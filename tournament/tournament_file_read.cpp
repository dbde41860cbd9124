// How a tournament's file is read into the tournament: each line by its
// keyword, the game lines strictly, and the whole checked against what a
// tournament's definition calls for.
#include "tournament/tournament.h"

#include "process/program_messages.h"
#include "tournament/game_line.h"
#include "tournament/tournament_file_lines.h"
#include "tournament/tournament_load_error.h"

#include <filesystem>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace {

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

// Why an event line that names event is refused, for the file of the
// tournament name, with what to write instead; where the file's own name
// cannot be an event either (one that an older version saved longer than
// the rules allow), what to rename it to as well.
std::string event_line_refusal(const std::string& event, const std::string& name)
{
    std::string text = event.empty() ? std::string("its event line names no event")
                                     : "its event line names \"" + event + "\", which cannot name a file";
    text += " (" + Tournament::event_name_rules() + ")";
    if (Tournament::is_valid_event_name(name)) {
        text += ": change it to \"event " + name + "\"";
    } else {
        text += ": to play it, rename the file to a name that keeps these rules, NAME.trn, and change its event line "
                "to \"event NAME\"";
        // Its games so far went to the event's PGN file, which the new event
        // would not find.
        std::error_code unseen;
        if (!event.empty() && std::filesystem::exists(event + ".pgn", unseen)) {
            text += "; rename \"" + event + ".pgn\" in the working folder, which holds its games, to \"NAME.pgn\" too";
        }
    }
    return text;
}

}

void Tournament::read_text(const std::string& text, const std::string& name)
{
    bool event_read = false;
    bool type_read = false;
    std::vector<int> game_lines;
    for (const TournamentFileLine& line : tournament_file_lines(text)) {
        try {
            read_line(line, name);
        } catch (const TournamentLoadError& error) {
            if (!error.reason().empty()) {
                throw;
            }
            // The line's reader knows only that it cannot read it: the last
            // line, which every save ends, is then where a cut fell.
            if (!line.ended) {
                throw TournamentLoadError("its last line, \"" + line.text + "\", has no line end: the file is cut short");
            }
            throw TournamentLoadError("line " + std::to_string(line.number) + " cannot be read: " + line.text);
        }
        event_read = event_read || line.keyword == "event";
        type_read = type_read || line.keyword == "type";
        if (line.keyword == "game") {
            game_lines.push_back(line.number);
        }
    }
    check_complete(event_read, type_read);
    check_game_ranges(game_lines);
    check_game_schedule(game_lines);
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

void Tournament::read_line(const TournamentFileLine& line, const std::string& name)
{
    const std::string& keyword = line.keyword;
    const std::string& rest = line.rest;
    const bool ended = line.ended;
    if (keyword.empty()) {
        return;
    }
    std::vector<std::string> words = words_of(rest);
    const std::string word = words.empty() ? std::string() : words.front();

    if (keyword == "version") {
        m_version = word;
    } else if (keyword == "event") {
        std::string event = line_value(rest);
        if (!is_valid_event_name(event)) {
            throw ended ? TournamentLoadError(event_line_refusal(event, name)) : TournamentLoadError();
        }
        m_event = event;
    } else if (keyword == "site") {
        m_site = line_value(rest);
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
        m_openingbook = line_value(rest);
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
        add_participant(TournamentParticipant(line_value(rest)));
    } else if (keyword == "game") {
        // A file cut short within its last game line would score that game
        // with what is left of its result: a cut "result=1-0" is played.
        if (!ended) {
            throw TournamentLoadError("its last line, a game, has no line end: the file is cut short");
        }
        read_game_line(rest, line.number);
    } else if (!ended && cut_keyword(keyword)) {
        throw TournamentLoadError("its last line, \"" + keyword + "\", has no line end: the file is cut short");
    } else {
        ProgramMessages::say("unknown command \"" + keyword + "\"");
    }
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

void Tournament::check_game_schedule(const std::vector<int>& line_numbers) const
{
    const auto pairing = [](const TournamentGame& game) {
        return std::to_string(game.get_white().get_number()) + "-" + std::to_string(game.get_black().get_number());
    };
    const std::vector<CycleGame> cycle =
        m_type == TournamentType::roundrobin ? roundrobin_cycle(static_cast<std::int32_t>(m_participants.size()))
                                             : std::vector<CycleGame>();
    // The colours of a match's games are left as the file has them: earlier
    // versions gave the first game's white to either of its two players.
    const bool pairings_fixed = m_type != TournamentType::match;
    for (std::size_t i = 0; i < m_games.size(); ++i) {
        const TournamentGame& game = m_games[i];
        const TournamentGame scheduled = scheduled_game_numbered(game.get_number(), cycle);
        // A line without a round leaves it 0.
        const bool round_differs = game.get_round() != 0 && game.round_str() != scheduled.round_str();
        if (!round_differs && (!pairings_fixed || pairing(game) == pairing(scheduled))) {
            continue;
        }
        const std::string expected =
            "round " + scheduled.round_str() + (pairings_fixed ? ", pairing " + pairing(scheduled) : "");
        std::string found = game.get_round() != 0 ? "round " + game.round_str() : "";
        if (pairings_fixed) {
            found += (found.empty() ? "" : ", ") + std::string("pairing ") + pairing(game);
        }
        throw damaged_line(line_numbers[i], "game " + std::to_string(game.get_number()) + " of the schedule of a " +
                                                tournament_type_word(m_type) + " of " +
                                                counted(static_cast<std::int64_t>(m_participants.size()),
                                                        "participant") +
                                                " is " + expected + ", not " + found);
    }
}
