/*
 * Runs the tournament-runner program inside a scratch directory and turns what it leaves behind
 * into lines a test can compare. run goes through the shell with a time limit and waits for the
 * program; start forks it with the changes a RunnerLaunch asks for and returns at once, and finish
 * later collects it. Between start and finish, each child's process id and output file are kept in
 * m_started, so the destructor can kill and reap any child still listed before it removes the
 * directory. pgn_games and trn_games turn the written game files into one string per game.
 */
#include "tests/manager/runner_fixture.h"

#include "game/pgn_file.h"
#include "tests/support/peer_programs.h"
#include "tests/support/test_time.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <map>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace torvane_test {

namespace {

// A file that cannot be opened gives an empty string, because no characters are inserted.
std::string read_whole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Splits on '\n' and drops the line ends; a last line without a line end is still kept, and an
// empty text gives no lines.
std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

}

RunnerDir::RunnerDir() : m_path(make_temp_dir("tournament-runner")) {}

// finish removes each child it waits for from m_started, so only unfinished children are killed
// here; each is reaped so it is not left as a zombie.
RunnerDir::~RunnerDir()
{
    // A runner that a failed test left running.
    for (const auto& [pid, out] : m_started) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    // Errors while removing the directory are ignored, so the destructor never throws.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

RunnerDir::Run RunnerDir::run(const std::string& name, Bound timeout) const
{
    return run(std::vector<std::string>{name}, timeout);
}

RunnerDir::Run RunnerDir::run(const std::vector<std::string>& arguments, Bound timeout) const
{
    // timeout takes whole seconds, so the scaled bound is rounded up; for example 1.2 s becomes 2.
    const auto limit = std::chrono::ceil<std::chrono::seconds>(scaled(timeout).duration());
    std::string words;
    for (const std::string& argument : arguments) {
        // Each argument is quoted on its own and preceded by a space, so arguments with spaces
        // stay single words.
        words += " " + quoted(argument);
    }
    // timeout -k 5 sends SIGKILL 5 s after its first signal if the runner is still alive; both
    // outputs go to files in the directory and are read back afterwards.
    const std::string command = "cd " + quoted(m_path) + " && timeout -k 5 " + std::to_string(limit.count()) + " " +
                                quoted(TOURNAMENT_RUNNER) + words + " >.runner-out 2>.runner-err";
    const int status = std::system(command.c_str());
    // Exit code 124 is the one timeout gives when the limit ends the run, so it reads as -1, the
    // same as a death by signal.
    return {WIFEXITED(status) && WEXITSTATUS(status) != 124 ? WEXITSTATUS(status) : -1, lines_of(read(".runner-out")),
            read(".runner-err")};
}

int RunnerDir::start(const std::string& name, RunnerLaunch launch)
{
    // The files are named after the runner's name, so starting the same name twice truncates the
    // first run's output.
    const std::string out = m_path + "/.runner-" + name + "-out";
    const std::string err = out + "-err";
    const pid_t pid = ::fork();
    // The child gets a process group of its own, so a signal sent to that group reaches only the
    // runner.
    if (pid == 0) {
        ::setpgid(0, 0);
        if (launch.ignored_signal != 0) {
            std::signal(launch.ignored_signal, SIG_IGN);
        }
        // The output descriptor is replaced in this order: closed pipe, /dev/full, then
        // launch.output, so the last option that is set wins.
        int output = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int reader_gone[2];
        // The read end is closed at once, so every write to standard output finds no reader.
        if (launch.output_closed && ::pipe(reader_gone) == 0) {
            // As a shell leaves it, whatever the test did with it.
            std::signal(SIGPIPE, SIG_DFL);
            ::close(reader_gone[0]);
            output = reader_gone[1];
        }
        const int errors =
            launch.errors >= 0 ? launch.errors : ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (launch.output_full) {
            output = ::open("/dev/full", O_WRONLY);
        }
        if (launch.output >= 0) {
            output = launch.output;
        }
        // Any failure before exec ends the child with 126, which finish reports as that status.
        if (::chdir(m_path.c_str()) != 0 || output < 0 || errors < 0 || ::dup2(output, 1) < 0 || ::dup2(errors, 2) < 0) {
            ::_exit(126);
        }
        // Closing happens after the dup2 calls, so the runner starts with descriptors 1 and 2
        // closed.
        if (launch.outputs_shut) {
            ::close(1);
            ::close(2);
        }
        // As large a core file as the system allows, so that one is written
        // where the runner does not prevent it itself.
        rlimit core{};
        ::getrlimit(RLIMIT_CORE, &core);
        core.rlim_cur = core.rlim_max;
        ::setrlimit(RLIMIT_CORE, &core);
        // Inherited descriptors from 3 up are closed before the limit is lowered, so the limit
        // counts only the runner's own files and standard streams.
        if (launch.open_files != 0) {
            ::close_range(3, ~0U, 0);
            const rlimit few{static_cast<rlim_t>(launch.open_files), static_cast<rlim_t>(launch.open_files)};
            ::setrlimit(RLIMIT_NOFILE, &few);
        }
        // Groups, then group id, then user id are dropped in that order, because after setresuid
        // the process may no longer change its groups; RLIMIT_NPROC counts processes per real user
        // id.
        if (launch.processes != 0) {
            const rlimit few{static_cast<rlim_t>(launch.processes), static_cast<rlim_t>(launch.processes)};
            if (::setgroups(0, nullptr) != 0 || ::setresgid(runner_user, runner_user, runner_user) != 0 ||
                ::setresuid(runner_user, runner_user, runner_user) != 0 || ::setrlimit(RLIMIT_NPROC, &few) != 0) {
                ::_exit(126);
            }
        }
        // In bash -c, "$0" is TOURNAMENT_RUNNER and "$1" is the name, so the loop runs the runner
        // with the name and then with Missing.
        if (launch.in_a_shell_loop) {
            ::execl("/bin/bash", "bash", "-c", "for name in \"$1\" Missing; do \"$0\" \"$name\"; done",
                    TOURNAMENT_RUNNER, name.c_str(), static_cast<char*>(nullptr));
        } else {
            ::execl(TOURNAMENT_RUNNER, TOURNAMENT_RUNNER, name.c_str(), static_cast<char*>(nullptr));
        }
        ::_exit(127);
    }
    // The parent records where the child writes, for finish and the destructor.
    m_started[pid] = out;
    return pid;
}

RunnerDir::Run RunnerDir::finish(int pid)
{
    int status = 0;
    ::waitpid(pid, &status, 0);
    // The path is copied before erase, since erase would destroy the stored string; at throws for
    // a pid not started here.
    const std::string out = m_started.at(pid);
    m_started.erase(pid);
    // A death by signal gives status -1, along with the signal number and whether a core file was
    // written.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, lines_of(read_whole(out)), read_whole(out + "-err"),
            WIFSIGNALED(status) ? WTERMSIG(status) : 0, WIFSIGNALED(status) && WCOREDUMP(status)};
}

