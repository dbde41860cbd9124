#pragma once

#include "tests/support/test_time.h"

#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace torvane_test {

// How a runner is started besides: with a signal ignored from its start
// (SIGHUP under nohup, SIGINT in a script's background job), with its
// standard output a pipe that nobody reads any more or a full disk
// (/dev/full) or the descriptor given (>= 0), with its standard error the
// descriptor given (>= 0), with its standard output and
// error closed (">&- 2>&-"), with
// at most so many files open (ulimit -n; 0: as the test), with at most so
// many processes and threads (ulimit -u; 0: as the test) under the user id
// runner_user, which runs nothing else (root only), and by a shell
// script's loop that runs it and then "tournament-runner Missing" (the
// process started is the shell's).
struct RunnerLaunch {
    int ignored_signal = 0;
    bool output_closed = false;
    bool output_full = false;
    int output = -1;
    bool outputs_shut = false;
    int open_files = 0;
    bool in_a_shell_loop = false;
    int errors = -1;
    int processes = 0;
};

// The user id that a runner with a limit of processes runs under.
constexpr unsigned runner_user = 54321;

// A scratch directory in which the tournament-runner program is run as a
// user runs it; removed with everything in it at the end.
class RunnerDir {
public:
    RunnerDir();
    ~RunnerDir();
    RunnerDir(const RunnerDir&) = delete;
    RunnerDir& operator=(const RunnerDir&) = delete;

    const std::string& path() const { return m_path; }

    struct Run {
        int status;                      // exit status; -1 when it did not exit by itself
        std::vector<std::string> lines;  // standard output
        std::string errors;              // standard error
        int signal = 0;                  // the signal that ended it (finish only)
        bool core_dumped = false;        // it left a core file (finish only; started with the system's largest)
    };
    // Runs "tournament-runner NAME" in the directory, stopped after the
    // timeout (a plain bound, scaled here; whole seconds).
    Run run(const std::string& name, Bound timeout = std::chrono::seconds(60)) const;
    // Runs "tournament-runner" with these arguments, as run does.
    Run run(const std::vector<std::string>& arguments, Bound timeout = std::chrono::seconds(60)) const;
    // Starts "tournament-runner NAME" in the directory, in a process group
    // of its own (as a shell starts a job), and returns at once with its
    // process id; finish waits for it and gives what run gives (status -1
    // and the signal when a signal ended it).
    int start(const std::string& name, RunnerLaunch launch = {});
    Run finish(int pid);

    // A file of the directory, read whole; "" when missing or no regular file.
    std::string read(const std::string& name) const;

private:
    std::string m_path;
    // The output files of each runner started, by process id.
    std::map<int, std::string> m_started;
};

// The games of a PGN text as the project's game-list reader cuts them.
std::vector<std::string> pgn_games(const std::string& path);

// The games of a ".trn" text, each as the runner prints it: "number TAB
// White TAB Black TAB result", the players named from the participant lines.
std::vector<std::string> trn_games(const std::string& trn_text);

}
