#pragma once

#include "engines/option.h"

#include <map>
#include <optional>
#include <string>

// The engine's own name of its "UCI_Chess960" option (engines take option
// names in any case), as it wrote it; nothing when it has none. The option
// switches a UCI engine between standard chess and Chess960.
std::optional<std::string> chess960_option_name(const std::map<std::string, Option>& options);
