/*
 * Drives a UCI engine. Searches are sent from the caller's thread, and the engine's lines come
 * back through handle_line; the state the two share is guarded by m_search_mtx. m_searches queues
 * every search sent and not yet answered, oldest first, and each "bestmove" answers the front one.
 * A stopped search stays queued until its answer arrives, and that answer is swallowed.
 * SearchWatch follows the search the engine owes. Option lines wait while any search is queued.
 * The Chess960 option is sent before each position, because it decides how castling moves are
 * written.
 */
#include "engines/uci_engine.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <limits>
#include <sstream>
#include <stdexcept>

#include "core/chess960_start.h"
#include "engines/chess960_option.h"
#include "engines/engine_variables.h"
#include "engines/legal_move.h"
#include "process/program_clock.h"

namespace {

// Engines read a time of zero or less as "no time"; the line always carries
// at least 1 ms and never more than a 32-bit count.
std::int64_t time_for_engine(std::int64_t ms)
{
    // Clamps to at least 1 ms and at most the largest 32-bit value: 0 and -500 both give 1, and
    // 3000000000 gives 2147483647.
    return std::clamp<std::int64_t>(ms, 1, std::numeric_limits<std::int32_t>::max());
}

std::int64_t time_for_engine(std::uint64_t ms)
{
    // The value is capped before the cast. Without the cap, 2^63 would turn negative as a signed
    // count and then be clamped to 1.
    return time_for_engine(static_cast<std::int64_t>(std::min<std::uint64_t>(ms, std::numeric_limits<std::int32_t>::max())));
}

// The arrival stamp that the reader appends to best-move lines as " TS=ms".
std::uint64_t arrival_stamp(const std::string& line)
{
    // Reads the digits right after "TS=": "bestmove e2e4 TS=12345" gives 12345. A line with no
    // stamp, or one whose stamp does not parse, gives 0.
    const auto at = line.find("TS=");
    if (at == std::string::npos)
        return 0;
    std::istringstream in(line.substr(at + 3));
    std::uint64_t stamp = 0;
    if (!(in >> stamp))
        return 0;
    return stamp;
}

// Whether the line's first word is "info".
bool starts_with_info(const std::string& line)
{
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line.compare(start, 4, "info") != 0)
        return false;
    // "info" must be followed by a blank or the end of the line: "  info depth 3" matches,
    // "infinite" does not.
    return start + 4 == line.size() || line[start + 4] == ' ' || line[start + 4] == '\t';
}

// The value an option line gives "UCI_Chess960" (engines take option names
// in any case), or nothing for a line about another option.
std::optional<bool> chess960_setting(const std::string& line)
{
    static const std::string prefix = "setoption name uci_chess960 value ";
    if (line.size() < prefix.size())
        return std::nullopt;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(line[i])) != prefix[i])
            return std::nullopt;
    }
    // Only the prefix is compared without regard to case. The value must be exactly "true"; any
    // other value, including an empty one, reads as false.
    return line.compare(prefix.size(), std::string::npos, "true") == 0;
}

}

UciEngine::UciEngine() : m_ponder(false), m_search_white(true), m_chess960(false), m_chess960_told(false) {}

void UciEngine::operator()() { run_driver_loop("UciEngine::operator()"); }

int UciEngine::get_protocol() const { return 1; }

bool UciEngine::is_uci() const { return true; }

void UciEngine::set_ponder(bool on)
{
    std::lock_guard lock(m_search_mtx);
    m_ponder = on;
}

void UciEngine::new_game()
{
    // stop takes m_search_mtx itself, so it runs before the lock here. Once it returns, an
    // unanswered search has been answered, dropped, or waited for in vain.
    stop();
    reset_clock();
    std::lock_guard lock(m_search_mtx);
    m_position.set_start_position();
    m_ponder_fen.clear();
    // This makes the next go send the Chess960 option again, whatever value was sent before.
    m_chess960_told = false;
    send("ucinewgame");
    send("isready");
}

