#pragma once

#include <set>
#include <string>

// What an xboard engine was sent that it may refuse: the lines that set up
// its position since it last moved (edit-mode lines, "setboard", the moves
// of a game sent again), those of the last sending of the position among
// them, and the move it is to answer. An error line of the engine ("Illegal
// move: Ke1", "Error (unknown command): edit", "tellusererror command 'edit'
// not implemented") names the line sent that it ends with, whatever its
// reason holds (xboard_error_names); one that names a line of the position,
// or "tellusererror Illegal position", refuses no move but the position.
class XboardSetupLines {
public:
    // A sending of the whole position begins: the move to answer and the
    // lines of earlier sendings are no longer the position's (the lines stay
    // lines that set up a position).
    void begin_position();
    // Records a line sent to set up the position.
    void add(const std::string& line);
    // Records the move the engine is to answer, as sent ("usermove e2e4").
    void offer_move(const std::string& line);
    // The engine moved: nothing sent before can refuse its position.
    void engine_moved();

    // Whether the error line names the move the engine is to answer (with or
    // without "usermove").
    bool names_offered_move(const std::string& error_line) const;
    // Whether the error line names a line sent to set up a position since
    // the engine last moved, and not the move to answer.
    bool names_setup_line(const std::string& error_line) const;
    // Whether the error line names a line of the last sending of the
    // position, and not the move to answer.
    bool names_position_line(const std::string& error_line) const;

private:
    bool names_one_of(const std::string& error_line, const std::set<std::string>& lines) const;

    std::set<std::string> m_setup_lines;
    std::set<std::string> m_position_lines;
    std::string m_offered_move;
};
