/*
 * Builds a failed save's user text from the path and the errno's system reason, and prefers that
 * text to what() when reporting a fault.
 */
#include "tournament/tournament_save_error.h"

#include "files/system_reason.h"

TournamentSaveError::TournamentSaveError(const std::string& what, std::string path, int error)
    : std::runtime_error(what),
      m_plain_text("The tournament file " + std::move(path) + " could not be written: " + system_reason(error))
{
}

std::string save_fault_text(const std::exception& error)
{
    // Any other exception type yields null here and falls back to its what().
    const auto* unsaved = dynamic_cast<const TournamentSaveError*>(&error);
    return unsaved ? unsaved->plain_text() : error.what();
}
