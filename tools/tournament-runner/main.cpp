// tournament-runner NAME: plays the tournament saved as "NAME.trn" in the
// tournaments folder of the per-user directory, without a window. NAME is
// taken as written, blanks included. It may name the tournament's file
// too: "NAME.trn", or a path from the working directory to the file, with
// or without ".trn" ("tournaments/NAME" and "./tournaments/NAME.trn" where
// the tournaments folder is "tournaments/" of the working directory, as
// outside /home). An argument that names a file of another folder, or a
// folder, is refused as a wrong command line, naming it
// (tournament_argument.h). "--help" and "-h" print the usage on standard
// output; any other word that begins with "-" is an unknown option, told
// with the usage; after "--" it is a NAME ("tournament-runner -- -Blitz").
//
// Runs a TournamentManager on its own thread in the current directory: it
// loads the tournament NAME from the tournaments directory of the per-user
// directory (engines from its engines.cfg), plays its unplayed games, appends
// each to "<event>.pgn" in the current directory and saves each result in
// "<event>.trn", the file it was read from: a file whose event line names
// another tournament (a copy, a renamed file) is refused, and so is a named
// pipe in the place of either file. Whatever is at "<event>.pgn" is looked
// at before the run and before every game is appended: anything but a plain
// file there stops the run, saying so, with that game unscored. The runner
// returns when the manager's loop returns. Until then it holds the
// tournament for itself (TournamentLock): while another program plays it,
// the runner plays nothing.
//
// Standard output: one line per game finished in this run, in list order,
// with the fields separated by tabs: game number, White, Black, result
// (e.g. "2\tFairymax\tStockfish\t0-1"); nothing else. Every message goes to
// standard error through the runner's one sink, begun with
// "tournament-runner: ", the TournamentManager's and those of the parts
// below it too; so does, in words, why a tournament that cannot be read
// (missing, damaged, cut short) or that another program plays is not played
// at all. A standard error that does not move holds up no quit
// (StandardErrorSink).
// SIGINT (Ctrl+C), SIGTERM, SIGHUP and SIGQUIT (Ctrl+\) stop the run: the
// engines are ended as at its end, the game being played is not recorded (the next run plays it),
// and the games finished are printed. One of them that was ignored when the
// runner started (SIGHUP under nohup) stays ignored. A write to a closed
// standard output or standard error (the reader of a pipe gone, which
// SIGPIPE tells) stops the run in the same way; when the list cannot be
// printed, standard error says so, and why, if it can. A thread of its own
// writes the list, so that an output that does not move (a pager on its
// first page) holds up no quit signal: after one, the list is given half a
// second. Ctrl+Z stops the engines with the runner, and their clocks count
// only the time it ran; a stop from outside (SIGSTOP) is left out of them
// too once the runner is continued.
//
// Exit status: 0 when every game of the tournament has a result, and after
// the usage asked for; 1 when the tournament is missing or unreadable,
// another program plays it, the run stopped before its end, too few files
// may be open to run (ulimit -n), or a thread cannot be started (ulimit -u,
// ulimit -v); 2 for a wrong command line (an unknown option among them); 73
// when the per-user folder or its tournaments folder cannot be made (started
// in a folder it cannot write, outside /home); 74 when the list, or the
// usage asked for, could not be written (a full disk); 141 (SIGPIPE's) when
// a closed output stopped it. When a quit signal stopped it first, it ends
// by that signal once its engines are ended and the list printed, so that a
// script running it stops as at Ctrl+C (the shell's status: 128 and the
// signal's number).
#include "files/home_dir.h"
#include "manager/tournament_claim.h"
#include "manager/tournament_games_left.h"
#include "manager/tournament_manager.h"
#include "process/job_control.h"
#include "process/program_end.h"
#include "process/program_messages.h"
#include "process/quit_signals.h"
#include "process/signal_actions.h"
#include "process/standard_descriptors.h"
#include "process/standard_error_sink.h"
#include "process/standard_output.h"
#include "process/thread_start.h"
#include "process/tool_arguments.h"
#include "tournament/tournament.h"
#include "tournament/tournament_argument.h"
#include "tournament/tournament_lock.h"

#include <atomic>
#include <exception>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>

#include <poll.h>

