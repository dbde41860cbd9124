#include "tools/engine-probe/probe_session.h"

#include "engines/legal_move.h"
#include "engines/load_failure_text.h"
#include "engines/protocol_detection.h"
#include "game/utf8.h"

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

ProbeSession::ProbeSession(StandardOutput& output, const QuitSignals& signals)
    : m_output(output), m_out(&output), m_signals(signals), m_not_shown(0), m_token(0), m_crash_reported(false),
      m_interruption_reported(false), m_unanswered(false)
{
    std::random_device random;
    while (m_token == BaseEngine::no_token) {
        m_token = (static_cast<std::uint64_t>(random()) << 32) | random();
    }
}

bool ProbeSession::load(const std::string& path, int protocol)
{
    m_engine.load(1, path, protocol, m_lines.trio(), [this] { return m_signals.first() != 0; });
    m_engine.set_token(m_token);
    if (interrupted()) {
        return false;
    }
    if (!m_engine.engine_running()) {
        say() << load_failure_text(path, m_engine.load_failure()) << "\n";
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
        // An engine may end at its refusal of a position (hoichess does),
        // which it lost by that refusal, not by a crash.
        const bool refused = !m_engine.refusal_of_position().empty();
        const std::string how = m_engine.end_text();
        say() << (refused ? "the engine ended after it refused the position" : "the engine crashed")
              << (how.empty() ? "" : ": " + how) << "\n";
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
        say() << "interrupted by signal " << m_signals.first() << "\n";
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
    say() << "protocol " << driven << "\n";
    m_out << "id name " << ev.get_idname() << "\n";
    m_out << "id author " << ev.get_author() << "\n";
    for (const auto& [name, option] : ev.get_options()) {
        m_out << printable_text("option name " + name + " type " + option.get_type() + " default " +
                                option.get_default())
              << "\n";
    }
}

std::optional<std::string> ProbeSession::next_line(ProgramClock::time_point deadline)
{
    const std::string own = "1 " + std::to_string(m_token) + " ";
    const auto quit = [this] { return m_signals.first() != 0; };
    std::string line;
    for (;;) {
        switch (m_lines.next(line, deadline, quit)) {
        case ForwardedLines::Taken::line:
            show(line);
            if (line.compare(0, own.size(), own) == 0) {
                return line.substr(own.size());
            }
            break;
        case ForwardedLines::Taken::none_waits:
            // Once the driver has handled every line the engine printed
            // before its end (refusal_of_position waits for that), none
            // comes after an empty queue.
            if (m_engine.engine_crashed()) {
                m_engine.refusal_of_position();
                if (!m_lines.empty()) {
                    break;
                }
                crashed();
                return std::nullopt;
            }
            m_lines.wait(std::min(deadline, ProgramClock::now() + crash_poll));
            // An engine heard only after its protocol was decided is taken
            // over here, as the managers do on every pass.
            if (m_engine.adopt_late_handshake()) {
                report_identity();
            }
            break;
        case ForwardedLines::Taken::quit:
            interrupted();
            return std::nullopt;
        case ForwardedLines::Taken::deadline:
            return std::nullopt;
        }
    }
}

void ProbeSession::show(const std::string& line)
{
    if (m_output.waiting() > output_backlog) {
        ++m_not_shown;
        return;
    }
    say() << "< " << printable_text(line) << "\n";
}

std::ostream& ProbeSession::say()
{
    if (m_not_shown != 0) {
        m_out << "(" << m_not_shown << (m_not_shown == 1 ? " more line" : " more lines")
              << " of the engine not shown: they came faster than the output took them)\n";
        m_not_shown = 0;
    }
    return m_out;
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
                say() << "no move within " << answer_wait.count() << " s\n";
                m_unanswered = true;
            }
            return false;
        }
        std::string command = word_at(*line, 0);
        if (command == "resign") {
            say() << "the engine resigned\n";
            return false;
        }
        if (command == "position_refused") {
            say() << "the engine cannot take this position: it answered \""
                  << printable_text(line->substr(command.size() + 1)) << "\"\n";
            return false;
        }
        if (command != "bestmove") {
            continue;
        }
        std::string move = word_at(*line, 1);
        ChessPosition copy = position;
        if (!find_legal_move(copy, move)) {
            say() << "illegal best move " << printable_text(move) << "\n";
            return false;
        }
        say() << "legal best move " << move << "\n";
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
    say() << "unload took " << took.count() << " ms" << std::endl;
}
