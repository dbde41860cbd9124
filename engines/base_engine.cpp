/*
 * Drives one engine connection. The reader, given the queue trio in init, pushes engine lines into
 * a queue guarded by m_mtx. run_driver_loop takes each line, passes it to handle_line and forwards
 * the result to the manager, tagged with the engine number and token. It reports a crash once,
 * after the reader has finished, and stops on quit or hand_over. Option changes become UCI or
 * xboard commands, and most settings pass straight through to EngineVariables. init must come
 * before any call that reaches the reader or the variables.
 */
#include "engines/base_engine.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "engines/engine_variables.h"
#include "engines/engio.h"
#include "engines/log_line.h"
#include "engines/timer.h"
#include "process/program_messages.h"

namespace {

// How long the lines an engine printed before its end may take to be
// handled: the driver has nothing else to do by then.
constexpr std::chrono::seconds last_lines_wait{1};

}

BaseEngine::BaseEngine()
    : m_ev(nullptr), m_number(0), m_engio(nullptr), m_token(no_token), m_debug(false), m_quit(false),
      m_log(nullptr),
      m_info_limit(waiting_info_limit,
                   [this](const std::string& line) {
                       return is_analysis_line(line) ? std::optional<int>(0) : std::nullopt;
                   }),
      m_crash_handled(false),
      m_in_hand(false)
{
    // The reader gets this same trio in init, so its pushes and the driver's pops share one mutex,
    // condition variable, queue and admission.
    m_cvt.set_mutex(&m_mtx);
    m_cvt.set_cv(&m_cv);
    m_cvt.set_queue(&m_queue);
    m_cvt.set_admission(&m_info_limit);
}

BaseEngine::~BaseEngine() = default;

void BaseEngine::init(int number, EngineVariables* ev, Engio* engio)
{
    m_number = number;
    m_ev = ev;
    m_engio = engio;
    // After this call, the engine's lines arrive in m_queue.
    m_engio->set_cvtrio(m_cvt);
}

void BaseEngine::set_manager_cvt(CVTrio cvt) { m_manager_cvt = cvt; }
void BaseEngine::set_token(const std::uint64_t& token) { m_token = token; }
void BaseEngine::set_number(int number) { m_number = number; }
int BaseEngine::get_number() const { return m_number; }
void BaseEngine::set_logstream(std::ostream* log) { m_log = log; }
void BaseEngine::set_debug(bool on) { m_debug = on; }

void BaseEngine::quit()
{
    m_engio->quit();
    {
        // The wake-up line and the flag go in together, so the thread cannot
        // end before it has handled the line.
        std::lock_guard lock(m_mtx);
        // The loop handles queued lines before it checks m_quit, so this line and everything
        // queued before it are handled before the loop returns.
        m_queue.push_back("quit");
        m_quit = true;
    }
    m_cv.notify_all();
}

void BaseEngine::hand_over()
{
    {
        std::lock_guard lock(m_mtx);
        // No wake-up line: the loop returns once the queue is empty.
        m_quit = true;
    }
    m_cv.notify_all();
}

void BaseEngine::queue_first(const std::vector<std::string>& lines)
{
    std::lock_guard lock(m_mtx);
    // Puts the lines in front, in their given order; recount lets the admission match the new
    // queue.
    m_queue.insert(m_queue.begin(), lines.begin(), lines.end());
    m_info_limit.recount(m_queue);
}

std::vector<std::string> BaseEngine::take_late_identity()
{
    std::lock_guard lock(m_late_identity_mtx);
    // Hands over the collected lines and leaves the store empty.
    return std::exchange(m_late_identity, {});
}

void BaseEngine::keep_late_identity(const std::string& line)
{
    std::lock_guard lock(m_late_identity_mtx);
    m_late_identity.push_back(line);
}

bool BaseEngine::engine_running() const { return m_engio->is_running(); }
bool BaseEngine::engine_crashed() const { return m_engio->crashed(); }

std::string BaseEngine::refusal_of_position()
{
    // While the engine runs, there is nothing to wait for.
    if (m_engio->is_running())
        return kept_refusal();
    std::unique_lock lock(m_mtx);
    // The driver takes the loss only once the reader is done and every line
    // it queued has been handled.
    m_settled.wait_for(lock, last_lines_wait,
                       [this] { return !m_in_hand && m_queue.empty() && (m_crash_handled || m_quit); });
    // Released before kept_refusal; the base version just returns an empty text.
    lock.unlock();
    return kept_refusal();
}

