#pragma once

#include "game/pgn_file.h"

#include <optional>
#include <random>
#include <string>

class ChessPosition;

// An opening suite: a ".pgn" file whose games' main lines, or an ".epd" file
// whose non-empty lines, give the start positions of engine games. Entries are
// numbered from 1 in file order; every setup leaves the chosen opening on the
// caller's position, or the standard start position when there is none. The
// file is never waited on: what is read is a plain file, opened without
// waiting, or the descriptor that the caller opened and looked at.
class GuiBook {
public:
    // An empty suite whose random choice is seeded from std::random_device.
    GuiBook();
    // Closes a file handed to it and not read yet.
    ~GuiBook();
    GuiBook(const GuiBook&) = delete;
    GuiBook& operator=(const GuiBook&) = delete;

    // Loads the named suite and counts its entries. A name of four characters
    // or fewer is ignored; one that ends neither in ".pgn" nor ".epd", or a
    // file that can't be read, leaves an empty suite.
    void load(const std::string& name);
    // The same, read through descriptor, the suite's file that the caller
    // opened for reading under that name (at its start); the GuiBook closes it.
    void load(int descriptor, const std::string& name);
    int count() const { return m_count; }
    // Whether load takes name as a suite: longer than four characters and
    // ending in ".pgn" or ".epd".
    static bool is_suite_name(const std::string& name);
    std::string get_filename() const { return m_filename; }

    // The suite's file as the caller opened it (for reading, at its start)
    // and looked at it: the next setup reads it through descriptor instead of
    // opening the suite's name again. The GuiBook closes it once read.
    void read_next_from(int descriptor);

    // Sets up entry n (numbers below 1 mean 1); true when the suite's file,
    // read anew, holds it. False when it does not: past its end a PGN suite
    // then gives its first game and an EPD suite its last line, and a file
    // that cannot be read now, or holds no entry, gives the standard start
    // position. An entry that cannot be set up (an EPD line cut short or that
    // is no position, a game whose moves cannot be played) throws a
    // SuiteEntryError naming it, the position left at the standard start.
    bool setup(ChessPosition& position, int n);
    // Sets up an entry drawn uniformly from 1 to the count, as setup does.
    bool setup_random(ChessPosition& position);
    // Sets up the entry last set up again (the first when none was).
    bool setup_again(ChessPosition& position);
    // Sets up entry 1.
    bool setup_first(ChessPosition& position);
    // Sets up the entry after the last one, going back to the first after the end.
    bool setup_next(ChessPosition& position);

    // The FEN text of an EPD line: its first four words and " 0 1".
    static std::string epd_to_fen(const std::string& line);

private:
    enum class Format { none, pgn, epd };

    Format format() const;
    bool set_up_entry(ChessPosition& position, int n);
    bool set_up_epd_entry(ChessPosition& position, int n);
    bool set_up_pgn_entry(ChessPosition& position, int n);
    // The file to read now: the one handed over, or the suite's name opened
    // without waiting; -1 when that is no plain file that can be read.
    int take_file();
    // Entry n of an EPD suite, with its line number, or its last one when
    // it has fewer (found is then false); none when the file holds none or
    // cannot be read.
    std::optional<std::pair<std::string, int>> epd_line(int n, bool& found);
    int count_epd_lines(int descriptor) const;
    int count_pgn_games(int descriptor);

    std::string m_filename;
    PgnFile m_pgn_file;
    int m_current = 0;
    int m_count = 0;
    int m_handed = -1;
    std::string m_game_text;
    std::minstd_rand m_random;
};
