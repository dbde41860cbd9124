#include "engines/engio.h"

#include "engines/error_output_relay.h"
#include "engines/line_splitter.h"
#include "engines/log_line.h"
#include "engines/process_table.h"
#include "process/engine_groups.h"
#include "process/program_clock.h"
#include "process/program_messages.h"
#include "process/signal_actions.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <glib/gstdio.h>
#include <iostream>
#include <poll.h>
#include <pthread.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr std::size_t read_chunk = 32768;
// How much of an engine's output is still read once a failed write has
// marked it lost: more than a pipe holds.
constexpr std::size_t last_lines_limit = 32 * read_chunk;
constexpr std::size_t max_path_size = 999;
// How long quit lets the reader drain the output of an exited engine.
constexpr std::chrono::milliseconds drain_timeout{1000};
// How long a terminated engine gets before it is killed.
constexpr std::chrono::milliseconds terminate_timeout{500};

// Keeps a write to a closed pipe from ending the program: SIGPIPE is blocked
// in this thread for the guard's life, and one that our write raised is taken
// back before the old mask returns. Children are unaffected.
class BrokenPipeGuard {
public:
    BrokenPipeGuard()
    {
        sigemptyset(&m_pipe_set);
        sigaddset(&m_pipe_set, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &m_pipe_set, &m_old_mask);
        sigset_t pending;
        sigpending(&pending);
        m_was_pending = sigismember(&pending, SIGPIPE) == 1;
    }

    ~BrokenPipeGuard()
    {
        if (m_raised && !m_was_pending) {
            timespec no_wait{0, 0};
            while (sigtimedwait(&m_pipe_set, nullptr, &no_wait) == -1 && errno == EINTR) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &m_old_mask, nullptr);
    }

    BrokenPipeGuard(const BrokenPipeGuard&) = delete;
    BrokenPipeGuard& operator=(const BrokenPipeGuard&) = delete;

    void note_broken_pipe() { m_raised = true; }

private:
    sigset_t m_pipe_set;
    sigset_t m_old_mask;
    bool m_was_pending = false;
    bool m_raised = false;
};

// Runs in the child between fork and exec: the engine leads a process group
// of its own, which quit can end whole (a wrapper script and its engine),
// and starts with every signal's default action.
void start_engine_process(gpointer)
{
    setpgid(0, 0);
    SignalActions::give_engine_defaults();
}

// Why a spawn failed, as the end of a sentence.
std::string spawn_failure_words(const std::string& path, const GError* error)
{
    if (error == nullptr) {
        return "it could not be started";
    }
    if (error->domain == G_SPAWN_ERROR) {
        switch (error->code) {
        case G_SPAWN_ERROR_NOENT:
            return start_failure_text(path, ENOENT);
        case G_SPAWN_ERROR_ACCES:
            return start_failure_text(path, EACCES);
        case G_SPAWN_ERROR_PERM:
            return start_failure_text(path, EPERM);
        case G_SPAWN_ERROR_ISDIR:
            return start_failure_text(path, EISDIR);
        case G_SPAWN_ERROR_NOEXEC:
            return start_failure_text(path, ENOEXEC);
        default:
            break;
        }
    }
    return std::string("it could not be started: ") + error->message;
}

bool ends_with(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}

Engio::Engio()
    : m_debug(false), m_quit(false), m_crashed(false), m_reader_done(false), m_crlf(false), m_stdin(-1),
      m_stdout(-1), m_stderr(-1), m_pid(0), m_unreaped(false), m_number(0), m_spawned(false), m_lost_at(0), m_wrote_anything(false),
      m_reader_active(false), m_abandon_output(false)
{
}

Engio::~Engio()
{
    // The owner normally quits first; an engine left running would outlive
    // the program as an orphan holding our pipes.
    if (m_spawned) {
        quit();
    }
    close_log();
}

void Engio::set_cvtrio(CVTrio cvt)
{
    std::lock_guard lock(m_cvt_mutex);
    m_cvt = cvt;
}

void Engio::set_number(int number) { m_number = number; }

int Engio::get_number() const { return m_number; }

void Engio::set_debug(bool debug)
{
    m_debug = debug;
    if (debug) {
        open_log("engine" + std::to_string(m_number) + ".log");
    }
}

