#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/chess_position.h"
#include "engines/base_engine.h"
#include "engines/engine_variables.h"
#include "engines/level.h"
#include "engines/search_watch.h"
#include "engines/xboard_setup_lines.h"

// Drives an engine that speaks xboard (versions 1 and 2). It keeps the
// position the engine holds and the position it is to think on, and brings
// the engine from the one to the other with a single move when it can, and
// otherwise with "setboard", a replay from "new" or edit mode. The engine's
// output is forwarded in the UCI vocabulary ("bestmove", "info", "resign").
// Features that an engine announces only after its handshake (it started
// late) are answered and used as those of the handshake are: when they
// change how a position is sent ("setboard", "san", "usermove") and the
// engine was sent one in the old form, its position is sent again, and a
// search under way is started again on it. The driver alone takes the
// feature flags, once: from the handshake's record when its thread starts,
// and from each late feature line before the owner sees that line.
// An error line ("Illegal move", "Invalid move", "Error", "tellusererror")
// that names a line sent to set up a position (an edit-mode line,
// "setboard", a move of the game sent again), or "tellusererror Illegal
// position", refuses no move: the engine cannot take the position. The
// first such line of a position is forwarded as "position_refused "
// followed by the line (the later ones as they are); the engine is not told
// to search that position, and the answer of a search it was already told
// of is not forwarded; that search is asked for its answer ("?") only once
// it shows that it runs (an engine may end at the refusal). Any other
// "Illegal move" or "Invalid move", and an "Error" or "tellusererror" line
// that names the move the engine was to answer, refuses that move and is
// forwarded as "resign".
// Its code is in four files: xboard_engine.cpp (the operations the manager
// calls), xboard_engine_sending.cpp (what is sent to set the position, the
// clocks and the time control), xboard_engine_lines.cpp (each kind of engine
// line, from handle_line) and xboard_late_features.cpp (features announced
// after the handshake); XboardSetupLines keeps what an error line may refuse.
class XboardEngine : public BaseEngine {
public:
    XboardEngine();

    void operator()() override;
    int get_protocol() const override;
    bool is_uci() const override;
    // Sends "hard" (on) or "easy" (off); later resets of the engine keep it.
    void set_ponder(bool on) override;
    // With the reuse feature: stops the engine, restarts the clock and sends
    // "new", "force", the pondering wish, "post" and the time control.
    // Without it nothing happens: such an engine is restarted for each game.
    void new_game() override;
    // Records the position to think on; when the engine is neither there nor
    // one move behind, the game is sent again and the engine is left in force
    // mode at the position.
    void set_position(const ChessPosition& position) override;
    // Sends a changed time control, what the engine still lacks of the
    // position, the clock times and "go" (no "go" when a single move starts an
    // engine that is not in force mode), and starts the engine's clock. For a
    // position the engine refused nothing is sent: its "position_refused"
    // line is forwarded again and the engine stays idle.
    void go() override;
    // Not offered for xboard engines: reported on standard error, nothing sent.
    void go_infinite() override;
    // Sends "?" while the engine thinks and waits up to 0.9 s for the move it
    // forces, or a resignation instead (not when the engine is no longer
    // running); that answer is not forwarded. An answer still owed to a
    // search that was left (for late features or a refused position) is
    // waited for in the same way, without another "?".
    void stop() override;
    Move coordinate_to_move(const std::string& text) override;
    // A search that printed no thinking line within grace of its go, by an
    // engine whose processes have not used the processor within the grace,
    // is not running. xboard has no probe that a thinking engine answers
    // before its move (it answers "ping" only after it): an engine that did
    // print is given up only once it has printed nothing for the grace while
    // its processes, as far as the system tells, used no processor time.
    bool search_unanswered(std::chrono::milliseconds grace) override;
    // The engine was taken for xboard version 1 because it answered no probe
    // in time. Until it moves as an xboard engine, a line of a UCI handshake
    // ("uciok", "id name") shows it to be a UCI engine that started late:
    // that line and every later one are no longer handled but kept for the
    // UCI driver that takes the engine over (take_handed_over_lines).
    void listen_for_uci();
    // The features the engine announced: those of its handshake, or of its
    // late feature lines once one came. Any thread.
    EngineVariables::Features features() const;
    // Whether the engine has answered as a UCI engine since listen_for_uci.
    bool answered_as_uci() const;
    // The lines kept for the UCI driver, in order; any thread.
    std::vector<std::string> take_handed_over_lines();
    // How many "go" lines were sent since listen_for_uci: a UCI engine reads
    // each as the start of a search that only "stop" ends.
    int go_lines_sent() const;
    // For an engine that announced the ping feature: counts one more ping
    // outstanding and sends "ping N", N counting from 1 for each driver and
    // shared with the driver's own pings. The engine's "pong" lines pass on
    // unchanged, but for those to the driver's own pings. Otherwise nothing
    // happens.
    void ping();