void UciEngine::set_position(const ChessPosition& position)
{
    std::lock_guard lock(m_search_mtx);
    // The position is only stored; go, go_infinite and start_pondering send it.
    m_position = position;
}

void UciEngine::go()
{
    std::lock_guard lock(m_search_mtx);
    if (state() == thinking)
        throw std::logic_error("UciEngine::go():   engine already thinking");
    m_search_level = get_level();
    m_search_white = is_white();
    // A ponder hit: the position reached is the one pondered on. The running ponder search becomes
    // the timed search owed, and "ponderhit" replaces a new position. resume keeps what the ponder
    // search already reported.
    if (state() == pondering && m_position.fen() == m_ponder_fen) {
        Search& ponder = m_searches.back();
        ponder.ponder = false;
        ponder.timed = true;
        send("ponderhit");
        debug_line(" <- UciEngine::go()    ponderhit");
        m_watch.resume(SearchWatch::Clock::now());
        start_clock();
        update_state();
        return;
    }
    // Stopped searches stay queued, so their late "bestmove" lines are matched to them in order
    // and swallowed.
    if (stop_searches())
        debug_line(" <- UciEngine::go()    stop");
    // This comes before position_line, whose moves are written in the Chess960 mode just set.
    tell_chess960();
    const std::string position = position_line();
    send(position);
    debug_line(" <- UciEngine::go()    " + position);
    send("isready");
    // The watch starts before "go" so the grace counts from the moment the search is sent.
    m_watch.begin(SearchWatch::Clock::now());
    start_search("go " + limits(m_search_level, m_search_white), false, true);
    debug_line(" start_clock()  time=" + std::to_string(get_time_left()));
}

void UciEngine::go_infinite()
{
    std::lock_guard lock(m_search_mtx);
    stop_searches();
    tell_chess960();
    const std::string position = position_line();
    send(position);
    debug_line(" <- UciEngine::go()    " + position);
    // Not timed, and the watch is not begun, so search_unanswered only waits on this search.
    start_search("go infinite", false, false);
}

void UciEngine::stop()
{
    // A unique_lock, so wait_until can release it and let handle_line pop the answers.
    std::unique_lock lock(m_search_mtx);
    if (!stop_searches())
        return;
    if (!engine_running()) {
        // A lost engine never answers.
        drop_searches();
        return;
    }
    // Waits up to 900 ms for every queued search to be answered. handle_bestmove and drop_searches
    // notify m_answered, and the predicate covers early wakeups.
    m_answered.wait_until(lock, ProgramClock::now() + std::chrono::milliseconds(900),
                          [this] { return m_searches.empty(); });
    // An engine that has not answered by now counts as idle; its late answer
    // is still recognised as one to a stopped search.
    update_state();
    debug_line(" <- UciEngine::stop()");
}

Move UciEngine::coordinate_to_move(const std::string& text)
{
    std::lock_guard lock(m_search_mtx);
    return m_position.convert_to_move(text);
}

void UciEngine::take_over(int started)
{
    std::lock_guard lock(m_search_mtx);
    if (started <= 0)
        return;
    // Searches already running in the engine are booked as stopped and untimed, so their answers
    // are swallowed; a single "stop" covers them all.
    m_searches.insert(m_searches.end(), static_cast<std::size_t>(started), Search{false, true, false});
    send("stop");
    debug_line(" <- UciEngine::take_over()    stop");
}

bool UciEngine::search_unanswered(std::chrono::milliseconds grace)
{
    std::lock_guard lock(m_search_mtx);
    const auto now = SearchWatch::Clock::now();
    // can_probe is true because a searching UCI engine answers "isready" at once.
    switch (m_watch.check(now, grace, true, [this] { return engine_processor_time(); })) {
    case SearchWatch::Step::wait:
        return false;
    case SearchWatch::Step::probe:
        // The "readyok" that comes back counts as Heard::answer, so it does not end the silence
        // the watch measures.
        send("isready");
        m_watch.probed(now);
        debug_line(" <- UciEngine::search_unanswered()    isready");
        return false;
    case SearchWatch::Step::give_up:
        break;
    }
    debug_line(" search unanswered");
    return true;
}

