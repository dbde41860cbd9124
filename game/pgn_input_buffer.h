#pragma once

#include <cstddef>
#include <streambuf>
#include <string>
#include <string_view>

// The buffer under a PGN file's input: a file read through its descriptor
// into a buffer that the owner gives (set_buffer). The game reader looks at
// the bytes already read into memory and takes a run of plain ones at once,
// instead of asking for each byte on its own. A failed read throws
// std::ios_base::failure, as a file buffer of the standard library does.
class PgnInputBuffer : public std::streambuf {
public:
    PgnInputBuffer() = default;
    ~PgnInputBuffer() override;
    PgnInputBuffer(const PgnInputBuffer&) = delete;
    PgnInputBuffer& operator=(const PgnInputBuffer&) = delete;

    // The memory the bytes are read into; set before the first read.
    void set_buffer(char* buffer, std::size_t size);
    // Opens the file for reading (closing any file open); false when it
    // cannot be opened.
    bool open(const std::string& filename);
    // Reads the file that descriptor has open for reading, from where the
    // descriptor stands (closing any file open); the buffer owns and closes
    // the descriptor.
    void adopt(int descriptor);
    bool is_open() const { return m_descriptor >= 0; }
    // Closes the file; false when nothing was open or closing failed.
    bool close();

    // The bytes read from the file and not yet taken; empty when the next one
    // has still to be read from the file.
    std::string_view unread() const { return {gptr(), static_cast<std::size_t>(egptr() - gptr())}; }
    // Takes the first count bytes of unread().
    void take(std::size_t count) { gbump(static_cast<int>(count)); }

protected:
    int_type underflow() override;
    pos_type seekoff(off_type offset, std::ios_base::seekdir from, std::ios_base::openmode which) override;
    pos_type seekpos(pos_type position, std::ios_base::openmode which) override;

private:
    int m_descriptor = -1;
    char* m_buffer = nullptr;
    std::size_t m_size = 0;
};