std::string RunnerDir::read(const std::string& name) const
{
    // A named pipe would hold the test: only files are read. One that may
    // not be looked at reads as none.
    const std::string path = m_path + "/" + name;
    std::error_code unseen;
    // With an error_code, a missing or unreadable path gives false rather than throwing, so it
    // reads as "".
    return std::filesystem::is_regular_file(path, unseen) ? read_whole(path) : "";
}

std::vector<std::string> pgn_games(const std::string& path)
{
    PgnFile file;
    file.open(path);
    std::vector<std::string> games;
    // The loop ends at the first empty game that the reader returns.
    for (std::string game = file.first_game(); !game.empty(); game = file.next_game()) {
        games.push_back(game);
    }
    return games;
}

std::vector<std::string> trn_games(const std::string& trn_text)
{
    std::map<int, std::string> participants;
    std::vector<std::string> games;
    std::istringstream lines(trn_text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string keyword;
        words >> keyword;
        if (keyword == "participant") {
            std::string name;
            std::getline(words >> std::ws, name);
            // Participants are numbered from 1 in the order their lines appear, which is the
            // numbering that pairing= uses.
            participants[static_cast<int>(participants.size()) + 1] = name;
        } else if (keyword == "game") {
            std::string number, field, white, black, result;
            words >> number;
            while (words >> field) {
                // For example, "pairing=2-1" makes participant 2 White and participant 1 Black.
                if (field.rfind("pairing=", 0) == 0) {
                    const std::string pair = field.substr(8);
                    white = participants[std::stoi(pair.substr(0, pair.find('-')))];
                    black = participants[std::stoi(pair.substr(pair.find('-') + 1))];
                } else if (field.rfind("result=", 0) == 0) {
                    result = field.substr(7);
                }
            }
            // A field missing from the line leaves an empty text between its tabs.
            games.push_back(number + "\t" + white + "\t" + black + "\t" + result);
        }
    }
    return games;
}

}
