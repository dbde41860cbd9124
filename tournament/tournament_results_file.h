#pragma once

#include "tournament/tournament.h"

#include <string>

// A run saves every result in "<event>.trn" and appends every game to
// "<event>.pgn": a tournament is played only from the file its event names,
// so that a copy or a renamed file never writes over another tournament's
// file, nor records games that the event's PGN file holds already.

// Loads the tournament saved as "<name>.trn" (Tournament::load), to be
// played or shown as a tournament that can be played. Throws what
// Tournament::load throws, and a TournamentLoadError saying which
// tournament the file names and what to change when its event line names
// another file than its own. Its words advise renaming the file to its
// event's file only when that leads to no lost results and no game recorded
// twice: no file has that name, and the event's PGN file is no longer than
// the file recorded at its save. Otherwise they say what is in the way (the
// other file and how many of its games are played, or the PGN file).
void load_tournament_from_its_file(Tournament& tournament, const std::string& name);