void Engio::open_log(const std::string& name)
{
    std::lock_guard lock(m_log_mutex);
    m_logfilename = name;
    m_debug = true;
    if (m_log.is_open()) {
        m_log.close();
    }
    m_log.clear();
    m_log.open(name, std::ios::out | std::ios::app);
}

void Engio::reopen_log()
{
    std::string name;
    {
        std::lock_guard lock(m_log_mutex);
        name = m_logfilename;
    }
    if (!name.empty()) {
        open_log(name);
    }
}

void Engio::log(const std::string& message)
{
    if (!m_debug) {
        return;
    }
    std::lock_guard lock(m_log_mutex);
    if (m_log.is_open()) {
        write_log_line(m_log, m_timer.timestamp() + message);
    }
}

void Engio::close_log()
{
    std::lock_guard lock(m_log_mutex);
    if (m_log.is_open()) {
        m_log.close();
    }
}

void Engio::spawn_engine(const std::string& path)
{
    m_crashed = false;
    m_quit = false;
    // quit closed the log of the process before; a new one logs on.
    if (m_debug) {
        reopen_log();
    }
    log("   Engio::spawn_engine(" + path + ")");
    if (m_spawned) {
        throw std::logic_error(
            "Engio::spawn_engine() trying to spawn an engine while a spawned engine already exists");
    }
    m_filename = path;
    m_spawn_error.clear();
    m_end = EngineEnd();
    {
        std::lock_guard lock(m_write_mutex);
        m_last_sent.clear();
    }
    m_wrote_anything = false;
    m_lost_at = 0;
    {
        std::lock_guard lock(m_tails_mutex);
        m_error_tail = OutputTail();
        m_output_tail = OutputTail();
        m_error_lines = ErrorOutputLines();
    }
    if (path.size() > max_path_size) {
        log("   Engio::spawn_engine() filename too long   size=" + std::to_string(path.size()));
        m_spawn_error = "its path is too long";
        return;
    }
    m_crlf = path.size() > 4 && ends_with(path, ".exe");
    log(std::string("   Engio::spawn_engine() carriage return ") + (m_crlf ? "true" : "false"));
    if (path.empty() || path.find('\0') != std::string::npos) {
        log("   Engio::spawn_engine(" + path + ")  FAILED");
        log("   no program name");
        m_spawn_error = "it names no program";
        return;
    }

    if (!m_reader_wakeup.open()) {
        const std::string reason = std::strerror(errno);
        log("   Engio::spawn_engine(" + path + ")  FAILED");
        log("   " + reason);
        m_spawn_error = "it could not be started: " + reason;
        return;
    }
    char program[max_path_size + 1];
    std::memcpy(program, path.c_str(), path.size() + 1);
    char* argv[] = {program, nullptr};
    GError* error = nullptr;
    // Our ends of the pipes are close-on-exec: a program started by other
    // means must not hold the engine's input open after quit.
    gboolean ok = g_spawn_async_with_pipes(nullptr, argv, nullptr,
                                           GSpawnFlags(G_SPAWN_DO_NOT_REAP_CHILD | G_SPAWN_CLOEXEC_PIPES),
                                           start_engine_process, nullptr, &m_pid, &m_stdin, &m_stdout, &m_stderr,
                                           &error);
    if (!ok) {
        log("   Engio::spawn_engine(" + path + ")  FAILED");
        log(std::string("   ") + (error != nullptr ? error->message : "unknown error"));
        m_spawn_error = spawn_failure_words(path, error);
        if (error != nullptr) {
            g_error_free(error);
        }
        m_reader_wakeup.close();
        m_stdin = -1;
        m_stdout = -1;
        m_stderr = -1;
        return;
    }
    // Also made here, so that the group exists before anyone may end it; one
    // of the two calls wins, and the child's own may already have run exec.
    setpgid(m_pid, m_pid);
    m_unreaped = true;
    EngineGroups::add(m_pid);
    m_spawned_at = ProgramClock::now();
    // Writes must never block for good on an engine that stopped reading.
    // Nor may a read of the error output hold up the reader.
    for (const int fd : {m_stdin, m_stderr}) {
        const int flags = fcntl(fd, F_GETFL);
        if (flags != -1) {
            fcntl(fd, F_SETFL, flags | O_NONBLOCK);
        }
    }
    m_reader_done = false;
    m_abandon_output = false;
    m_spawned = true;
}