namespace {

// How often the main thread looks whether the manager's loop has returned.
constexpr int loop_look_ms = 100;

// The exit status when the per-user folder or its tournaments folder cannot
// be made (the usual status of an output that cannot be created).
constexpr int unmade_folder_status = 73;

// The command line the runner takes, and the tournaments folder it plays
// from, here, in full.
std::string usage()
{
    std::error_code error;
    const std::string working = std::filesystem::current_path(error).string();
    std::string folder = HomeDir::directory_for(working) + "tournaments/";
    if (!error && folder.starts_with("./")) {
        folder = (working == "/" ? "" : working) + folder.substr(1);
    }
    return "usage: tournament-runner NAME   (plays the tournament saved as NAME.trn in the folder " + folder +
           "; NAME.trn, or a path from here to that file, names it too; a NAME that begins with \"-\" follows "
           "\"--\")";
}

// What the tournament file held before the run: the name its results are
// saved under (its event) and the games still unplayed. A game that the run
// before appended to the PGN file but could not score is read as played, as
// the manager scores it from there: this run does not finish it.
struct Before {
    std::string event;
    std::set<int> unplayed;
};

// The tournament as the manager is to play it, held with lock; none, once
// the runner has said why, when it cannot be read or another program plays
// it.
std::optional<Before> claim_before(const std::string& name, TournamentLock& lock)
{
    Tournament tournament;
    try {
        if (const std::string refusal = claim_tournament_to_play(tournament, name, lock); !refusal.empty()) {
            ProgramMessages::say(refusal);
            return std::nullopt;
        }
    } catch (const std::exception& error) {
        ProgramMessages::say(unreadable_tournament_reason(name, error) + " Nothing was played.");
        return std::nullopt;
    }
    Before before;
    before.event = tournament.get_event();
    for (const TournamentGame& game : tournament.get_games()) {
        if (game.is_unplayed()) {
            before.unplayed.insert(game.get_number());
        }
    }
    return before;
}

// Prints the games that got their result in the run, and tells whether
// every game has one now; when the list cannot be written, says so and why.
bool report_finished_games(const Before& before, StandardOutput& output)
{
    Tournament tournament;
    try {
        tournament.load(before.event);
    } catch (const std::exception& error) {
        ProgramMessages::say(unreadable_tournament_reason(before.event, error) +
                             " The games finished in this run cannot be listed.");
        return false;
    }
    for (const TournamentGame& game : tournament.get_games()) {
        if (!game.is_unplayed() && before.unplayed.count(game.get_number()) != 0) {
            std::cout << game.get_number() << '\t' << game.get_white().get_name() << '\t'
                      << game.get_black().get_name() << '\t' << game.get_result() << '\n';
        }
    }
    if (!output.flush_all()) {
        ProgramMessages::say("the list of the games finished in this run could not be written to standard output; "
                             "their results are saved in the tournament (" +
                             output.failure() + ")");
    }
    return tournament.is_finished();
}

// Plays the tournament until the manager's loop returns; a quit signal,
// also one that came before, stops the run as "quit" does. Throws
// std::runtime_error, in the user's words, when the loop's thread cannot be
// started.
void play(const std::string& name, QuitSignals& signals)
{
    TournamentManager manager;
    std::atomic<bool> over = false;
    std::thread loop = start_thread("run the tournament", [&manager, &over] {
        manager();
        over = true;
    });
    manager.command("0 load_tournament " + name);
    manager.command("0 start_tournament");
    while (!over) {
        pollfd signalled = {signals.descriptor(), POLLIN, 0};
        if (poll(&signalled, 1, loop_look_ms) > 0 && signals.take()) {
            manager.command("0 quit");
        }
    }
    loop.join();
}

}

int main(int argc, char** argv)
{
    SignalActions::note_start();
    hold_standard_descriptors();
    JobControl::follow_stops();
    StandardErrorSink messages("tournament-runner");
    const ProgramMessages said_here(messages);
    const ToolArguments arguments = read_tool_arguments(argc, argv);
    if (const std::optional<int> status = status_of_options(arguments, usage(), messages)) {
        return *status;
    }
    if (arguments.operands.size() > 1) {
        messages.say("one tournament is played at a time: \"" + arguments.operands[1] +
                     "\" is one argument too many\n" + usage());
        return 2;
    }
    const std::string given = arguments.operands.empty() ? "" : arguments.operands[0];
    if (given.empty()) {
        messages.say("no tournament was named\n" + usage());
        return 2;
    }
    std::string folder;
    try {
        folder = HomeDir().tournaments();
    } catch (const std::runtime_error& failure) {
        messages.say(failure.what());
        return unmade_folder_status;
    }
    std::string name;
    try {
        name = tournament_name_of_argument(given, folder);
    } catch (const std::invalid_argument& refusal) {
        messages.say(refusal.what());
        return 2;
    } catch (const std::logic_error& missing) {
        messages.say(unreadable_tournament_reason(given, missing) + " Nothing was played.");
        return 1;
    }
    std::optional<QuitSignals> signals;
    std::optional<StandardOutput> output;
    try {
        signals.emplace(true);
        output.emplace(*signals);
    } catch (const std::runtime_error& failure) {
        messages.say(failure.what());
        return 1;
    }
    TournamentLock lock;
    const std::optional<Before> before = claim_before(name, lock);
    if (!before) {
        return 1;
    }
    if (signals->first() == 0) {
        try {
            play(name, *signals);
        } catch (const std::runtime_error& failure) {
            messages.say(failure.what());
            return 1;
        }
    }
    const bool finished = report_finished_games(*before, *output);
    if (signals->first() != 0) {
        messages.finish();
        return end_after_signal(signals->first());
    }
    if (output->failed()) {
        return StandardOutput::write_failure_status;
    }
    return finished ? 0 : 1;
}
