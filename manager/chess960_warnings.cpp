/*
 * Gives each Chess960 warning once per key, until forget clears the set.
 */
#include "manager/chess960_warnings.h"

#include "manager/chess960_warning.h"

std::optional<std::string> Chess960Warnings::first(const GuiEngine& engine, const ChessPosition& position,
                                                   const std::string& key)
{
    if (m_given.count(key) != 0) {
        return std::nullopt;
    }
    auto warning = chess960_warning(engine, position);
    // The key is stored only with a warning, so otherwise the key stays open.
    if (warning) {
        m_given.insert(key);
    }
    return warning;
}