    // The commands that set a time control: "sd N", "st S", "level M T I", or
    // for a node count "nps N" with "st 1" (engines announcing nps) or an
    // "st" estimated at a million nodes per second.
    std::vector<std::string> level_commands(const Level& level) const;
    // "time" and "otim" before a search, in centiseconds: the clocks as they
    // stand (an overstepped one as 0). Under a fixed move time, or a node
    // count sent as one, both show the time of one move instead, since
    // engines that weigh their clock would otherwise take the unlimited
    // budget of those levels for their own and think far past the move time.
    std::vector<std::string> clock_commands(const Level& level, std::int64_t own_ms,
                                            std::uint64_t opponent_ms) const;
    // Castling as an engine may write it ("O-O", "0-0-0", "o_o", ...) in the
    // form the driver reads: "O-O"/"O-O-O" for SAN engines, else the king's
    // move of the side to move ("e1g1", "e8c8"). Other text comes back as is.
    std::string castling_to_coordinates(const std::string& text) const;

protected:
    // The engine's line, handled by its kind (see the handlers below).
    std::optional<std::string> handle_line(const std::string& line) override;
    bool is_analysis_line(const std::string& line) const override;
    void engine_lost() override;
    std::string kept_refusal() const override;

private:
    // Handlers of the engine's lines, one per kind of line; each returns
    // the line to forward, or nothing. (xboard_engine_lines.cpp)
    //
    // Whether the line goes to the UCI driver that takes the engine over:
    // one of a UCI handshake after listen_for_uci, and every later one.
    bool hand_over_to_uci(const std::string& line, const std::vector<std::string>& words);
    // A move: "bestmove" with its coordinates, played on the target. The
    // answer to a stopped search, to one left for late features or to one on
    // a refused position is read but not forwarded.
    std::optional<std::string> on_move(const std::string& text);
    // A "feature" line after the handshake: taken (take_late_features) and
    // kept for the owner, then forwarded.
    std::string on_feature(const std::string& line);
    // "resign": forwarded, unless it answers "?" (the answer owed to a
    // stopped search) or a search on a refused position.
    std::optional<std::string> on_resignation();
    // "Illegal move: X", "Invalid move: X": a refused line of the position,
    // a move refused in the old form of late features, or the refusal of the
    // move to answer, forwarded as "resign".
    std::optional<std::string> on_refused_move(const std::string& line);
    // "Error (...): X", "tellusererror ...", or "Illegal move: X" naming a
    // command: a refused position, a refused move that was to start a search
    // left for late features, the refusal of the move to answer (forwarded
    // as "resign"), or a command the engine lacks. Forwarded as it is but
    // for a refused position or move to answer.
    std::string on_refused_command(const std::string& line);
    // The engine refused the move it was to answer, in any of the error
    // forms: it is idle and resigns. Returns "resign".
    std::string refuse_move_to_answer();
    // Thinking lines pass from a go until the search is stopped or the engine
    // is put into force mode: while the engine thinks, and after its move
    // when it may ponder (the driver cannot tell when a pondering engine
    // stops). One of a search on a refused position asks for its answer.
    std::optional<std::string> on_thinking(const std::string& line, SearchWatch::Clock::time_point heard);
    // "pong N": the pong of the ping sent before a go ends the wait for the
    // late moves (not forwarded); any other passes on.
    std::optional<std::string> on_pong(const std::vector<std::string>& words, const std::string& line);
    // The engine refused a line that set up a position: when the line was
    // one of the last sending of its position, it cannot take that position.
    // Returns the line to forward.
    std::string refuse_position(const std::string& line);
    std::optional<Move> read_engine_move(const std::string& text);

