/*
 * Matches an engine's error lines against what it was sent to set up its position and the move it
 * is to answer. add puts each line into both sets; begin_position empties only the position's set
 * and the offered move, and engine_moved empties the set-up lines and the offered move.
 * names_setup_line and names_position_line differ only in the set they search.
 */
#include "engines/xboard_setup_lines.h"

#include "engines/xboard_output.h"

#include <algorithm>

void XboardSetupLines::begin_position()
{
    m_offered_move.clear();
    m_position_lines.clear();
}

void XboardSetupLines::add(const std::string& line)
{
    m_setup_lines.insert(line);
    m_position_lines.insert(line);
}

void XboardSetupLines::offer_move(const std::string& line) { m_offered_move = line; }

void XboardSetupLines::engine_moved()
{
    m_setup_lines.clear();
    m_offered_move.clear();
}

namespace {

// Whether the error line names the line sent, or for a move sent after
// "usermove" the move alone.
bool names_sent(const std::string& error_line, const std::string& sent)
{
    static const std::string usermove = "usermove ";
    // A move sent as "usermove e2e4" is named by "Illegal move: e2e4" as well, through the move
    // alone.
    return xboard_error_names(error_line, sent) ||
           (sent.rfind(usermove, 0) == 0 && xboard_error_names(error_line, sent.substr(usermove.size())));
}

}

bool XboardSetupLines::names_offered_move(const std::string& error_line) const
{
    return names_sent(error_line, m_offered_move);
}

bool XboardSetupLines::names_setup_line(const std::string& error_line) const
{
    return names_one_of(error_line, m_setup_lines);
}

bool XboardSetupLines::names_position_line(const std::string& error_line) const
{
    return names_one_of(error_line, m_position_lines);
}

bool XboardSetupLines::names_one_of(const std::string& error_line, const std::set<std::string>& lines) const
{
    // It names no line, but every line of a position it was sent.
    if (xboard_refuses_position(error_line))
        return !lines.empty();
    // The move to answer may also be among the set-up lines, so an error naming it counts as a
    // refused move.
    if (names_offered_move(error_line))
        return false;
    return std::any_of(lines.begin(), lines.end(),
                       [&error_line](const std::string& line) { return names_sent(error_line, line); });
}
