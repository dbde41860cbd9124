#pragma once

#include "files/home_dir.h"
#include "engines/level.h"
#include "tournament/tournament_game.h"
#include "tournament/tournament_participant.h"
#include "tournament/tournament_type.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <vector>

// An engine tournament: its definition (event, site, time control, type,
// repetitions, opening suite and four flags), its participants and its games
// with the results so far. Games are played and scored strictly in list
// order: next_game returns the first unplayed game and set_result scores it.
// The main window makes the schedule and saves it as "<event>.trn" in the
// per-user tournaments directory; each manager loads its own copy from that
// file and saves it after every result. Each save also records how long the
// event's PGN file was then, so that a game appended after it can be told
// from the games of earlier runs (TournamentRecord::score_game_appended).
//
// The four flags are read and written with trivial accessors:
//   get_parallelgames / set_parallelgames   games to play at once (stored only)
//   get_bothcolors / set_bothcolors         each opening played with both colours
//   get_randomorder / set_randomorder       openings in random order
//   get_ignoretimeloss / set_ignoretimeloss overstepping the time does not lose
//
// The game list operations (set_result, is_finished, next_game, get_games),
// get_pgn_size, save and load take the game-list lock; everything else runs
// unlocked, so an object belongs to one thread at a time.
struct TournamentFileLine;

class Tournament {
public:
    // The default definition: event "Torvane Battles", site "?", the default
    // time control, a match, iterations 0, one game at a time, openings in
    // random order; no participants, games or opening suite. Creates the
    // per-user directory and its tournaments directory when missing.
    Tournament();
    Tournament(const Tournament&) = delete;
    Tournament& operator=(const Tournament&) = delete;

    // An event name becomes the names of the tournament's files: whether it
    // keeps the rules that event_name_rules words.
    static bool is_valid_event_name(const std::string& event);
    // The rules of an event name in words, as the end of a sentence: not
    // empty, no "/", line end or NUL character, no ".", blank or tab at its
    // start, at most longest_event_name bytes. Blanks at its end are kept,
    // as earlier versions saved such events.
    static std::string event_name_rules();
    // The longest event whose files all have names that a file system takes
    // (255 bytes): its lock file ".<event>.trn.lock" is the longest of them.
    static constexpr std::size_t longest_event_name = 255 - 10;
    // A tournament's name as the user types it, without the blanks and tabs
    // at either end.
    static std::string trimmed_name(const std::string& name);
    // The name of the tournament that given names, whoever gives it (the
    // user, the list of saved files, a program's argument): given itself when
    // a file is saved under it ("Cup .trn" for "Cup "), else trimmed_name of
    // it. Throws a TournamentLoadError naming the file when such a file has
    // a name that no event can have (a blank at its start): that file is no
    // tournament's, and is never taken for another one. Its reason says all
    // that must change for the file to be read: its name, and its event line
    // unless that names it as renamed.
    std::string saved_name(const std::string& given) const;
    // Throws std::logic_error naming the event when it breaks that rule.
    static void check_event_name(const std::string& event);

    void set_event(const std::string& event) { m_event = event; }
    std::string get_event() const { return m_event; }
    void set_site(const std::string& site) { m_site = site; }
    std::string get_site() const { return m_site; }
    void set_type(TournamentType type) { m_type = type; }
    TournamentType get_type() const { return m_type; }
    // Sets the time control from its text form; a refused text throws the
    // std::logic_error of Level::set and leaves the time control as it was.
    void set_level(const std::string& text);
    // The time control's text form, e.g. "sessions 40 0:10 0.1".
    std::string get_level() const { return m_level.to_string(); }
    // The opening suite's path (".pgn" or ".epd"), "" for none; setting it
    // does not read the suite.
    void set_openingbook(const std::string& path) { m_openingbook = path; }
    std::string get_openingbook() const { return m_openingbook; }
    void set_iterations(std::int32_t iterations) { m_iterations = iterations; }
    std::int32_t get_iterations() const { return m_iterations; }

    void set_parallelgames(std::int32_t games) { m_parallelgames = games; }
    std::int32_t get_parallelgames() const { return m_parallelgames; }
    void set_bothcolors(bool on) { m_bothcolors = on; }
    bool get_bothcolors() const { return m_bothcolors; }
    void set_randomorder(bool on) { m_randomorder = on; }
    bool get_randomorder() const { return m_randomorder; }
    void set_ignoretimeloss(bool on) { m_ignoretimeloss = on; }
    bool get_ignoretimeloss() const { return m_ignoretimeloss; }