    // Late features. (xboard_late_features.cpp)
    //
    // Answers and takes a "feature" line that came after the handshake. A
    // search under way that must start again in the new form does so at once
    // when the engine has ping (its pong sorts the answers out); without
    // ping the search left is first asked for its move ("?"), and the new
    // one starts once that answer has come, so that each answer belongs to
    // one known search.
    void take_late_features(const std::string& line);
    // Sends the position again and lets the engine search it.
    void restart_search();
    // Called when an answer owed to a stopped search came (or was shown
    // never to come): a search left for late features starts again once no
    // answer is owed any more.
    void restart_search_if_answered();
    // Whether the error line refuses the move sent in the old form to a
    // search left for late features: it ends nothing, since the game goes
    // again in the new form.
    bool refuses_old_form_move(const std::string& line) const;
    // Takes such a refusal: when that move alone was to start the search
    // left, the search never began, owes nothing, and starts again at once.
    void take_refused_old_form_move();

    // What is sent to set the engine's position and clocks.
    // (xboard_engine_sending.cpp)
    //
    // Sends a line that sets up the engine's position.
    void send_setup(const std::string& line);
    bool engine_reaches_target_by(int moves) const;
    // The seconds of one search for a node count: one second of node time
    // for engines announcing nps, else a guess of a million nodes a second.
    std::uint32_t node_seconds(const Level& level) const;
    void send_new();
    void send_ponder_and_post();
    void send_level(const Level& level);
    void resend_game();
    void replay_moves();
    void send_times(const Level& level);
    std::string move_text(ChessPosition& before, const Move& move) const;

    // Sends "go", preceded by a ping when a stopped search may still answer
    // and the engine announced the ping feature: its pong tells that every
    // later move or resignation answers this search.
    void send_go();
    // Ends a search that no answer will come to: clock stopped, idle.
    void end_lost_search();
    // Before the engine is sent a position or a new game: a search it may
    // run on a position it refused is over (see m_search_on_refused_position).
    void end_search_on_refused_position();

    mutable std::mutex m_sync_mtx;
    std::condition_variable m_moved;
    // What the engine holds, as far as the driver knows (m_engine_known).
    ChessPosition m_engine_position;
    bool m_engine_known;
    ChessPosition m_target;
    Level m_level_sent;
    bool m_force_mode;
    bool m_ponder;
    // Since the last go the search was stopped or the engine put into force
    // mode: its thinking lines are about the old search, or pondering on a
    // game that has moved on.
    bool m_search_ended;
    // Moves the engine owes for searches that "?" ended; they are read but
    // not forwarded. A move still owed when stop gives up waiting was made
    // before anything sent since, so it no longer tells where the engine is;
    // an engine that ended the search at the next "force" never sends it,
    // which only a pong can show.
    int m_stopped_moves;
    int m_late_moves;
    std::uint32_t m_ping_number = 0;
    // The ping whose pong ends the wait for late moves; 0 for none.
    std::uint32_t m_late_moves_ping = 0;
    // The search owed to the manager since the last go.
    SearchWatch m_watch;
    bool m_listen_for_uci = false;
    std::atomic<bool> m_answered_as_uci{false};
    std::vector<std::string> m_handed_over;
    int m_go_lines = 0;
    // The driver's own record of the feature flags: taken from the
    // handshake's when the driver thread starts, then from the late feature
    // lines; written under both locks. Until it is taken, the handshake's
    // record is read.
    mutable std::mutex m_features_mtx;
    std::optional<EngineVariables::Features> m_features;
    // A search left for late features by an engine without ping starts again
    // once the answer it owes (counted in m_stopped_moves) has come.
    bool m_restart_when_answered = false;
    // The search under way was started by the move it answers, without "go".
    bool m_move_started_search = false;
    // The engine's line that refused the position it was last sent; empty
    // while it took it (or nothing was sent since the last new game).
    std::string m_refusal;
    // The engine was told to search the position it refused, and has not
    // answered or shown that it searches: it may search the position it
    // held, or none. Its answer is dropped; a thinking line of it makes the
    // driver ask for that answer ("?"); nothing else is sent to it.
    bool m_search_on_refused_position = false;
    // Whether a line whose form depends on the features went out since the
    // engine last started a game from the standard position.
    bool m_position_sent = false;
    // What the engine was sent that it may refuse.
    XboardSetupLines m_setup;
};