void Engio::operator()(std::string line)
{
    if (line.empty()) {
        return;
    }
    if (line.size() > max_command_size) {
        log("   Engio::operator() command from interface too big   size=" + std::to_string(line.size()));
        return;
    }
    std::lock_guard lock(m_write_mutex);
    if (m_stdin < 0) {
        return;
    }
    if (m_crashed) {
        // A lost engine reads nothing more: waiting out the write bound again
        // on every line would only stall the caller.
        log("   Engio::operator()  engine crashed, not sent: " + line);
        return;
    }
    log("   engine <- " + line);
    char last = line.back();
    if (last != '\n' && last != '\r') {
        line += m_crlf ? "\r\n" : "\n";
    }
    m_last_sent = line.substr(0, line.find_last_not_of("\r\n") + 1);
    if (!write_all(line)) {
        m_crashed = true;
        m_reader_wakeup.signal();
    }
}

bool Engio::write_all(const std::string& bytes)
{
    BrokenPipeGuard guard;
    auto deadline = ProgramClock::now() + write_timeout;
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(m_stdin, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - ProgramClock::now());
            if (left.count() <= 0) {
                return false;
            }
            pollfd room{m_stdin, POLLOUT, 0};
            poll(&room, 1, static_cast<int>(left.count()));
            continue;
        }
        if (n < 0 && errno == EPIPE) {
            guard.note_broken_pipe();
        }
        return false;
    }
    return true;
}

void Engio::operator()()
{
    {
        std::lock_guard lock(m_reader_mutex);
        if (m_quit || !m_spawned) {
            m_reader_done = true;
            return;
        }
        m_reader_active = true;
    }
    log("   Engio::operator()  start while-loop");
    LineSplitter splitter;
    std::string buffer(read_chunk, '\0');
    bool error_output_open = m_stderr >= 0;
    // A failed write marks the engine lost while its output may still hold
    // its last lines (a refusal it ended at): what waits there is read on
    // without waiting, up to this much for an engine that writes on.
    std::size_t left_after_loss = last_lines_limit;
    while (!m_abandon_output) {
        const bool lost = m_crashed;
        // No timeout before a loss: whoever sets a mark that ends the loop
        // also signals the wake-up, so the reader never has to look on its own.
        pollfd ready[] = {{m_stdout, POLLIN, 0},
                          {m_reader_wakeup.descriptor(), POLLIN, 0},
                          {error_output_open ? m_stderr : -1, POLLIN, 0}};
        int events = poll(ready, 3, lost ? 0 : error_line_timeout());
        if (events < 0 && errno == EINTR) {
            continue;
        }
        if (lost && (events <= 0 || ready[0].revents == 0 || left_after_loss == 0)) {
            break;
        }
        if (events == 0) {
            pass_on_error_line_rest();
            continue;
        }
        if (events > 0 && ready[1].revents != 0) {
            m_reader_wakeup.clear();
            continue;
        }
        if (events > 0 && ready[2].revents != 0) {
            error_output_open = read_error_output();
            if (ready[0].revents == 0) {
                continue;
            }
        }
        ssize_t n = events < 0 ? -1 : ::read(m_stdout, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            if (!m_quit && !lost) {
                // Logged before it is marked: whoever sees the crash finds it
                // in the log.
                log("   Engio::operator()  engine crashed   read bytes=" +
                    std::to_string(static_cast<std::uint64_t>(n)));
                m_lost_at = ProgramClock::now().time_since_epoch().count();
                m_crashed = true;
            }
            break;
        }
        if (m_quit) {
            // Output after quit is dropped, but read on so that an engine
            // with a full pipe can still reach its exit.
            continue;
        }
        if (lost) {
            left_after_loss -= std::min(left_after_loss, static_cast<std::size_t>(n));
        }
        m_wrote_anything = true;
        {
            std::lock_guard lock(m_tails_mutex);
            m_output_tail.feed(buffer.data(), static_cast<std::size_t>(n));
        }
        std::vector<std::string> lines = splitter.feed(buffer.data(), static_cast<std::size_t>(n));
        if (splitter.carriage_return_seen()) {
            m_crlf = true;
        }
        try {
            for (std::size_t i = 0; i < lines.size(); ++i) {
                forward(std::move(lines[i]), i + 1);
            }
        } catch (const std::exception& e) {
            // The reader thread must not end the program; the lines of this
            // chunk that were not yet handed on are lost.
            log(std::string("   Engio::operator()  lines lost: ") + e.what());
        }
    }
    // Left first, so that whoever the crash wakes finds every line pushed.
    leave_reader_loop();
    if (m_crashed) {
        notify_crash();
    }
}