void UciEngine::send_option_lines(const std::vector<std::string>& lines)
{
    std::lock_guard lock(m_search_mtx);
    m_waiting_options.insert(m_waiting_options.end(), lines.begin(), lines.end());
    // Options wait behind any queued search and are sent, in order, once the queue empties, in
    // handle_bestmove or drop_searches.
    if (m_searches.empty())
        send_waiting_options();
    else if (!lines.empty())
        debug_line(" options wait for the engine's answer");
}

void UciEngine::send_waiting_options()
{
    for (const std::string& line : m_waiting_options) {
        send(line);
        if (const auto chess960 = chess960_setting(line))
            m_chess960 = *chess960;
    }
    m_waiting_options.clear();
}

void UciEngine::tell_chess960()
{
    const auto option = chess960_option_name(m_ev->get_options());
    if (!option)
        return;
    const bool chess960 = chess960_start(m_position);
    // The option is sent at the first go after construction or new_game, and again when the start
    // position changes its mode.
    if (m_chess960_told && chess960 == m_chess960)
        return;
    const std::string line = "setoption name " + *option + " value " + (chess960 ? "true" : "false");
    send(line);
    debug_line(" <- UciEngine::go()    " + line);
    m_chess960 = chess960;
    m_chess960_told = true;
}

std::string UciEngine::position_line() const
{
    // The line always carries the start FEN plus every move since it; the moves are written in the
    // engine's current Chess960 mode.
    const std::string moves = m_position.moves_text(m_chess960);
    return "position fen " + m_position.start_fen() + " moves" + (moves.empty() ? "" : " " + moves);
}

std::string UciEngine::limits(const Level& level, bool white) const
{
    switch (level.get_type()) {
    case fixed_depth:
        return "depth " + std::to_string(level.get_depth());
    case fixed_nodes:
        return "nodes " + std::to_string(level.get_nodes());
    case fixed_movetime:
        return "movetime " + std::to_string(level.get_movetime());
    case sudden_death:
    case sessions:
        break;
    }
    const std::int64_t own = time_for_engine(get_time_left());
    const std::int64_t opponent = time_for_engine(get_opponent_time());
    const std::int32_t increment = static_cast<std::int32_t>(get_increment());
    // Own and opponent times are mapped to sides. For black with 5000 ms left against an opponent
    // at 0: "wtime 1 btime 5000". The single increment is sent for both sides.
    const std::int64_t white_time = white ? own : opponent;
    const std::int64_t black_time = white ? opponent : own;
    std::string text = "wtime " + std::to_string(white_time) + " btime " + std::to_string(black_time) + " winc " +
                       std::to_string(increment) + " binc " + std::to_string(increment);
    const std::int32_t moves_to_go = static_cast<std::int32_t>(get_moves_to_go());
    if (moves_to_go > 0)
        text += "  movestogo " + std::to_string(moves_to_go);
    return text;
}

bool UciEngine::stop_searches()
{
    bool stopped_any = false;
    // Searches already stopped are skipped. Each newly stopped timed search stops the clock once,
    // and one "stop" line covers every search stopped here.
    for (Search& search : m_searches) {
        if (search.stopped)
            continue;
        search.stopped = true;
        stopped_any = true;
        if (search.timed)
            m_ev->stop_clock();
    }
    if (stopped_any) {
        send("stop");
        m_watch.end();
    }
    return stopped_any;
}

void UciEngine::start_search(const std::string& go_line, bool ponder, bool timed)
{
    send(go_line);
    if (timed)
        start_clock();
    m_searches.push_back(Search{ponder, false, timed});
    update_state();
    debug_line(" <- UciEngine::go()    " + go_line);
    // A loss noticed by the driver before this search began ended nothing.
    if (engine_crashed())
        drop_searches();
}

void UciEngine::drop_searches()
{
    for (const Search& search : m_searches) {
        // Stopped searches already stopped their clocks in stop_searches.
        if (search.timed && !search.stopped)
            m_ev->stop_clock();
    }
    m_searches.clear();
    m_ponder_fen.clear();
    m_watch.end();
    update_state();
    send_waiting_options();
    // This wakes a stop() still waiting for answers that will never come.
    m_answered.notify_all();
}

