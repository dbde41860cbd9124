#pragma once

#include <string>

// What the user is told of an engine that did not start: "loading NAME
// failed: " and why, as GuiEngine::load_failure gives it ("there is no such
// file", "it ended with status 1 after \"uci\"; its error output ends ...").
// NAME is the engine's installed name or its path.
std::string load_failure_text(const std::string& name, const std::string& why);
