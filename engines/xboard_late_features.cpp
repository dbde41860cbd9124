// Features that an xboard engine announces only after its handshake (it
// started late): answered and taken as the handshake's are; a position sent
// in the old form goes again in the new one, and a search under way starts
// again on it.
#include "engines/xboard_engine.h"

#include "engines/protocol_detection.h"

void XboardEngine::take_late_features(const std::string& line)
{
    std::lock_guard lock(m_sync_mtx);
    const EngineVariables::Features before = features();
    EngineVariables announced;
    announced.features() = before;
    for (const std::string& answer : handle_feature_pairs(line.substr(line.find("feature") + 7), announced).answers)
        send(answer);
    const EngineVariables::Features after = announced.features();
    {
        std::lock_guard features_lock(m_features_mtx);
        m_features = after;
    }
    const bool new_form =
        before.setboard != after.setboard || before.san != after.san || before.usermove != after.usermove;
    if (!new_form || (m_engine_known && !m_position_sent))
        return;
    m_engine_known = false;
    if (state() != thinking || m_search_ended || m_restart_when_answered)
        return;
    if (after.ping) {
        // Sending the game again begins with "force" or "new", which ends
        // the search without a move from an engine that keeps to the
        // protocol; one that still answers it does so before the pong.
        ++m_late_moves;
        restart_search();
        return;
    }
    // Whether an engine answers a search that "force" ended differs from
    // engine to engine, and without ping nothing shows it: the search is
    // made to answer first, which every search told to start does.
    send("?");
    ++m_stopped_moves;
    m_restart_when_answered = true;
}

void XboardEngine::restart_search()
{
    debug_line(" the position is sent again in the form of the late features");
    resend_game();
    send_times(m_level_sent);
    send_go();
    m_force_mode = false;
    m_search_ended = false;
}

void XboardEngine::restart_search_if_answered()
{
    if (m_stopped_moves > 0 || !m_restart_when_answered)
        return;
    m_restart_when_answered = false;
    restart_search();
}

bool XboardEngine::refuses_old_form_move(const std::string& line) const
{
    return m_restart_when_answered && m_setup.names_offered_move(line);
}

void XboardEngine::take_refused_old_form_move()
{
    if (!m_move_started_search)
        return;
    // The search left never began, and owes nothing.
    --m_stopped_moves;
    restart_search_if_answered();
}