void Engio::pass_on_error_output(bool on) { m_pass_on_error_output = on; }

bool Engio::read_error_output()
{
    char chunk[4096];
    ssize_t n;
    while ((n = ::read(m_stderr, chunk, sizeof chunk)) == -1 && errno == EINTR) {
    }
    if (n <= 0) {
        const bool open = n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
        if (!open) {
            pass_on_error_line_rest();
        }
        return open;
    }
    m_wrote_anything = true;
    std::string lines;
    {
        std::lock_guard lock(m_tails_mutex);
        m_error_tail.feed(chunk, static_cast<std::size_t>(n));
        lines = m_error_lines.take(std::string_view(chunk, static_cast<std::size_t>(n)), ProgramClock::now());
    }
    if (m_pass_on_error_output) {
        ErrorOutputRelay::instance().pass_on(lines);
    }
    return true;
}

void Engio::pass_on_error_line_rest()
{
    std::string line;
    {
        std::lock_guard lock(m_tails_mutex);
        line = m_error_lines.rest();
    }
    if (m_pass_on_error_output) {
        ErrorOutputRelay::instance().pass_on(line);
    }
}

int Engio::error_line_timeout()
{
    std::optional<ProgramClock::time_point> due;
    {
        std::lock_guard lock(m_tails_mutex);
        due = m_error_lines.due();
    }
    if (!due) {
        return -1;
    }
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*due - ProgramClock::now());
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

void Engio::notify_crash()
{
    std::lock_guard lock(m_cvt_mutex);
    m_cvt.wake();
}

void Engio::forward(std::string line, std::size_t position_in_batch)
{
    if (line.size() >= 8 && line.find("bestmove") != std::string::npos) {
        line += " TS=" + m_timer.timestamp_ms();
    }
    {
        std::lock_guard lock(m_cvt_mutex);
        if (m_cvt.valid()) {
            m_cvt.command(line);
        }
    }
    std::string message = "   engine -> " + line;
    if (position_in_batch > 1) {
        message += "   {cnt=" + std::to_string(position_in_batch) + "} ";
    }
    log(message);
}

void Engio::leave_reader_loop()
{
    std::lock_guard lock(m_reader_mutex);
    m_reader_active = false;
    m_reader_done = true;
    m_reader_cv.notify_all();
}

void Engio::quit()
{
    // Whoever clears the spawn mark does the stopping; a second caller returns.
    if (!m_spawned.exchange(false)) {
        return;
    }
    bool reader_active;
    {
        // Set before "quit" goes out, so that the engine's exit is not taken
        // for a crash.
        std::lock_guard lock(m_reader_mutex);
        m_quit = true;
        reader_active = m_reader_active;
    }
    // Not written when the engine is already lost (see the line operator).
    (*this)("quit");
    {
        std::lock_guard lock(m_write_mutex);
        close_pipe(m_stdin, "input");
    }
    stop_process();
    if (reader_active) {
        std::unique_lock lock(m_reader_mutex);
        const auto reader_left = [this] { return !m_reader_active; };
        if (!m_reader_cv.wait_until(lock, ProgramClock::now() + drain_timeout, reader_left)) {
            // A process of the engine's group still holds the output open.
            signal_group(SIGKILL);
            if (!m_reader_cv.wait_until(lock, ProgramClock::now() + drain_timeout, reader_left)) {
                // One outside the group does: stop reading the output.
                m_abandon_output = true;
                m_reader_wakeup.signal();
                m_reader_cv.wait(lock, [this] { return !m_reader_active; });
            }
        }
    } else {
        m_reader_done = true;
    }
    reap();
    close_pipe(m_stdout, "output");
    close_pipe(m_stderr, "error output");
    m_reader_wakeup.close();
    g_spawn_close_pid(m_pid);
    log("   Engio::quit() successfull");
    close_log();
}

