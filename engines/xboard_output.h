#pragma once

#include <optional>
#include <string>

// What an xboard engine's output line is, judged by its first words, except
// that a move in the older form "12. ... g1f3" is a move too. An error line
// names what it refuses after a colon or in quotes (xboard_error_names).
enum class XboardLineKind {
    move,            // "move e2e4", "12. ... g1f3"
    pong,            // the answer to "ping"
    feature,         // "feature ping=1 done=1", after the handshake
    resignation,     // "resign", "resigns"
    refused_move,    // "Illegal move: e2e5", "Invalid move: e2e5",
                     // "Illegal move (no matching move): Nf3", "Illegal move"
    refused_command, // "Error (unknown command): edit", "tellusererror ...",
                     // and "Illegal move: sd 15" or "Invalid move: #": a line
                     // that is no move, which the engine does not know
    comment,         // "# ..."
    result,          // "1-0 {...}", "0-1", "1/2-1/2"
    thinking,        // "depth score time nodes pv..."
    other,
};

// The kind of an engine's output line.
XboardLineKind classify_xboard_line(const std::string& line);

// Whether an engine's error line names the line it was sent (a command, a
// move): the error line ends with that line, after a colon and blanks,
// whatever comes before the colon, so that a reason in parentheses may hold
// colons and parentheses of its own, closed or not ("Invalid move: #" names
// "#", "Error (reason 1:2): edit" and "Error (sorry :-(): edit" name
// "edit"); a line without a colon names the first text it holds in quotes
// ("tellusererror command 'edit' not implemented" names "edit"). No error
// line names an empty line.
bool xboard_error_names(const std::string& error_line, const std::string& sent);

// Whether the line is the protocol's refusal of a whole position set up by
// "setboard" or edit mode: "tellusererror Illegal position" (any case).
bool xboard_refuses_position(const std::string& line);

// The move an engine announces in the line: the word after "move" ("" when
// none follows), or in the older form "12. ... g1f3" the word after "...".
// Nothing for any other line, echoes like "12. e2e4" included.
std::optional<std::string> xboard_announced_move(const std::string& line);

// A thinking line "DEPTH SCORE TIME NODES rest" (time in centiseconds) as the
// UCI words "info depth D score cp S time MS nodes N nps P rest", with the
// time in milliseconds. Numbers that cannot be read are 0 from there on.
std::string xboard_thinking_to_info(const std::string& line);
