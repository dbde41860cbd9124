/*
 * Runs the console as a forked child connected by two pipes, with its standard error sent to a
 * file beside its scratch directory. send writes to the input pipe. fill polls the output pipe and
 * appends what it reads to m_buffer, from which next_line_by cuts whole lines before a deadline;
 * lines_until and lines_for build on next_line_by. wait_exit and kill_hard reap the child and
 * store its status, and m_reaped keeps either from reaping twice. The destructor closes the input
 * first so the console can quit on its own, then waits, kills if needed and removes both files.
 */
#include "tests/manager/console_session.h"

#include "tests/support/peer_programs.h"
#include "tests/support/process_group.h"
#include "tests/support/test_time.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace torvane_test {

namespace {

// Built once before any fork, so the child only reads its characters and allocates nothing.
const std::string console_program = std::string(TORVANE_BINARY_DIR) + "/tools/manager-console/manager-console";

}

ConsoleSession::Clock::time_point ConsoleSession::deadline_after(Bound plain)
{
    // The steady clock keeps deadlines unaffected by changes to the wall clock.
    return Clock::now() + scaled(plain);
}

ConsoleSession::ConsoleSession(const std::map<std::string, std::string>& environment, int ignored_signal)
    : m_dir(make_temp_dir("torvane-console")), m_errors(m_dir + ".errors"), m_pid(-1), m_input(-1), m_output(-1),
      m_output_ended(false), m_status(-1), m_reaped(false)
{
    // Built before the fork: the child only calls what is safe after it.
    std::vector<std::string> texts;
    // Each inherited entry whose name (the text before its first '=') is also given in environment
    // is dropped, so a given value replaces the old one rather than appearing twice.
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        if (environment.count(text.substr(0, text.find('='))) == 0) {
            texts.push_back(text);
        }
    }
    for (const auto& [name, value] : environment) {
        texts.push_back(name + "=" + value);
    }
    // envp points into the strings of texts, so texts must not change from here until execve.
    std::vector<char*> envp;
    for (std::string& text : texts) {
        envp.push_back(text.data());
    }
    envp.push_back(nullptr);
    int to_console[2];
    int from_console[2];
    // Every end is close-on-exec, so the console receives only the copies made by dup2, which
    // clear that flag.
    if (pipe2(to_console, O_CLOEXEC) != 0 || pipe2(from_console, O_CLOEXEC) != 0) {
        throw std::runtime_error("ConsoleSession: pipe failed");
    }
    const int errors = open(m_errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (errors < 0) {
        throw std::runtime_error("ConsoleSession: cannot make " + m_errors);
    }
    m_pid = fork();
    if (m_pid < 0) {
        throw std::runtime_error("ConsoleSession: fork failed");
    }
    if (m_pid == 0) {
        dup2(to_console[0], STDIN_FILENO);
        dup2(from_console[1], STDOUT_FILENO);
        dup2(errors, STDERR_FILENO);
        if (ignored_signal != 0) {
            std::signal(ignored_signal, SIG_IGN);
        }
        // The two exit codes tell apart a failed chdir (126) and a failed execve (127) in the
        // status that wait_exit reports.
        if (chdir(m_dir.c_str()) != 0) {
            _exit(126);
        }
        char* argv[] = {const_cast<char*>(console_program.c_str()), nullptr};
        execve(console_program.c_str(), argv, envp.data());
        _exit(127);
    }
    // The parent must close the child's ends; while it held the write end of from_console, a read
    // would never see the end of the output.
    close(to_console[0]);
    close(from_console[1]);
    close(errors);
    m_input = to_console[1];
    m_output = from_console[0];
    // A test that stops early must not die of a write to an ended console.
    std::signal(SIGPIPE, SIG_IGN);
}

ConsoleSession::~ConsoleSession()
{
    // The end of its input makes the console quit its engines; some engines
    // outlive a console that is killed.
    close_input();
    // wait_exit scales the ten seconds, as every bound is scaled.
    if (!m_reaped && wait_exit(std::chrono::seconds(10)) < 0) {
        kill_hard();
    }
    if (m_input >= 0) {
        close(m_input);
    }
    close_output();
    // Copies the console's standard error onto the test's own before the file is removed.
    std::cerr << errors();
    std::error_code error;
    std::filesystem::remove_all(m_dir, error);
    std::filesystem::remove(m_errors, error);
}

void ConsoleSession::send(const std::string& line)
{
    const std::string bytes = line + "\n";
    std::size_t done = 0;
    while (done < bytes.size()) {
        // Partial writes are resumed and EINTR is retried; with SIGPIPE ignored, writing to a
        // console that has stopped reading fails with EPIPE, which this loop throws.
        ssize_t count = write(m_input, bytes.data() + done, bytes.size() - done);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            throw std::runtime_error("ConsoleSession: the console no longer reads its input");
        }
        done += static_cast<std::size_t>(count);
    }
}

void ConsoleSession::close_output()
{
    if (m_output >= 0) {
        close(m_output);
        m_output = -1;
    }
}

void ConsoleSession::close_input()
{
    if (m_input >= 0) {
        close(m_input);
        m_input = -1;
    }
}

