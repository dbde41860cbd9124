/*
 * Forks a child that, if it is root, becomes nobody, runs the work and writes its text into a
 * pipe. The parent reads to end of file, reaps the child and returns the text, or why none came.
 */
#include "tests/support/ordinary_user.h"

#include <exception>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace torvane_test {

namespace {

constexpr uid_t nobody = 65534;

// Gives up on an error or a zero-byte write, which leaves a shorter answer.
void write_all(int descriptor, const std::string& text)
{
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t count = ::write(descriptor, text.data() + written, text.size() - written);
        if (count <= 0) {
            return;
        }
        written += static_cast<std::size_t>(count);
    }
}

}

std::string as_ordinary_user(const std::function<std::string()>& work)
{
    int answer[2];
    if (::pipe(answer) != 0) {
        return "no pipe for the child's answer";
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(answer[0]);
        std::string text;
        // Groups go first, then the gid, then the uid, because once setuid succeeds the process
        // can no longer change the others.
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0)) {
            text = "the child could not become the user nobody";
        } else {
            try {
                text = work();
            } catch (const std::exception& error) {
                text = std::string("the child threw: ") + error.what();
            }
        }
        write_all(answer[1], text);
        ::_exit(0);
    }
    ::close(answer[1]);
    std::string text;
    char buffer[4096];
    ssize_t count;
    // End of file comes once the child exits, because the parent's copy of the write end was
    // closed just above.
    while ((count = ::read(answer[0], buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(answer[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return "the child ended without an answer";
    }
    return text;
}

}
