#include "process/standard_output.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <unistd.h>

namespace {

constexpr std::size_t block_size = 4096;

}

StandardOutput::StandardOutput() : m_block(isatty(STDOUT_FILENO) ? 1 : block_size), m_before(std::cout.rdbuf(this)) {}

StandardOutput::~StandardOutput()
{
    write_held();
    std::cout.rdbuf(m_before);
}

bool StandardOutput::flush_all() { return write_held() && m_error == 0; }

std::string StandardOutput::failure() const { return m_error == 0 ? "" : std::strerror(m_error); }

StandardOutput::int_type StandardOutput::overflow(int_type character)
{
    if (!traits_type::eq_int_type(character, traits_type::eof())) {
        const char text = traits_type::to_char_type(character);
        xsputn(&text, 1);
    }
    return traits_type::not_eof(character);
}

std::streamsize StandardOutput::xsputn(const char* text, std::streamsize count)
{
    m_held.append(text, static_cast<std::size_t>(count));
    if (m_block == 1 ? m_held.find('\n') != std::string::npos : m_held.size() >= m_block) {
        write_held();
    }
    return count;
}

int StandardOutput::sync() { return write_held() ? 0 : -1; }

bool StandardOutput::write_held()
{
    std::size_t done = 0;
    while (m_error == 0 && done < m_held.size()) {
        const ssize_t written = ::write(STDOUT_FILENO, m_held.data() + done, m_held.size() - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            m_error = written < 0 ? errno : EIO;
            break;
        }
        done += static_cast<std::size_t>(written);
    }
    m_held.clear();
    return m_error == 0;
}