void UciEngine::engine_lost()
{
    std::lock_guard lock(m_search_mtx);
    drop_searches();
    debug_line(" engine lost, searches ended");
}

void UciEngine::update_state()
{
    // The latest unstopped search sets the state: a queue of [stopped search, ponder search] gives
    // pondering.
    const auto running =
        std::find_if(m_searches.rbegin(), m_searches.rend(), [](const Search& search) { return !search.stopped; });
    if (running == m_searches.rend())
        set_state(idle);
    else
        set_state(running->ponder ? pondering : thinking);
}

bool UciEngine::is_analysis_line(const std::string& line) const { return starts_with_info(line); }

std::optional<std::string> UciEngine::handle_line(const std::string& line)
{
    const auto now = SearchWatch::Clock::now();
    if (starts_with_info(line)) {
        // Until its best move the engine still prints for the oldest search
        // not yet answered; nobody reads that analysis when the search was
        // stopped, or when there is none.
        std::lock_guard lock(m_search_mtx);
        // The engine finishes searches in order, so analysis belongs to the front one.
        const bool for_running_search = !m_searches.empty() && !m_searches.front().stopped;
        m_watch.heard(now, for_running_search ? SearchWatch::Heard::report : SearchWatch::Heard::sign_of_life);
        if (!for_running_search)
            return std::nullopt;
        return line;
    }
    std::istringstream words(line);
    std::string first;
    words >> first;
    {
        std::lock_guard lock(m_search_mtx);
        m_watch.heard(now, first == "readyok" ? SearchWatch::Heard::answer : SearchWatch::Heard::sign_of_life);
    }
    if (first == "id" || first == "option" || first == "uciok")
        keep_late_identity(line);
    if (first != "bestmove")
        return line;
    return handle_bestmove(line);
}

std::optional<std::string> UciEngine::handle_bestmove(const std::string& line)
{
    std::lock_guard lock(m_search_mtx);
    if (m_searches.empty()) {
        // No search of ours is running: nothing to book, nobody to answer.
        return std::nullopt;
    }
    // The oldest queued search is the one this "bestmove" answers.
    const Search answered = m_searches.front();
    m_searches.pop_front();
    update_state();
    if (m_searches.empty())
        send_waiting_options();
    m_answered.notify_all();
    // Answers to stopped or ponder searches are booked but not passed on. The watch stays with the
    // search still owed, if any.
    if (answered.stopped || answered.ponder)
        return std::nullopt;
    m_watch.end();

    // The clock is charged up to the line's arrival stamp, not up to the moment it is handled
    // here.
    move_and_stop_clock(arrival_stamp(line));
    debug_line(" move_and_stop_clock()  time=" + std::to_string(get_time_left()));
    std::istringstream words(line);
    std::string word, best, ponder_word, reply;
    words >> word >> best >> ponder_word >> reply;
    // Pondering starts only when enabled, when the engine named a reply move, and when no other
    // search is still queued.
    if (m_ponder && ponder_word == "ponder" && !reply.empty() && m_searches.empty())
        start_pondering(best, reply);
    return line;
}

void UciEngine::start_pondering(const std::string& best, const std::string& reply)
{
    // Both moves must be legal. If the reply is not, the best move is taken back so m_position is
    // left unchanged.
    const auto best_move = find_legal_move(m_position, best);
    if (!best_move)
        return;
    m_position.make_move(*best_move);
    const auto reply_move = find_legal_move(m_position, reply);
    if (!reply_move) {
        m_position.take_back();
        return;
    }
    m_position.make_move(*reply_move);
    // go compares the position it is given against this FEN to recognise a ponder hit.
    m_ponder_fen = m_position.fen();
    const std::string position = position_line();
    send(position);
    // The limits reuse the level and side of the last go. The ponder search is untimed, and the
    // watch is not begun for it.
    start_search("go " + limits(m_search_level, m_search_white) + " ponder", true, false);
}
