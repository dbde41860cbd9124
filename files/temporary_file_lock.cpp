/*
 * Owns the descriptor through which the lock is held, handing it over on a move and closing it
 * once; -1 means none.
 */
#include "files/temporary_file_lock.h"

#include <cerrno>
#include <unistd.h>
#include <utility>

TemporaryFileLock::TemporaryFileLock(TemporaryFileLock&& other) noexcept
    : m_descriptor(std::exchange(other.m_descriptor, -1))
{
}

TemporaryFileLock& TemporaryFileLock::operator=(TemporaryFileLock&& other) noexcept
{
    if (this != &other) {
        release();
        m_descriptor = std::exchange(other.m_descriptor, -1);
    }
    return *this;
}

void TemporaryFileLock::release()
{
    if (m_descriptor < 0) {
        return;
    }
    // Called on the failure paths of a write, whose reason errno holds.
    const int reason = errno;
    ::close(m_descriptor);
    // A second release, or the destructor after one, then closes nothing.
    m_descriptor = -1;
    errno = reason;
}
