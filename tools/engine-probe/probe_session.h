#pragma once

#include "engines/gui_engine.h"
#include "process/program_clock.h"
#include "process/quit_signals.h"
#include "process/standard_output.h"
#include "tools/engine-probe/forwarded_lines.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

// One run of the probe: loads an engine into slot 1 through GuiEngine, as
// the program does, reports what the handshake found, asks for moves and
// checks them with the rules core. Plays the manager's part: it owns the
// queue that the driver forwards the engine's lines to. It never waits for
// its output: an engine is judged by when its lines come, not by when they
// can be shown.
class ProbeSession {
public:
    // The engine's lines go to output, the verdicts too; lines of the engine
    // that find more than output_backlog bytes waiting there are not shown,
    // and a line says how many were left out. A quit signal that signals
    // notes cuts the start and every wait for an answer short.
    ProbeSession(StandardOutput& output, const QuitSignals& signals);

    // How much may wait to be written when an engine's line is shown: about
    // what a pipe holds, far more than a sound engine says in the probe.
    static constexpr std::size_t output_backlog = 64 * 1024;

    // Loads the engine; false when it does not run (with why, in the
    // words the window uses) or its start was cut short.
    bool load(const std::string& path, int protocol);
    // Prints the code of the protocol the engine is driven by (1 UCI, 2
    // xboard version 1, 3 xboard version 2), its name, author and options.
    void report_identity();
    // Asks for a move in the position at a fixed move time and checks that
    // the answer is a legal move there; false otherwise, also when the
    // engine crashed, did not move within the probe's wait (it says so) or
    // a quit signal came: then over() tells so.
    bool check_move(const ChessPosition& position, std::uint32_t movetime_ms);
    // Whether the engine has crashed; the first time it is seen, says so, or
    // for one that ended after it refused the position it was sent, that it
    // ended so.
    bool crashed();
    // Whether a quit signal has come; the first time it is seen, says so.
    bool interrupted();
    // Whether the engine may be asked nothing more: it crashed or left a
    // search unanswered, or a quit signal came.
    bool over();
    // Unloads the engine and prints how long that took.
    void unload();

private:
    // The next forwarded line of this engine's session without its slot and
    // token, or nothing at the deadline, once the engine has crashed or a
    // quit signal has come. An engine that names itself late (a UCI engine first
    // heard after the handshake's wait) is taken as what it is meanwhile,
    // and its identity printed again.
    std::optional<std::string> next_line(ProgramClock::time_point deadline);
    // Prints a line of the engine, unless too much waits to be written.
    void show(const std::string& line);
    // The stream for the probe's own words, after the count of the engine's
    // lines that were not shown, if any.
    std::ostream& say();

    StandardOutput& m_output;
    std::ostream m_out;
    const QuitSignals& m_signals;
    ForwardedLines m_lines;
    std::size_t m_not_shown;
    GuiEngine m_engine;
    std::uint64_t m_token;
    bool m_crash_reported;
    bool m_interruption_reported;
    bool m_unanswered;
};

// Protocol codes by their engines.cfg names; -1 for an unknown name.
int protocol_from_name(const std::string& name);
