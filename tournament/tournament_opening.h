#pragma once

#include "core/chess_position.h"
#include "game/gui_book.h"
#include "tournament/tournament.h"
#include "tournament/tournament_game.h"

#include <optional>
#include <string>

// Why a game cannot be given its opening, as the end of a sentence that
// begins with the suite's name, and what the user can do about it; both
// empty when the game was given its opening.
struct OpeningFault {
    std::string why;
    std::string advice;
};

// Sets up the opening of a tournament game from the suite on position, which
// becomes the standard start position first; with no suite (or an empty
// one) it stays that. A game that the schedule gave an opening number plays
// that opening; in files without one (opening 0) the game number decides:
// with both colours the two games of a pair share an opening, and in random
// order each pair (or each game) draws one. Numbers past the end of the
// suite, as it was loaded, start again from its first opening. The suite's
// file is opened anew for the game as a PlainFile (never waited on) and read
// through what was opened. When it cannot give the game its opening, the
// game cannot be played as the tournament was made: the position is the
// standard start, and the answer says why: its file cannot be opened as a
// PlainFile now (deleted, moved, made unreadable, or something else than a
// plain file put in its place), it holds fewer openings than at its load,
// or the game's entry cannot be set up (GuiBook::setup), which it names.
[[nodiscard]] OpeningFault set_up_tournament_opening(GuiBook& suite, ChessPosition& position,
                                                     const TournamentGame& game, const Tournament& tournament);

// What the user reads when game game_number is not played because the
// suite, named by its path, cannot give it its opening (fault, from
// set_up_tournament_opening): the game stays unscored, and is played when
// the tournament is resumed with the suite mended.
std::string unopened_game_text(int game_number, const std::string& suite, const OpeningFault& fault);

// Throws a TournamentLoadError saying in words why the tournament's opening
// suite cannot give its games their openings, when it names one that cannot:
// a name that ends neither in ".pgn" nor in ".epd", a path that PlainFile
// cannot open for reading (missing, moved, not a plain file, not readable),
// the event's PGN file, which its games would be appended to (by any name,
// through a link or a hard link), a suite without an opening. Its games are then not played at all, rather
// than from other openings than the suite's.
void check_tournament_suite(const Tournament& tournament);

// Puts a fresh suite into suite: the tournament's opening suite, or an empty
// one when it names none or one that PlainFile cannot open (never one loaded
// before). Passes on the error of GuiBook::load.
void load_tournament_suite(const Tournament& tournament, std::optional<GuiBook>& suite);

// Loads the tournament saved as name, when its event names its file
// (load_tournament_from_its_file), and its opening suite
// (load_tournament_suite). When the load fails, its error passes on and the
// tournament is left empty with no event, so that nothing half read can be
// played or saved over the file.
void load_tournament_with_suite(Tournament& tournament, std::optional<GuiBook>& suite, const std::string& name);