bool ConsoleSession::fill(Seconds timeout)
{
    if (m_output_ended) {
        return false;
    }
    pollfd output{m_output, POLLIN, 0};
    // The timeout is truncated to whole milliseconds: 0.0005 s becomes 0 ms, a poll that returns
    // at once. A poll timeout and a poll error both return false.
    int ready = poll(&output, 1, static_cast<int>(timeout.count() * 1000));
    if (ready <= 0) {
        return false;
    }
    char buffer[65536];
    // Both the end of the pipe (0) and a read error mark the output ended, after which every fill
    // returns false at once.
    ssize_t count = read(m_output, buffer, sizeof buffer);
    if (count <= 0) {
        m_output_ended = true;
        return false;
    }
    m_buffer.append(buffer, static_cast<std::size_t>(count));
    return true;
}

std::string ConsoleSession::next_line(Bound timeout)
{
    return next_line_by(deadline_after(timeout));
}

std::string ConsoleSession::next_line_by(Clock::time_point deadline)
{
    for (;;) {
        // Output can arrive in pieces, so text after the last line feed waits in m_buffer for the
        // rest of its line.
        std::size_t end = m_buffer.find('\n');
        if (end != std::string::npos) {
            std::string line = m_buffer.substr(0, end);
            m_buffer.erase(0, end + 1);
            return line;
        }
        const auto left = deadline - Clock::now();
        // The end of the output only throws once no whole line is left; text that never got its
        // line feed is not returned.
        if (left <= Clock::duration::zero() || m_output_ended) {
            throw std::runtime_error(m_output_ended ? "ConsoleSession: the console's output ended"
                                                    : "ConsoleSession: no line within the time");
        }
        // The result of fill is not needed: the loop checks the buffer and the deadline again.
        fill(std::chrono::duration_cast<Seconds>(left));
    }
}

std::vector<std::string> ConsoleSession::lines_until(const std::function<bool(const std::string&)>& done,
                                                     Bound timeout)
{
    // One deadline covers all the lines, so the timeout bounds the whole gathering, not each line.
    const auto deadline = deadline_after(timeout);
    std::vector<std::string> lines;
    for (;;) {
        try {
            lines.push_back(next_line_by(deadline));
        } catch (const std::runtime_error& error) {
            std::string seen;
            for (const std::string& line : lines) {
                seen += "\n  " + line;
            }
            // The message lists each line read so far on its own indented line.
            throw std::runtime_error(std::string(error.what()) + "; lines so far:" + seen);
        }
        if (done(lines.back())) {
            return lines;
        }
    }
}

std::vector<std::string> ConsoleSession::lines_until(const std::string& line, Bound timeout)
{
    return lines_until([&line](const std::string& seen) { return seen == line; }, timeout);
}

std::vector<std::string> ConsoleSession::lines_for(Bound time)
{
    const auto deadline = deadline_after(time);
    std::vector<std::string> lines;
    while (Clock::now() < deadline) {
        try {
            // A timeout or the end of the output simply ends the gathering with the lines read so
            // far.
            lines.push_back(next_line_by(deadline));
        } catch (const std::runtime_error&) {
            return lines;
        }
    }
    return lines;
}

int ConsoleSession::wait_exit(Bound timeout)
{
    const auto deadline = deadline_after(timeout);
    while (!m_reaped) {
        int status = 0;
        // Checked every 10 ms until the deadline. A death by signal is reported as 128 plus the
        // signal number, as shells do.
        pid_t done = waitpid(m_pid, &status, WNOHANG);
        if (done == m_pid) {
            m_reaped = true;
            m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            break;
        }
        if (Clock::now() >= deadline) {
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return m_status;
}

void ConsoleSession::kill_hard()
{
    if (m_reaped) {
        return;
    }
    ::kill(m_pid, SIGKILL);
    int status = 0;
    // SIGKILL cannot be caught, so this blocking wait returns once the console is gone.
    waitpid(m_pid, &status, 0);
    m_reaped = true;
    m_status = 128 + SIGKILL;
}

std::vector<pid_t> ConsoleSession::children() const { return child_processes(m_pid); }

bool ConsoleSession::process_alive(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!std::getline(stat, text)) {
        return false;
    }
    // The command name in parentheses may itself hold spaces or ')', so the state field is found
    // after the last ')'; the process counts as alive unless " Z " starts right there.
    std::size_t close = text.rfind(')');
    return close != std::string::npos && text.find(" Z ", close) != close + 1;
}

std::string ConsoleSession::read_file(const std::string& name) const
{
    std::ifstream in(m_dir + "/" + name, std::ios::binary);
    std::ostringstream text;
    // For a missing file nothing is inserted, so the result is "".
    text << in.rdbuf();
    return text.str();
}

void ConsoleSession::write_file(const std::string& name, const std::string& text) const
{
    const std::filesystem::path path = m_dir + "/" + name;
    // Missing parent folders are made first, so names such as "a/b.txt" work.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string ConsoleSession::fake_engine(const std::string& name) { return std::string(FAKE_ENGINE_DIR) + "/" + name; }

std::string ConsoleSession::errors() const
{
    std::ifstream in(m_errors);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}
