/*
 * Builds the reason shown when an engine began the UCI handshake without finishing it, giving the
 * wait in whole seconds and each non-empty output tail.
 */
#include "engines/unfinished_uci_text.h"

std::string unfinished_uci_text(const EngineEnd& end, std::chrono::seconds waited)
{
    std::string text = "it answered \"uci\" as a UCI engine but wrote no \"uciok\" in " +
                       std::to_string(waited.count()) + " s";
    // An empty tail adds no clause.
    if (!end.output.empty()) {
        text += "; its output ends \"" + end.output + "\"";
    }
    if (!end.error_output.empty()) {
        text += "; its error output ends \"" + end.error_output + "\"";
    }
    return text;
}