void Engio::stop_process()
{
    if (wait_for_exit(quit_timeout)) {
        // Whatever it started and left behind goes with it.
        signal_group(SIGTERM);
        return;
    }
    log("   Engio::quit() engine did not exit, terminated");
    // An engine that closed its output but kept running is ended by us.
    m_end.ended_by_program = m_crashed;
    signal_group(SIGTERM);
    if (wait_for_exit(terminate_timeout)) {
        return;
    }
    log("   Engio::quit() engine did not terminate, killed");
    signal_group(SIGKILL);
}

void Engio::signal_group(int signal)
{
    if (m_unreaped) {
        kill(-m_pid, signal);
    }
}

void Engio::reap()
{
    EngineGroups::remove(m_pid);
    int status = 0;
    pid_t result;
    while ((result = waitpid(m_pid, &status, 0)) == -1 && errno == EINTR) {
    }
    m_unreaped = false;
    const ProgramClock::rep lost = m_lost_at;
    const auto ended = lost != 0 ? ProgramClock::time_point(ProgramClock::duration(lost)) : ProgramClock::now();
    // What the ended engine last wrote on its error output waits in the pipe;
    // the reads are bounded, since a process it left behind may still write.
    for (int read = 0; read < 16 && m_stderr >= 0 && read_error_output(); ++read) {
    }
    pass_on_error_line_rest();
    {
        std::lock_guard lock(m_tails_mutex);
        m_end.error_output = m_error_tail.text();
        m_end.output = m_output_tail.text();
    }
    m_end.wait_status = result == m_pid ? status : 0;
    m_end.wrote_anything = m_wrote_anything;
    m_end.ran = std::chrono::duration_cast<std::chrono::milliseconds>(ended - m_spawned_at);
    std::lock_guard lock(m_write_mutex);
    m_end.last_sent = m_last_sent;
}

bool Engio::wait_for_exit(std::chrono::milliseconds timeout)
{
    auto deadline = ProgramClock::now() + timeout;
    for (;;) {
        siginfo_t info{};
        int result = waitid(P_PID, static_cast<id_t>(m_pid), &info, WEXITED | WNOHANG | WNOWAIT);
        if (result == 0 && info.si_pid == m_pid) {
            return true;
        }
        if (result == -1 && errno == ECHILD) {
            EngineGroups::remove(m_pid);
            m_unreaped = false;
            return true;
        }
        if (ProgramClock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void Engio::close_pipe(int& fd, const char* which)
{
    if (fd < 0) {
        return;
    }
    GError* error = nullptr;
    if (!g_close(fd, &error)) {
        ProgramMessages::say(m_timer.timestamp() + "  Engio::quit() standard " + which + " error " +
                             (error != nullptr ? error->message : ""));
        if (error != nullptr) {
            g_error_free(error);
        }
    }
    fd = -1;
}

std::size_t Engio::unread_input()
{
    std::lock_guard lock(m_write_mutex);
    int unread = 0;
    if (m_stdin < 0 || ioctl(m_stdin, FIONREAD, &unread) != 0 || unread < 0) {
        return 0;
    }
    return static_cast<std::size_t>(unread);
}

bool Engio::is_running() const { return m_spawned && !m_crashed && !m_quit; }

bool Engio::crashed() const { return m_crashed; }

bool Engio::reader_done() const { return m_reader_done; }

bool Engio::spawned() const { return m_spawned; }

bool Engio::reset_flags()
{
    m_quit = false;
    m_spawned = false;
    return m_crashed.exchange(false);
}

std::string Engio::get_filename() const { return m_filename; }

std::string Engio::spawn_error() const { return m_spawn_error; }

EngineEnd Engio::end() const { return m_end; }

std::optional<std::chrono::milliseconds> Engio::processor_time() const
{
    if (!m_unreaped) {
        return std::nullopt;
    }
    const std::optional<std::chrono::milliseconds> used = group_processor_time(m_pid);
    // Read before the check: an engine still ours afterwards (not reaped by
    // something else, a zombie at most) kept its group's number meanwhile.
    siginfo_t info{};
    if (waitid(P_PID, static_cast<id_t>(m_pid), &info, WEXITED | WNOHANG | WNOWAIT) == -1 && errno == ECHILD) {
        return std::nullopt;
    }
    return used;
}
