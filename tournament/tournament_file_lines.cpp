#include "tournament/tournament_file_lines.h"

#include "tournament/file_kind.h"

#include <algorithm>
#include <cerrno>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

TournamentFileText read_tournament_file(const std::string& path)
{
    using Status = TournamentFileText::Status;
    TournamentFileText file;
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        const int error = errno;
        struct stat status {};
        if (error == ELOOP) {
            file.status = Status::special;
            file.kind = "a loop of symbolic links";
        } else if (::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
            file.status = Status::special;
            file.kind = special_file_words(status.st_mode);
        } else if (error != ENOENT && error != ENOTDIR) {
            file.status = Status::read_failed;
            file.error = error;
        }
        return file;
    }
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) {
        ::close(descriptor);
        return file;
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(descriptor);
        file.status = Status::special;
        file.kind = special_file_words(status.st_mode);
        return file;
    }
    file.status = Status::read;
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(descriptor, buffer, sizeof buffer);
        if (count > 0) {
            file.text.append(buffer, static_cast<std::size_t>(count));
        } else if (count == 0) {
            break;
        } else if (errno != EINTR) {
            file.status = Status::read_failed;
            file.error = errno;
            break;
        }
    }
    ::close(descriptor);
    return file;
}

std::vector<TournamentFileLine> tournament_file_lines(const std::string& text)
{
    constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";
    constexpr const char* blanks = " \t\v\f";
    std::vector<TournamentFileLine> lines;
    std::size_t start = text.starts_with(byte_order_mark) ? byte_order_mark.size() : 0;
    for (int number = 1; start < text.size(); ++number) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        TournamentFileLine line;
        line.number = number;
        line.text = text.substr(start, end - start);
        while (!line.text.empty() && line.text.back() == '\r') {
            line.text.pop_back();
        }
        line.ended = end < text.size();
        const std::size_t begin = line.text.find_first_not_of(blanks);
        if (begin != std::string::npos) {
            const std::size_t after = std::min(line.text.find_first_of(blanks, begin), line.text.size());
            line.keyword = line.text.substr(begin, after - begin);
            line.rest = line.text.substr(after);
        }
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

std::string line_value(const std::string& rest)
{
    const std::size_t start = rest.find_first_not_of(' ');
    return start == std::string::npos ? std::string() : rest.substr(start);
}
