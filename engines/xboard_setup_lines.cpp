#include "engines/xboard_setup_lines.h"

#include "engines/xboard_output.h"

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

bool XboardSetupLines::names_offered_move(const std::string& error_line) const
{
    const std::string named = xboard_refused_text(error_line);
    return !m_offered_move.empty() && !named.empty() &&
           (named == m_offered_move || "usermove " + named == m_offered_move);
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
    const std::string named = xboard_refused_text(error_line);
    if (named.empty() || names_offered_move(error_line)) {
        return false;
    }
    return lines.count(named) != 0 || lines.count("usermove " + named) != 0;
}
