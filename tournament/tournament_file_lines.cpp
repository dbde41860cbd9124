/*
 * Reads a tournament file's bytes and cuts its text into numbered lines of keyword and rest.
 * read_tournament_file opens the path through PlainFile and tells a missing path, something that
 * is not a plain file and a failed read apart. tournament_file_lines then splits the text it got,
 * passing over a leading byte-order mark, and line_value takes a whole-line value from a line's
 * rest.
 */
#include "tournament/tournament_file_lines.h"

#include "files/byte_order_mark.h"
#include "tournament/plain_file.h"

#include <algorithm>
#include <cerrno>

#include <unistd.h>

TournamentFileText read_tournament_file(const std::string& path)
{
    using Status = TournamentFileText::Status;
    TournamentFileText file;
    PlainFile opened(path, PlainFile::Use::read);
    if (!opened.is_open()) {
        if (opened.error() == ENOENT || opened.error() == ENOTDIR) {
            // ENOENT and ENOTDIR leave the default status, missing, so only a path that leads to
            // nothing is told as missing.
            return file;
        }
        // A kind from PlainFile means the path holds something other than a plain file; with no
        // kind, the open itself failed.
        file.status = opened.kind().empty() ? Status::read_failed : Status::special;
        file.kind = opened.kind();
        file.error = opened.error();
        return file;
    }
    file.status = Status::read;
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(opened.descriptor(), buffer, sizeof buffer);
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
    return file;
}

std::vector<TournamentFileLine> tournament_file_lines(const std::string& text)
{
    constexpr const char* blanks = " \t\v\f";
    std::vector<TournamentFileLine> lines;
    // The difference in length is the mark's size, or 0 when the text has none.
    std::size_t start = text.size() - without_byte_order_mark(text).size();
    for (int number = 1; start < text.size(); ++number) {
        // find gives npos on a last line with no LF; min turns that into the text's end, so ended
        // is false for it.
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
            // Example: "  event Cup " gives keyword "event" and rest " Cup ".
            const std::size_t after = std::min(line.text.find_first_of(blanks, begin), line.text.size());
            line.keyword = line.text.substr(begin, after - begin);
            line.rest = line.text.substr(after);
        }
        lines.push_back(std::move(line));
        // After a final LF, start equals the size and the loop ends, so a closing line end adds no
        // empty line.
        start = end + 1;
    }
    return lines;
}

std::string line_value(const std::string& rest)
{
    // Only spaces are dropped, so a tab before the value stays in it.
    const std::size_t start = rest.find_first_not_of(' ');
    return start == std::string::npos ? std::string() : rest.substr(start);
}
