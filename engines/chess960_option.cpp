/*
 * Finds the engine's Chess960 option by comparing each option's own name, case-insensitively, with
 * the wanted lowercase name.
 */
#include "engines/chess960_option.h"

#include <algorithm>
#include <cctype>

std::optional<std::string> chess960_option_name(const std::map<std::string, Option>& options)
{
    static const std::string wanted = "uci_chess960";
    const auto same_letter = [](char own, char expected) {
        return std::tolower(static_cast<unsigned char>(own)) == expected;
    };
    for (const auto& entry : options) {
        const std::string name = entry.second.get_name();
        // The four-iterator std::equal also demands equal lengths, so a name that only starts with
        // the wanted text does not match.
        if (std::equal(name.begin(), name.end(), wanted.begin(), wanted.end(), same_letter)) {
            return name;
        }
    }
    return std::nullopt;
}
