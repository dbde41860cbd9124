#pragma once

#include <optional>
#include <string>

// What an xboard engine's output line is, judged by its first words, except
// that a move in the older form "12. ... g1f3" is a move too. An error line
// names what it refuses after its colon or in quotes (xboard_refused_text).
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

// What an engine's error line names as refused, without the blanks around
// it: the text after its first colon ("Invalid move: #" names "#"), or after
// the first colon that follows a reason in parentheses before it, whatever
// the reason holds ("Illegal move (no matching move): Nf3" names "Nf3",
// "Error (reason 1:2): edit" names "edit"); in a line without a colon the
// first text in quotes ("tellusererror command 'edit' not implemented" names
// "edit"); empty when it names nothing.
std::string xboard_refused_text(const std::string& line);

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
