#include "tournament/pgn_file_end.h"

#include "tournament/plain_file.h"

#include <cerrno>

#include <unistd.h>

namespace {

// Where the reading of PGN text stands after a byte: the parts of a game
// that run on until their own end, whatever lines come after them.
struct PgnPlace {
    bool in_comment = false;      // "{" ... "}"
    bool in_tag = false;          // "[" ... "]"
    bool in_tag_value = false;    // the quoted value of a tag pair
    bool escaped = false;         // the byte after a backslash in a tag value
    bool in_line_comment = false; // ";" or a "%" line, up to the line end
    bool line_start = true;
    long variations = 0;          // "(" not yet closed by ")"

    void take(char c)
    {
        const bool at_line_start = line_start;
        line_start = c == '\n';
        if (in_line_comment) {
            in_line_comment = c != '\n';
        } else if (in_comment) {
            in_comment = c != '}';
        } else if (in_tag_value) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                in_tag_value = false;
            }
        } else if (in_tag) {
            in_tag_value = c == '"';
            in_tag = c != ']';
        } else if (c == '{') {
            in_comment = true;
        } else if (c == ';' || (c == '%' && at_line_start)) {
            in_line_comment = true;
        } else if (c == '[') {
            in_tag = true;
            // A tag pair starts a game: whatever variation was open before
            // belonged to a game that ended without its marker.
            variations = 0;
        } else if (c == '(') {
            ++variations;
        } else if (c == ')' && variations > 0) {
            --variations;
        }
    }
};

}

std::string unfinished_pgn_end(const std::string& path)
{
    const PlainFile file(path, PlainFile::Use::read);
    if (!file.is_open()) {
        return "";
    }
    PgnPlace place;
    char block[65536];
    for (;;) {
        const ssize_t count = ::read(file.descriptor(), block, sizeof block);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            break;
        }
        for (ssize_t i = 0; i < count; ++i) {
            place.take(block[i]);
        }
    }
    const char* inside = place.in_comment                 ? "a comment (a \"{\" without its \"}\")"
                         : place.in_tag                   ? "a tag pair (a \"[\" without its \"]\")"
                         : place.variations > 0           ? "a variation (a \"(\" without its \")\")"
                                                          : nullptr;
    if (inside == nullptr) {
        return "";
    }
    return std::string("its last game is cut inside ") + inside +
           ", so that a game appended after it would be read as part of it: end that game (close what is open, "
           "then add \"*\" on a line of its own), and the games go on after it";
}
