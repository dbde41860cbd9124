#pragma once

#include "tournament/tournament.h"

#include <exception>
#include <string>

// Whether a saved tournament has a game left to play is for its ".trn" file
// to say: the window asks it before it starts a run, and the manager, which
// plays what the file holds, reads the file again when a run starts. Both
// read it with read_tournament_to_play, so that they count the same games,
// and word the answer alike.

// Reads the tournament saved as name as a run plays it: from its own file,
// which its event names (load_tournament_from_its_file), with an opening
// suite that can give its games their openings (check_tournament_suite), and
// with the game that a stopped run left unscored in the PGN file scored in
// memory (TournamentRecord::score_game_appended). No file is written: a
// manager that plays the run saves the tournament before its first game.
// Throws what load_tournament_from_its_file and check_tournament_suite
// throw.
void read_tournament_to_play(Tournament& tournament, const std::string& name);

// Why the loaded tournament has no game left to play, in words for the
// user (every game played, or none scheduled); "" when it has one.
std::string no_game_left_reason(const Tournament& tournament);

// The heading the user reads over no_game_left_reason.
std::string no_game_left_heading();

// Why no tournament can be played when none is saved under the name given
// last, or its file cannot be read.
std::string no_tournament_reason();

// The heading the user reads over no_tournament_reason.
std::string no_tournament_heading();

// Why the tournament saved as name cannot be played, from the error of
// reading it, in words for the user: "The tournament \"T\" cannot be read:
// " followed by load_fault_reason and a full stop.
std::string unreadable_tournament_reason(const std::string& name, const std::exception& error);

// Why the tournament a user named (tournament_name_of_argument) cannot be
// played: the reader's own words when the name names no tournament's file
// (a folder, a file of another folder), else unreadable_tournament_reason.
std::string refused_tournament_reason(const std::string& given, const std::exception& error);

// The heading the user reads when a run that has games to play cannot start:
// another program plays the tournament, or its file cannot be saved.
std::string not_started_heading();
