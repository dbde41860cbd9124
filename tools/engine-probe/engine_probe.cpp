// engine-probe PATH [autodetect|uci|xboard_v1|xboard_v2]
//
// Loads the engine into slot 1 exactly as the program does (one that does
// not start is reported with why, as the window says it), prints the code
// of the protocol it is driven by, the engine's name, author and
// options, asks for a move from the start position and from two later
// positions at a short fixed move time, printing every line that reaches the
// manager's queue and checking each best move with the rules core. An engine
// first heard after the wait for its first answer is taken as what it then
// says it is, and its identity is printed again. An engine that crashes, or
// gives no move within 15 s of a search whatever it prints meanwhile, ends
// the probe at once. Prints how long the unload took. Exits 0 only when all
// of this worked, 1 otherwise, and 2 for a wrong command line. The engine is
// judged by when its lines come, not by when they can be shown: the probe
// never waits for its output (a terminal paused with Ctrl+S, a pager that
// reads no more), and shows no line of the engine while more than 64 KiB
// wait to be written, saying how many it left out; at its end it waits
// until all is written.
// SIGINT (Ctrl+C), SIGTERM, SIGHUP and SIGQUIT (Ctrl+\) end the probe at
// once as a crash does, the engine unloaded, and then by the signal itself,
// so that a script running it stops as at Ctrl+C (the shell's status: 128
// and the signal's number); one that was ignored when the probe started
// stays ignored. A closed standard output (the reader of a pipe gone, which
// SIGPIPE tells) ends it so too, with the exit status 141, unless a quit
// signal came first. Ctrl+Z stops the engine with the probe, and the wait for
// its move counts only the time the probe ran, as after a stop from outside
// (SIGSTOP) once the probe is continued. A quit signal also ends the wait for
// the output, half a second after it. A standard output that cannot be
// written (a full disk), also for the usage, is named on standard error, and
// the probe exits with 74. "--help" and "-h" print the usage on standard
// output; any other word that begins with "-" is an unknown option, told
// with the usage (status 2); after "--" it is a PATH. Every message goes to
// standard error through the probe's one sink, begun with "engine-probe: ",
// those of the parts below it too.
#include "process/job_control.h"
#include "process/program_end.h"
#include "process/program_messages.h"
#include "process/signal_actions.h"
#include "process/signal_policy.h"
#include "process/standard_descriptors.h"
#include "process/standard_error_sink.h"
#include "process/standard_output.h"
#include "process/tool_arguments.h"
#include "tools/engine-probe/probe_session.h"

#include <exception>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t movetime_ms = 200;

// The start position, a position reached by moves (sent as moves), and one
// set from a FEN (sent as a new start position).
std::vector<ChessPosition> test_positions()
{
    ChessPosition start;
    start.set_start_position();

    ChessPosition opening;
    opening.set_start_position();
    for (const char* move : {"e2e4", "c7c5", "g1f3", "d7d6", "d2d4", "c5d4", "f3d4"}) {
        opening.make_move(opening.convert_to_move(move));
    }

    ChessPosition middlegame;
    middlegame.set_fen("r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N2N2/PP2BPPP/R2QKB1R b KQ - 3 9");
    return {start, opening, middlegame};
}

// What a probe cut short by a quit signal ends with.
int interrupted_end(const QuitSignals& signals)
{
    std::cout << "probe interrupted" << std::endl;
    return exit_status_after(signals.first());
}

int probe(const std::string& path, int protocol, StandardOutput& output, const QuitSignals& signals)
{
    ProbeSession session(output, signals);
    if (!session.load(path, protocol)) {
        session.unload();
        return signals.first() != 0 ? interrupted_end(signals) : 1;
    }
    session.report_identity();
    bool all_legal = true;
    for (const ChessPosition& position : test_positions()) {
        std::cout << "position " << position.fen() << "\n";
        all_legal = session.check_move(position, movetime_ms) && all_legal;
        if (session.over()) {
            break;
        }
    }
    session.unload();
    if (signals.first() != 0) {
        return interrupted_end(signals);
    }
    std::cout << (all_legal ? "probe passed" : "probe FAILED") << std::endl;
    return all_legal ? 0 : 1;
}

const char* const usage =
    "usage: engine-probe PATH [autodetect|uci|xboard_v1|xboard_v2]\n"
    "Loads the chess engine at PATH (started without arguments) with the given\n"
    "protocol (default autodetect), asks it for a move in three positions and\n"
    "checks that each is legal. Exits 0 when every move was legal.";

// The status given, or the one of an output that could not be written, which
// is said.
int status_once_written(StandardOutput& output, int status, MessageSink& messages)
{
    if (output.flush_all()) {
        return status;
    }
    messages.say("standard output could not be written: " + output.failure());
    return StandardOutput::write_failure_status;
}

}

int main(int argc, char** argv)
{
    SignalActions::note_start();
    hold_standard_descriptors();
    JobControl::follow_stops();
    StandardErrorSink messages("engine-probe");
    const ProgramMessages said_here(messages);
    const ToolArguments arguments = read_tool_arguments(argc, argv);
    if (const std::optional<int> status = status_of_options(arguments, usage, messages)) {
        return *status;
    }
    const std::vector<std::string>& operands = arguments.operands;
    if (operands.empty() || operands.size() > 2) {
        const std::string wrong =
            operands.empty() ? "no engine was named" : "one argument too many: \"" + operands[2] + "\"";
        messages.say(wrong + "\n" + usage);
        return 2;
    }
    int protocol = operands.size() == 2 ? protocol_from_name(operands[1]) : 0;
    if (protocol < 0) {
        messages.say("unknown protocol " + operands[1]);
        return 2;
    }
    try {
        const QuitSignals signals(true);
        StandardOutput output(signals);
        const int status = probe(operands[0], protocol, output, signals);
        output.flush_all();
        // Also one that came while the output was waited for.
        if (signals.first() != 0) {
            messages.finish();
            return end_after_signal(signals.first());
        }
        return status_once_written(output, status, messages);
    } catch (const std::exception& error) {
        messages.say(error.what());
        return 1;
    }
}
