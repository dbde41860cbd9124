/*
 * Builds what the user reads when a run cannot save its ".trn" file or append a game: the fault,
 * what became of the games, and how play resumes.
 */
#include "manager/unsaved_tournament_text.h"

#include "tournament/tournament_save_error.h"

std::string unstarted_run_text(const std::exception& save_error)
{
    return save_fault_text(save_error) + ". The tournament has not started: no game was played.";
}

std::string unappended_game_text(const Tournament& tournament, const std::string& reason)
{
    // The reason goes between a colon and a semicolon, so it is worded as the end of a sentence.
    return "The game could not be appended to \"" + tournament.pgn_file() + "\": " + reason +
           "; it is played again when the tournament is resumed.";
}

std::string unsaved_result_text(const std::exception& save_error, const Tournament& tournament, int game_number)
{
    return save_fault_text(save_error) + ". Game " + std::to_string(game_number) + " is in \"" +
           tournament.pgn_file() + "\". The tournament has stopped; loaded again, it goes on from there.";
}
