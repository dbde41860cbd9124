#include "tools/engine-probe/probe_session.h"

#include "engines/legal_move.h"
#include "engines/load_failure_text.h"
#include "engines/protocol_detection.h"

#include <algorithm>
#include <random>
#include <sstream>

namespace {

// How long an engine may take to answer a search, whatever it prints
// meanwhile, before the probe gives up on it; far beyond the move time.
constexpr std::chrono::seconds answer_wait{15};
// How often a wait for the engine's answer looks whether it has crashed, a
// quit signal has come or the engine has turned out to be another than its
// handshake found.
constexpr std::chrono::milliseconds crash_poll{50};

std::string word_at(const std::string& line, int index)
{
    std::istringstream words(line);
    std::string word;
    for (int i = 0; i <= index && words >> word; ++i) {
        if (i == index) {
            return word;
        }
    }
    return "";
}

}

int protocol_from_name(const std::string& name)
{
    const char* const names[] = {"autodetect", "uci", "xboard_v1", "xboard_v2"};
    for (int code = 0; code < 4; ++code) {
        if (name == names[code]) {
            return code;
        }
    }
    return -1;
}

ProbeSession::ProbeSession(std::ostream& out, const QuitSignals& signals)
    : m_out(out), m_signals(signals), m_token(0), m_crash_reported(false), m_interruption_reported(false),
      m_unanswered(false)
{
    std::random_device random;
    while (m_token == BaseEngine::no_token) {
        m_token = (static_cast<std::uint64_t>(random()) << 32) | random();
    }
}

bool ProbeSession::load(const std::string& path, int protocol)
{
    CVTrio queue(&m_mutex, &m_cv, &m_queue);
    m_engine.load(1, path, protocol, queue, [this] { return m_signals.first() != 0; });
    m_engine.set_token(m_token);
    if (interrupted()) {
        return false;
    }
    if (!m_engine.engine_running()) {
        m_out << load_failure_text(path, m_engine.load_failure()) << "\n";
        return false;
    }
    m_engine.new_game();
    return !crashed();
}

bool ProbeSession::crashed()
{
    if (!m_engine.engine_crashed()) {
        return false;
    }
    if (!m_crash_reported) {
        const std::string how = m_engine.end_text();
        m_out << "the engine crashed" << (how.empty() ? "" : ": " + how) << "\n";
        m_crash_reported = true;
    }
    return true;
}

bool ProbeSession::interrupted()
{
    if (m_signals.first() == 0) {
        return false;
    }
    if (!m_interruption_reported) {
        m_out << "interrupted by signal " << m_signals.first() << "\n";
        m_interruption_reported = true;
    }
    return true;
}

void ProbeSession::report_identity()
{
    EngineVariables ev = m_engine.copy_enginevariables();
    // The driver's protocol: what the handshake found may be none (a late
    // engine, a protocol chosen) or have changed since.
    int driven = protocol_xboard_v2;
    if (m_engine.is_uci()) {
        driven = protocol_uci;
    } else if (ev.get_protocol() == protocol_xboard_v1) {
        driven = protocol_xboard_v1;
    }
    m_out << "protocol " << driven << "\n";
    m_out << "id name " << ev.get_idname() << "\n";
    m_out << "id author " << ev.get_author() << "\n";
    for (const auto& [name, option] : ev.get_options()) {
        m_out << "option name " << name << " type " << option.get_type() << " default " << option.get_default()
              << "\n";
    }
}

std::optional<std::string> ProbeSession::next_line(ProgramClock::time_point deadline)
{
    const std::string own = "1 " + std::to_string(m_token) + " ";
    std::unique_lock lock(m_mutex);
    for (;;) {
        // Looked at before every line: an engine that talks without end,
        // faster than the output takes its lines, is given up on all the
        // same, and a quit signal taken at once.
        if (ProgramClock::now() >= deadline || interrupted()) {
            return std::nullopt;
        }
        if (m_queue.empty()) {
            // Every line the engine printed is queued before the crash mark.
            if (crashed()) {
                return std::nullopt;
            }
            m_cv.wait_until(lock, std::min(deadline, ProgramClock::now() + crash_poll));
            // An engine heard only after its protocol was decided is taken
            // over here, as the managers do on every pass; the owner pushes
            // onto this queue, so its lock is let go meanwhile.
            lock.unlock();
            const bool renamed = m_engine.adopt_late_handshake();
            if (renamed) {
                report_identity();
            }
            lock.lock();
            continue;
        }
        std::string line = std::move(m_queue.front());
        m_queue.pop_front();
        m_out << "< " << line << "\n";
        if (line.compare(0, own.size(), own) == 0) {
            return line.substr(own.size());
        }
    }
}

bool ProbeSession::check_move(const ChessPosition& position, std::uint32_t movetime_ms)
{
    Level level;
    level.set_fixed_movetime(movetime_ms);
    m_engine.set_level(level);
    m_engine.set_white(position.board().side_to_move() == 1);
    m_engine.set_position(position);
    m_engine.go();
    const auto deadline = ProgramClock::now() + answer_wait;
    for (;;) {
        std::optional<std::string> line = next_line(deadline);
        if (!line) {
            if (!crashed() && !interrupted()) {
                m_out << "no move within " << answer_wait.count() << " s\n";
                m_unanswered = true;
            }
            return false;
        }
        std::string command = word_at(*line, 0);
        if (command == "resign") {
            m_out << "the engine resigned\n";
            return false;
        }
        if (command == "position_refused") {
            m_out << "the engine cannot take this position: it answered \"" << line->substr(command.size() + 1)
                  << "\"\n";
            return false;
        }
        if (command != "bestmove") {
            continue;
        }
        std::string move = word_at(*line, 1);
        ChessPosition copy = position;
        if (!find_legal_move(copy, move)) {
            m_out << "illegal best move " << move << "\n";
            return false;
        }
        m_out << "legal best move " << move << "\n";
        return true;
    }
}

bool ProbeSession::over()
{
    return m_unanswered || crashed() || interrupted();
}

void ProbeSession::unload()
{
    const auto begin = ProgramClock::now();
    m_engine.unload_engine();
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(ProgramClock::now() - begin);
    m_out << "unload took " << took.count() << " ms" << std::endl;
}
