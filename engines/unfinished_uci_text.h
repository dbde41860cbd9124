#pragma once

#include "engines/engine_end_text.h"

#include <chrono>
#include <string>

// Why the start of an engine that began the UCI handshake and never ended it
// failed, for the user: "it answered \"uci\" as a UCI engine but wrote no
// \"uciok\" in 18 s", then the last lines it wrote on each output as
// engine_end_text gives them. waited is how long it had from its start.
std::string unfinished_uci_text(const EngineEnd& end, std::chrono::seconds waited);
