/*
 * Reads a file through a POSIX descriptor into memory the owner supplies, as a std::streambuf
 * whose get area is always that memory. set_buffer must come before the first read. open or adopt
 * then hands over a descriptor, which close and the destructor release. underflow refills the
 * whole buffer with one read. seekoff moves the descriptor with lseek, allowing for bytes already
 * read ahead, then empties the get area so the next read starts at the new place.
 */
#include "game/pgn_input_buffer.h"

#include <cerrno>
#include <ios>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

PgnInputBuffer::~PgnInputBuffer() { close(); }

void PgnInputBuffer::set_buffer(char* buffer, std::size_t size)
{
    m_buffer = buffer;
    m_size = size;
    // An empty get area makes the first read call underflow.
    setg(m_buffer, m_buffer, m_buffer);
}

bool PgnInputBuffer::open(const std::string& filename)
{
    const int descriptor = ::open(filename.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        // A failed open still closes any file open before, so is_open is false afterwards.
        close();
        return false;
    }
    adopt(descriptor);
    return true;
}

void PgnInputBuffer::adopt(int descriptor)
{
    close();
    m_descriptor = descriptor;
}

bool PgnInputBuffer::close()
{
    // Bytes buffered from the old file are dropped even when no file is open, so none of them is
    // served later.
    setg(m_buffer, m_buffer, m_buffer);
    if (m_descriptor < 0) {
        return false;
    }
    const bool closed = ::close(m_descriptor) == 0;
    m_descriptor = -1;
    return closed;
}

PgnInputBuffer::int_type PgnInputBuffer::underflow()
{
    if (gptr() < egptr()) {
        return traits_type::to_int_type(*gptr());
    }
    if (m_descriptor < 0 || m_size == 0) {
        return traits_type::eof();
    }
    ssize_t count = 0;
    do {
        // A read interrupted by a signal is retried; any other failure throws below.
        count = ::read(m_descriptor, m_buffer, m_size);
    } while (count < 0 && errno == EINTR);
    if (count < 0) {
        throw std::ios_base::failure("PgnInputBuffer::underflow   the file cannot be read",
                                     std::error_code(errno, std::system_category()));
    }
    setg(m_buffer, m_buffer, m_buffer + count);
    return count == 0 ? traits_type::eof() : traits_type::to_int_type(*gptr());
}

PgnInputBuffer::pos_type PgnInputBuffer::seekoff(off_type offset, std::ios_base::seekdir from,
                                                 std::ios_base::openmode which)
{
    if (m_descriptor < 0 || (which & std::ios_base::in) == 0) {
        return pos_type(off_type(-1));
    }
    // The file stands past the bytes read ahead into the buffer.
    const off_type ahead = egptr() - gptr();
    const int whence = from == std::ios_base::beg ? SEEK_SET : from == std::ios_base::cur ? SEEK_CUR : SEEK_END;
    // Example: after a read of 4096 bytes with 100 taken, ahead is 3996, and a seek of 0 from cur
    // becomes lseek(-3996, SEEK_CUR), giving 100, which is the stream's own place.
    const off_t reached = ::lseek(m_descriptor, static_cast<off_t>(from == std::ios_base::cur ? offset - ahead : offset),
                                  whence);
    if (reached < 0) {
        return pos_type(off_type(-1));
    }
    setg(m_buffer, m_buffer, m_buffer);
    return pos_type(off_type(reached));
}

PgnInputBuffer::pos_type PgnInputBuffer::seekpos(pos_type position, std::ios_base::openmode which)
{
    return seekoff(off_type(position), std::ios_base::beg, which);
}