    // Appends a copy numbered by its 1-based position in the list.
    void add_participant(const TournamentParticipant& participant);
    std::vector<std::string> get_participant_names() const;
    std::vector<TournamentParticipant> get_participants() const { return m_participants; }
    // Appends a copy as it is; the game count stays.
    void add_game(const TournamentGame& game);
    // A copy of the game list.
    std::vector<TournamentGame> get_games() const;
    // The number of the last game of the schedule or of the loaded file.
    std::int32_t get_nbr_games() const { return m_nbr_games; }
    // The openings counted in the suite by the last load or schedule.
    std::uint32_t get_nbr_openings() const { return m_nbr_openings; }
    // True after a schedule of a known type was made; nothing depends on it.
    bool is_valid() const { return m_valid; }
    // The path of the file that the last load opened.
    std::string get_path() const { return m_path; }

    // The first unplayed game gets the result; nothing changes when every
    // game has one.
    void set_result(const std::string& result);
    // True when no game is unplayed (also for an empty list).
    bool is_finished() const;
    // A copy of the first unplayed game; a default game (number 0, no
    // players) when there is none.
    TournamentGame next_game() const;
    // The length in bytes of "<event>.pgn" in the working directory when the
    // results held now were last saved, or as the loaded file recorded it;
    // none after loading a file without it (saved before lengths were kept).
    std::optional<std::uintmax_t> get_pgn_size() const;
    // Every game becomes unplayed.
    void reset_results();
    // Removes all participants and games; the settings stay.
    void clear();
    // Back to an empty definition: no participants or games, game count 0, a
    // match, both colours off, no suite, event "?". Iterations, parallel
    // games, random order, ignore time loss, site and time control stay.
    void reset();

    // Makes the schedule of the tournament's type from its participants,
    // iterations, both colours, random order and suite (counted first when
    // openings are drawn at random); every game unplayed. Throws
    // std::logic_error with fewer than two participants, leaving no games.
    // An unknown type leaves no games and the tournament not valid.
    void new_games();
    // Participants 1 and 2 play once per iteration (at least 1; counts above
    // 1000000 give 2).
    void new_match(std::int32_t count);
    // Participant 1 plays each of the others once per iteration (bounded as
    // the match).
    void new_gauntlet(std::int32_t count);
    // Everyone plays everyone once per cycle, paired by the circle method;
    // none for a count of 0 or less.
    void new_roundrobin(std::int32_t count);