std::string BaseEngine::kept_refusal() const { return ""; }

void BaseEngine::set_white(bool white) { m_ev->set_white(white); }
bool BaseEngine::is_white() const { return m_ev->is_white(); }
std::string BaseEngine::get_idname() const { return m_ev->get_idname(); }
std::string BaseEngine::get_player_name() const { return m_ev->get_player_name(); }
std::string BaseEngine::get_elo() const { return m_ev->get_elo(); }
std::map<std::string, Option> BaseEngine::get_options() const { return m_ev->get_options(); }
Level BaseEngine::get_level() const { return m_ev->get_level(); }
EngineVariables* BaseEngine::get_enginevariables() const { return m_ev; }
void BaseEngine::set_level(Level level) { m_ev->set_level(level); }
void BaseEngine::set_moves_made(std::uint32_t moves) { m_ev->set_moves_made(moves); }
void BaseEngine::reset_clock() { m_ev->reset_clock(); }
void BaseEngine::start_clock() { m_ev->start_clock(); }
void BaseEngine::move_and_stop_clock(std::uint64_t stamp) { m_ev->move_done(stamp); }
std::int64_t BaseEngine::get_time_left() const { return m_ev->get_time_left(); }
std::int64_t BaseEngine::get_time_left_at_move() const { return m_ev->get_time_left_at_move(); }
std::int64_t BaseEngine::get_move_time() const { return m_ev->get_move_time(); }
std::uint32_t BaseEngine::get_increment() const { return m_ev->get_increment(); }
std::uint32_t BaseEngine::get_opponent_increment() const { return m_ev->get_increment(); }
std::uint64_t BaseEngine::get_opponent_time() const { return m_ev->get_opponent_time(); }
std::uint32_t BaseEngine::get_moves_to_go() const { return m_ev->get_moves_to_go(); }
std::uint32_t BaseEngine::get_moves_made() const { return m_ev->get_moves_made(); }

std::optional<std::string> BaseEngine::option_command(const Option& option) const
{
    // A button is sent only when pressed, and without a value.
    const bool button = option.get_type() == "button";
    if (button && !option.get_changed())
        return std::nullopt;
    const std::string name = option.get_name();
    const std::string value = button ? std::string() : option.get_value();
    // UCI: "setoption name Hash value 32", or just the name when the value is empty. Xboard maps
    // two names to its memory and cores commands and writes booleans as 1 and 0: Ponder = "true"
    // gives "option Ponder=1".
    if (is_uci())
        return value.empty() ? "setoption name " + name : "setoption name " + name + " value " + value;
    if (name == "xboard_memory")
        return "memory " + value;
    if (name == "xboard_threads")
        return "cores " + value;
    if (value.empty())
        return "option " + name;
    if (value == "true")
        return "option " + name + "=1";
    if (value == "false")
        return "option " + name + "=0";
    return "option " + name + "=" + value;
}

void BaseEngine::send_options(const std::map<std::string, Option>& options)
{
    send_option_lines(store_options(options));
}

void BaseEngine::set_enginevariables(const EngineVariables& ev) { send_option_lines(store_enginevariables(ev)); }

std::vector<std::string> BaseEngine::store_options(const std::map<std::string, Option>& options)
{
    std::vector<std::string> lines;
    // Works on a copy, so the button press marks are cleared in what is stored, while the caller's
    // map stays unchanged.
    std::map<std::string, Option> stored = options;
    for (auto& [key, option] : stored) {
        if (const auto command = option_command(option))
            lines.push_back(*command);
        // Clearing the mark makes a button press produce its command once.
        if (option.get_type() == "button")
            option.set_changed(false);
    }
    m_ev->set_options(stored);
    return lines;
}

std::vector<std::string> BaseEngine::store_changed_options(const std::map<std::string, Option>& options)
{
    const std::map<std::string, Option> before = m_ev->get_options();
    std::vector<std::string> lines;
    for (const auto& [key, option] : options) {
        const auto old = before.find(key);
        // An option counts as unchanged when the key existed and both name and value match.
        const bool same = old != before.end() && old->second.get_name() == option.get_name() &&
                          old->second.get_value() == option.get_value();
        // A button has no value to compare: its press mark decides.
        if (same && option.get_type() != "button")
            continue;
        if (const auto command = option_command(option))
            lines.push_back(*command);
    }
    // Stores the whole map; its own command lines are dropped, because only the differences found
    // above are returned.
    store_options(options);
    return lines;
}

