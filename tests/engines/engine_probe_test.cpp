// The probe tool stopped as a user stops it: started in a process group of
// its own, as a shell starts a job, and sent Ctrl+C (SIGINT to that group),
// SIGTERM or SIGHUP.
#include "engines/first_answer_wait.h"
#include "tests/engines/engine_receiver.h"
#include "tests/support/peer_programs.h"
#include "tests/support/process_group.h"
#include "tests/support/test_time.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace torvane_test {
namespace {

std::string read_file(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// "engine-probe <fake engine> uci" in a group of its own, standard output
// to the file, the fake engine taking the environment given.
pid_t start_probe(const std::string& output, const std::vector<std::pair<std::string, std::string>>& environment)
{
    for (const auto& [variable, value] : environment) {
        ::setenv(variable.c_str(), value.c_str(), 1);
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setpgid(0, 0);
        const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || ::dup2(out, 1) < 0) {
            ::_exit(126);
        }
        const std::string engine = std::string(FAKE_ENGINE_DIR) + "/fake_engine";
        ::execl(ENGINE_PROBE, ENGINE_PROBE, engine.c_str(), "uci", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    for (const auto& [variable, value] : environment) {
        ::unsetenv(variable.c_str());
    }
    return pid;
}

// The engine searches without end and ignores the end of its input (in the
// SIGTERM row SIGTERM too), or has not begun to read its input: the probe
// ends within the quit bound, says so, unloads the engine (no process of it
// is left) and exits with 128 and the signal.
TEST(EngineProbe, AQuitSignalEndsTheProbeAndItsEngine)
{
    const struct {
        int signal;
        bool to_group;
        const char* mode;
    } cases[] = {{SIGINT, true, "hang,hold"}, {SIGTERM, false, "hang_hard,hold"}, {SIGHUP, false, "hang,hold"},
                 {SIGTERM, false, "late"}};
    const std::string dir = make_temp_dir("engine-probe");
    for (const auto& test : cases) {
        const std::string row = std::to_string(test.signal) + " " + test.mode;
        const std::string output = dir + "/out", input = dir + "/engine-input";
        ::unlink(input.c_str());
        const pid_t probe = start_probe(output, {{"TORVANE_FAKE_MODE", test.mode},
                                                 {"TORVANE_FAKE_RECORD", input},
                                                 {"TORVANE_FAKE_START_MS", "20000"}});
        std::vector<pid_t> engines;
        ASSERT_TRUE(eventually(
            [&] {
                engines = child_processes(probe);
                return !engines.empty() && (std::string(test.mode) == "late" ||
                                            read_file(input).find("\ngo ") != std::string::npos);
            },
            std::chrono::seconds(20)))
            << row;
        const auto took = signal_until_ended(probe, test.signal, test.to_group, std::chrono::seconds(5));
        int status = 0;
        ::waitpid(probe, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + test.signal) << row << " status " << status;
        // A probe that waited out the starting engine's first answer would
        // take that wait: the bound stays below it however slow the build.
        EXPECT_LT(took, std::string(test.mode) == "late"
                            ? scaled_below(std::chrono::milliseconds(3500), FirstAnswerWait::first_answer_wait)
                            : scaled(std::chrono::milliseconds(3500)))
            << row;
        const std::string printed = read_file(output);
        EXPECT_NE(printed.find("interrupted by signal " + std::to_string(test.signal) + "\nunload took "),
                  std::string::npos)
            << row << "\n"
            << printed;
        EXPECT_TRUE(printed.ends_with(" ms\nprobe interrupted\n")) << row << "\n" << printed;
        EXPECT_FALSE(group_left_running(engines.front())) << row;
    }
}

}
}