    // Writes the tournament to "<event>.trn" in the tournaments directory: a
    // temporary file in that directory, every write checked and synced, then
    // renamed over the old file, so the old file stays whole on any failure.
    // The file records, as get_pgn_size does from then on (also when the
    // write fails), the length of "<event>.pgn" in the working directory
    // taken before the write (0 when there is no such file). Throws
    // std::logic_error (before anything is written) for an event name that
    // breaks the rule or a value holding a line end, and a
    // TournamentSaveError (a std::runtime_error) "Tournament::save()  open
    // tournament failed" or "Tournament::save()  write tournament failed",
    // with the file and the system's reason, when the file can't be written.
    // Removes the temporary files that saves killed in the middle left in
    // the tournaments directory (remove_left_over_temporaries): a run saves
    // before its first game, so they go when a tournament is played too.
    void save();
    // The file that save writes: "<event>.trn" in the tournaments directory.
    std::string save_path() const;
    // The file that the tournament's games are appended to, and whose length
    // save records: "<event>.pgn" in the working directory.
    std::string pgn_file() const { return m_event + ".pgn"; }
    // Reads the tournament saved under saved_name(name) from the tournaments
    // directory (LF or CR LF lines, current or older game lines, a UTF-8
    // byte-order mark at its start passed over). Every
    // field starts afresh, as in a new tournament, and then reset: what the
    // file does not name has the value a new tournament has, whatever an
    // earlier load read. Throws std::logic_error: "<path> doesn't exist!"
    // when nothing is at the path; otherwise a TournamentLoadError saying
    // in words what is wrong with the file: a name that saved_name refuses,
    // something else than a regular file (a folder; a named pipe, which is
    // never waited on; a socket; a loop of links), a file the system does
    // not let this program read (with the system's reason), a NUL byte, a
    // line that cannot be read (a malformed number or game line, a refused
    // time control, an event line that breaks the event name rule), a game
    // line with a value that no save writes (read_game_line, named with
    // its line's number) or a round or pairing that is not the schedule's
    // (check_game_schedule), a file without its event, type or
    // participants, a file cut short (a line that cannot be read, a game
    // line, or the start of a keyword, that ends the file without a line
    // end; one participant; fewer games than its type, participants and
    // iterations call for). What was read before the fault stays. Writes
    // nothing and removes nothing.
    void load(const std::string& name);

private:
    static std::uint32_t count_openings(const std::string& path);
    std::int32_t bounded_count(std::int32_t count) const;
    // The number of games new_games makes of the participants, type and
    // iterations; 0 with fewer than two participants.
    std::int64_t scheduled_game_count() const;
    std::int32_t opening_number(std::int32_t index, std::int32_t& drawn);
    // One game of a round robin's cycle: its round and board, and the
    // positions of its two participants in the list (first: row A's).
    struct CycleGame {
        std::int32_t round;
        std::int32_t board;
        std::int32_t first;
        std::int32_t second;
    };
    // The games of one cycle of a round robin of n participants in the order
    // of play, paired by the circle method; every cycle has these.
    static std::vector<CycleGame> roundrobin_cycle(std::int32_t n);
    // The game numbered number (from 1) in the schedule of a match, a
    // gauntlet or a round robin (whose cycle is roundrobin_cycle of the
    // participants) of the participants: its round and its players, as
    // new_games makes it (opening 0). Needs two participants or more.
    TournamentGame scheduled_game_numbered(std::int32_t number, const std::vector<CycleGame>& cycle) const;
    std::string file_path(const std::string& name) const;
    // Whether a file is saved under given and trimmed_name changes it.
    bool names_untrimmed_file(const std::string& given) const;
    // Gives every field the value of a new tournament, then resets.
    void start_afresh();
    std::string file_text() const;
    // name: the tournament's name, which its event line is told to give
    // when it names no file.
    void read_text(const std::string& text, const std::string& name);
    // Reads one line into the tournament by its keyword. Throws a
    // TournamentLoadError without a reason for a line it cannot read.
    void read_line(const TournamentFileLine& line, const std::string& name);
    // Throws a TournamentLoadError naming the line when a value is one no
    // save writes: read_game_line of game_line.h, a participant not in the
    // list, a game number not above the one before.
    void read_game_line(const std::string& rest, int line_number);
    // Throws a TournamentLoadError naming the line of the first game whose
    // round or pairing is none that a schedule of the file's type and
    // participants makes; line_numbers holds the line of each game in list
    // order.
    void check_game_ranges(const std::vector<int>& line_numbers) const;
    // Throws a TournamentLoadError naming the line of the first game whose
    // round (when it has one) or pairing (but in a match, whose colours
    // earlier versions gave otherwise) differs from the game of its number
    // in the schedule of the file's type (scheduled_game_numbered), which
    // the openings' order does not change, so that a line changed to
    // another value in range never plays one pair twice and another never.
    void check_game_schedule(const std::vector<int>& line_numbers) const;
    // Throws a TournamentLoadError when the file read lacks its event (no
    // event line was read), its type or its participants, or when the
    // participants and games read are fewer than its definition calls for.
    void check_complete(bool event_read, bool type_read) const;

    std::random_device m_random_source;
    std::mt19937 m_random_engine;
    HomeDir m_home;
    std::uint32_t m_nbr_openings = 0;
    std::vector<TournamentParticipant> m_participants;
    std::vector<TournamentGame> m_games;
    std::int32_t m_iterations = 0;
    std::int32_t m_parallelgames = 1;
    std::int32_t m_nbr_games = 0;
    TournamentType m_type = TournamentType::match;
    bool m_bothcolors = false;
    bool m_randomorder = true;
    bool m_ignoretimeloss = false;
    bool m_valid = false;
    std::string m_path;
    std::string m_openingbook;
    std::string m_event = "Torvane Battles";
    std::string m_site = "?";
    std::string m_version;
    std::optional<std::uintmax_t> m_pgn_size;
    Level m_level;
    mutable std::mutex m_games_mutex;
};