void BaseEngine::send_option_lines(const std::vector<std::string>& lines)
{
    for (const std::string& line : lines)
        send(line);
}

std::vector<std::string> BaseEngine::store_enginevariables(const EngineVariables& ev)
{
    m_ev->set_uci(ev.is_uci());
    m_ev->set_name(ev.get_name());
    m_ev->set_filename(ev.get_filename());
    m_ev->set_player_name(ev.get_player_name());
    m_ev->set_elo(ev.get_elo());
    m_ev->set_handicap(ev.get_handicap());
    // Only keys the engine already has are updated; unknown keys in ev are skipped. The returned
    // lines cover every stored option, not only the changed ones.
    std::map<std::string, Option> own = m_ev->get_options();
    for (const auto& [key, option] : ev.get_options()) {
        const auto found = own.find(key);
        if (found == own.end())
            continue;
        found->second.set_name(option.get_name());
        found->second.set_value(option.get_value());
        if (found->second.get_type() == "button")
            found->second.set_changed(option.get_changed());
    }
    return store_options(own);
}

void BaseEngine::send(const std::string& line) { (*m_engio)(line); }

std::optional<std::chrono::milliseconds> BaseEngine::engine_processor_time() const { return m_engio->processor_time(); }

void BaseEngine::debug_line(const std::string& text)
{
    // Read once, so the test and the write use the same stream.
    std::ostream* log = m_log;
    if (!m_debug || log == nullptr)
        return;
    Timer clock;
    write_log_line(*log, clock.timestamp() + " engine" + std::to_string(m_number) + text);
}

int BaseEngine::state() const { return m_ev->get_state(); }
void BaseEngine::set_state(int state) { m_ev->set_state(state); }

void BaseEngine::forward(const std::string& line)
{
    // Message format: engine number, token, then the line, separated by blanks.
    m_manager_cvt.command(std::to_string(m_number) + " " + std::to_string(m_token.load()) + " " + line);
}

bool BaseEngine::crash_unhandled() const
{
    // Requires reader_done, so every line the engine printed is already queued.
    return !m_crash_handled && m_engio != nullptr && m_engio->crashed() && m_engio->reader_done();
}

void BaseEngine::run_driver_loop(const std::string& name)
{
    // set_manager_cvt must come before the loop starts.
    if (!m_manager_cvt.valid())
        throw std::logic_error(name + "  manager_cvt bad");
    for (;;) {
        std::string line;
        bool lost = false;
        {
            std::unique_lock lock(m_mtx);
            // Wakes for a queued line, a quit, or a crash not yet handled. The checks below take
            // them in that order, so queued lines go first.
            m_cv.wait(lock, [this] { return !m_queue.empty() || m_quit || crash_unhandled(); });
            if (!m_queue.empty()) {
                line = std::move(m_queue.front());
                m_queue.pop_front();
                m_info_limit.taken(line);
            } else if (crash_unhandled()) {
                // The reader is done: it queued every line before, so an
                // empty queue means that nothing more will come.
                m_crash_handled = true;
                lost = true;
            } else {
                return;
            }
            // Set under the lock before it is released, so refusal_of_position and settle cannot
            // see an empty queue while a line is still being handled.
            m_in_hand = true;
        }
        // Lines are handled without the queue lock, so the reader thread never
        // waits on a driver that is busy writing to the engine.
        try {
            if (lost) {
                engine_lost();
            } else if (!line.empty()) {
                // Empty lines are skipped; handle_line gives text only when something is to go to
                // the manager.
                if (const auto forwarded = handle_line(line))
                    forward(*forwarded);
            }
        } catch (const std::exception& error) {
            // Any failure is reported and the loop goes on with the next line.
            ProgramMessages::say(name + "  " + (lost ? "engine loss" : "line '" + line + "'") +
                                 " not handled: " + error.what());
        } catch (...) {
            ProgramMessages::say(name + "  " + (lost ? "engine loss" : "line '" + line + "'") + " not handled");
        }
        {
            std::lock_guard lock(m_mtx);
            m_in_hand = false;
        }
        // Wakes settle and refusal_of_position after each handled line or loss.
        m_settled.notify_all();
    }
}

void BaseEngine::settle()
{
    std::unique_lock lock(m_mtx);
    // Returns at once when nothing is in hand; lines still queued are not awaited.
    m_settled.wait(lock, [this] { return !m_in_hand; });
}
