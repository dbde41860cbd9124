/*
 * Builds the error that names an unreadable tournament file, and turns any load fault into the
 * words shown to the user.
 */
#include "tournament/tournament_load_error.h"

#include <utility>

TournamentLoadError::TournamentLoadError(std::string reason)
    : std::logic_error("Tournament::load    error"), m_reason(std::move(reason))
{
}

std::string load_fault_reason(const std::exception& error)
{
    if (const auto* unreadable = dynamic_cast<const TournamentLoadError*>(&error)) {
        return unreadable->reason();
    }
    // "<path> doesn't exist!" ends a sentence of its own.
    std::string text = error.what();
    // The empty check keeps back() from being called on an empty what().
    if (!text.empty() && text.back() == '!') {
        text.pop_back();
    }
    return text;
}
