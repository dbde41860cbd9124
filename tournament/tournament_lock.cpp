#include "tournament/tournament_lock.h"

#include "files/file_replacement.h"
#include "files/system_reason.h"

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The tournaments this program holds: the lock of another object here would
// look like another program's to the system.
std::mutex held_here_mutex;
std::set<std::string> held_here;

bool is_held_here(const std::string& trn_path)
{
    std::lock_guard lock(held_here_mutex);
    return held_here.count(trn_path) != 0;
}

// A write lock on the whole file. Open file description locks belong to the
// open file, not to the process: they are let go when the last descriptor of
// it is closed, and a descriptor opened elsewhere in the same program (to
// test the lock) does not let go of them when it is closed.
struct flock whole_file()
{
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;
    return lock;
}

// Whether the open file of descriptor is the file at path now.
bool is_file_at(int descriptor, const std::string& path)
{
    struct stat opened {};
    struct stat named {};
    return ::fstat(descriptor, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// How often a claim locks a lock file that another program removes before
// it gives up.
constexpr int lock_file_attempts = 100;

}

TournamentLock::~TournamentLock() { release(); }

std::string TournamentLock::lock_path(const std::string& trn_path)
{
    const std::size_t name = trn_path.rfind('/') + 1;
    return trn_path.substr(0, name) + "." + trn_path.substr(name) + ".lock";
}

TournamentLock::Claim TournamentLock::claim(const std::string& trn_path)
{
    const std::string written = replacement_target(trn_path);
    if (m_descriptor >= 0 && m_held == written) {
        return Claim::held;
    }
    release();
    const std::string path = lock_path(written);
    // A holder letting go of a tournament never saved removes its lock file
    // (release_unsaved): a lock taken on that file meanwhile holds nothing,
    // as the next program makes a new one. Only a lock on the file that is
    // at the path once the lock is taken counts; each retry follows a
    // removal by another program, which a few cannot outrun for long.
    for (int attempt = 0; attempt < lock_file_attempts; ++attempt) {
        // Close-on-exec: an engine started meanwhile must not keep the lock
        // after this program has ended.
        // A link in its place is never followed: the lock would be taken
        // on, or a file made at, wherever it leads.
        const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (descriptor < 0) {
            const int error = errno;
            struct stat there {};
            // A lock file that is there cannot be opened; one that is not
            // cannot be made in its folder.
            if (error == ELOOP) {
                m_fault = "the lock file " + path +
                          " is a symbolic link, which a lock file never is: remove the link, and the lock file is "
                          "made again";
            } else if (::lstat(path.c_str(), &there) == 0) {
                m_fault = "the lock file " + path + " cannot be opened: " + system_reason(error);
            } else {
                m_fault = "the lock file " + path + " cannot be made in the folder " +
                          path.substr(0, path.rfind('/') + 1) + ": " + system_reason(error);
            }
            return Claim::failed;
        }
        struct flock lock = whole_file();
        if (::fcntl(descriptor, F_OFD_SETLK, &lock) != 0) {
            const int error = errno;
            ::close(descriptor);
            if (error == EAGAIN || error == EACCES) {
                return Claim::held_elsewhere;
            }
            m_fault = "the lock file " + path + " cannot be locked: " + system_reason(error);
            return Claim::failed;
        }
        if (!is_file_at(descriptor, path)) {
            ::close(descriptor);
            continue;
        }
        m_descriptor = descriptor;
        m_held = written;
        std::lock_guard guard(held_here_mutex);
        held_here.insert(written);
        return Claim::held;
    }
    m_fault = "the lock file " + path + " was removed each time it was locked";
    return Claim::failed;
}

void TournamentLock::release()
{
    if (m_descriptor < 0) {
        return;
    }
    {
        std::lock_guard guard(held_here_mutex);
        held_here.erase(m_held);
    }
    ::close(m_descriptor);
    m_descriptor = -1;
    m_held.clear();
}

void TournamentLock::release_unsaved()
{
    // Removed while still held: no other program holds it meanwhile.
    if (m_descriptor >= 0 && ::access(m_held.c_str(), F_OK) != 0) {
        ::unlink(lock_path(m_held).c_str());
    }
    release();
}

bool TournamentLock::held_elsewhere(const std::string& trn_path)
{
    const std::string written = replacement_target(trn_path);
    if (is_held_here(written)) {
        return false;
    }
    // No lock file: no program has ever held the tournament here.
    // Opened without waiting, should a named pipe have taken its name.
    const int descriptor = ::open(lock_path(written).c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0) {
        return false;
    }
    struct flock lock = whole_file();
    const bool tested = ::fcntl(descriptor, F_OFD_GETLK, &lock) == 0;
    ::close(descriptor);
    // A hold taken here meanwhile is this program's own.
    return tested && lock.l_type != F_UNLCK && !is_held_here(written);
}
