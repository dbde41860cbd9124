#include "tournament/plain_file.h"

#include "files/system_reason.h"
#include "tournament/file_kind.h"

#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Where the symbolic link at path points, as it is written in the link.
std::string link_target(const std::string& path, const struct stat& link)
{
    std::vector<char> target(static_cast<std::size_t>(link.st_size > 0 ? link.st_size : 255) + 1);
    const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
    return length < 0 ? std::string() : std::string(target.data(), static_cast<std::size_t>(length));
}

}

PlainFile::PlainFile(const std::string& path, Use use) : m_path(path)
{
    m_descriptor = open_path(path, use, false);
    // O_NOFOLLOW refuses the link that it found there: followed now.
    if (m_descriptor < 0 && errno == ELOOP) {
        m_descriptor = open_path(path, use, true);
    }
    if (m_descriptor < 0) {
        refuse(path, errno);
        return;
    }
    if (::fstat(m_descriptor, &m_status) != 0) {
        m_error = errno;
    } else if (!S_ISREG(m_status.st_mode)) {
        m_kind = file_kind_words(m_status.st_mode);
    } else {
        return;
    }
    ::close(m_descriptor);
    m_descriptor = -1;
}

PlainFile::~PlainFile()
{
    if (m_descriptor >= 0) {
        ::close(m_descriptor);
    }
}

int PlainFile::open_path(const std::string& path, Use use, bool follow)
{
    const int access = (use == Use::read ? O_RDONLY : O_WRONLY | O_APPEND) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    const int link_rule = follow ? 0 : O_NOFOLLOW;
    if (use == Use::append && !follow) {
        // O_EXCL makes a file only where nothing was, a link included.
        const int made = ::open(path.c_str(), access | O_CREAT | O_EXCL, 0666);
        if (made >= 0 || errno != EEXIST) {
            m_created = made >= 0;
            return made;
        }
    }
    return ::open(path.c_str(), access | link_rule);
}

void PlainFile::refuse(const std::string& path, int error)
{
    m_error = error;
    struct stat status {};
    if (error == ELOOP) {
        m_kind = "a loop of symbolic links";
    } else if (::stat(path.c_str(), &status) == 0) {
        // Refused for what it is: a folder, a named pipe without a reader.
        m_kind = file_kind_words(status.st_mode);
    } else if (error == ENOENT && ::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode)) {
        m_kind = "a link to a missing file (\"" + link_target(path, status) + "\")";
    }
    // What is there is the whole reason, but for a link that leads nowhere.
    if (!m_kind.empty() && error != ENOENT) {
        m_error = 0;
    }
}

int PlainFile::release()
{
    const int descriptor = m_descriptor;
    m_descriptor = -1;
    return descriptor;
}

void PlainFile::remove_created()
{
    struct stat named {};
    if (m_created && m_descriptor >= 0 && ::lstat(m_path.c_str(), &named) == 0 && named.st_dev == m_status.st_dev &&
        named.st_ino == m_status.st_ino && named.st_size == 0) {
        ::unlink(m_path.c_str());
    }
    if (m_descriptor >= 0) {
        ::close(m_descriptor);
        m_descriptor = -1;
    }
    m_created = false;
}

std::string PlainFile::fault() const
{
    if (is_open()) {
        return "";
    }
    return m_kind.empty() ? system_reason(m_error) : not_a_file(m_kind);
}
