#include "game/movetext_wrap.h"

#include <cstdint>

namespace {

constexpr std::size_t line_width = 80;
// The longest line that the PGN standard asks every reader to take.
constexpr std::size_t longest_line = 255;

struct Break {
    std::size_t index;
    bool at_blank;
};

constexpr std::size_t no_break = std::string_view::npos;

// Where each byte of the movetext stands: inside a comment (from its "{" to
// its "}") and inside a comment command (after its "[%", up to its "]").
constexpr std::uint8_t in_comment = 1;
constexpr std::uint8_t in_command = 2;

bool starts_command(std::string_view text, std::size_t i)
{
    return i + 1 < text.size() && text[i] == '[' && text[i + 1] == '%';
}

bool is_line_break(char c)
{
    return c == '\n' || c == '\r';
}

bool is_blank(char c)
{
    return c == ' ' || c == '\t';
}

std::vector<std::uint8_t> places_of(std::string_view text)
{
    std::vector<std::uint8_t> places(text.size());
    bool comment = false;
    bool command = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        places[i] = static_cast<std::uint8_t>((comment || c == '}' ? in_comment : 0) | (command ? in_command : 0));
        if (command) {
            command = c != ']';
        } else if (starts_command(text, i)) {
            command = true;
        }
        if (!comment && c == '{')
            comment = true;
        else if (comment && c == '}')
            comment = false;
    }
    return places;
}

// Whether the blank at i, in a line that holds more than blanks before it,
// may end that line: a line break after it would leave a line that begins
// with "%" (an escape line) or, beside a line break of the text, an empty one.
bool may_end_a_line_at_blank(std::string_view text, std::size_t i)
{
    const bool before_percent = i + 1 < text.size() && text[i + 1] == '%';
    const bool beside_line_break = is_line_break(text[i - 1]) || (i + 1 < text.size() && is_line_break(text[i + 1]));
    return !before_percent && !beside_line_break;
}

// The last places within a line that is getting too long where a line feed
// may go although no break point is there, best first: exact keeps the text
// as every reader reads it (a blank inside a command becomes the line feed,
// or one goes between a bracket of a variation and its neighbour); before a
// blank the line feed goes in front of a blank that may not become one, as
// before a "%", and a reader reads one blank more there; inside a word of a
// comment a reader reads a blank there, so a word is parted only where it is
// longer than a line. A line feed never goes before a "%", nor where it
// would leave an empty line, nor inside the bytes of one UTF-8 character.
struct Fallbacks {
    Break exact{no_break, false};
    Break before_blank{no_break, false};
    Break in_word{no_break, false};

    void note(std::string_view text, const std::vector<std::uint8_t>& places, std::size_t i)
    {
        const char c = text[i];
        const char previous = text[i - 1];
        if (is_line_break(c) || is_line_break(previous))
            return;
        const bool in_a_comment = (places[i] & in_comment) != 0;
        if (c == ' ') {
            if ((places[i] & in_command) != 0 && may_end_a_line_at_blank(text, i))
                exact = {i, true};
            else if (i + 1 < text.size() && !is_line_break(text[i + 1]))
                before_blank = {i, false};
        } else if (!in_a_comment && (c == '(' || c == ')' || previous == '(' || previous == ')')) {
            exact = {i, false};
        } else if (in_a_comment && c != '%' && c != '}' && previous != ' ' && previous != '{' &&
                   (static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            in_word = {i, false};
        }
    }

    Break best() const
    {
        if (exact.index != no_break)
            return exact;
        return before_blank.index != no_break ? before_blank : in_word;
    }
};

// The fallback places of the line that starts at line_start, before end;
// looked for only when a line has grown too long, which is seldom.
Fallbacks fallbacks_of(std::string_view text, const std::vector<std::uint8_t>& places, std::size_t line_start,
                       std::size_t end)
{
    Fallbacks fallbacks;
    for (std::size_t i = line_start + 1; i < end; ++i)
        fallbacks.note(text, places, i);
    return fallbacks;
}

// The break for the line that starts at begin: the last break point within
// the line width, else the first one after it; where that would leave a line
// longer than longest_line, the best fallback place.
Break find_break(std::string_view text, const std::vector<std::uint8_t>& places, std::size_t begin)
{
    Break found{no_break, false};
    // Where the line that the text holds at i begins: line feeds already in
    // the text (after a comment before the first move) end lines too.
    std::size_t line_start = begin;
    bool line_has_word = false;
    bool too_long = false;
    for (std::size_t i = begin; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') {
            line_start = i + 1;
            line_has_word = false;
            too_long = false;
            continue;
        }
        const std::size_t column = i - begin;
        // Commands are never split at a break point.
        if (c == ' ' && line_has_word && (places[i] & in_command) == 0 && may_end_a_line_at_blank(text, i)) {
            if (column > line_width && found.index != no_break)
                return found;
            found = {i, true};
            if (column >= line_width)
                return found;
        }
        line_has_word = line_has_word || !(is_blank(c) || c == '\r');
        if (!too_long && i - line_start == longest_line) {
            if (found.index != no_break)
                return found;
            if (const Break fallback = fallbacks_of(text, places, line_start, i + 1).best(); fallback.index != no_break)
                return fallback;
            // Nowhere to break it: the line stays long.
            too_long = true;
        }
    }
    return found;
}

// The line breaks of the text that would begin a line with "%" (an escape
// line for readers) or end an empty one (which readers take for the end of
// the game) become blanks, which readers make of a line break inside a
// comment anyway.
std::string without_breaks_readers_misread(std::string_view movetext)
{
    std::string text(movetext);
    bool line_is_empty = true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (is_line_break(c) && (line_is_empty || (i + 1 < text.size() && text[i + 1] == '%'))) {
            text[i] = ' ';
            continue;
        }
        if (c == '\n')
            line_is_empty = true;
        else if (!is_blank(c) && c != '\r')
            line_is_empty = false;
    }
    return text;
}

}

std::string wrap_movetext(std::string_view movetext, std::vector<std::size_t>* inserted_at)
{
    // Of the same length: the offsets into the text stay right.
    const std::string kept = without_breaks_readers_misread(movetext);
    const std::string_view text = kept;
    const std::vector<std::uint8_t> places = places_of(text);
    std::string wrapped;
    wrapped.reserve(text.size() + text.size() / line_width + 1);
    std::size_t begin = 0;
    while (text.size() - begin > line_width) {
        const Break cut = find_break(text, places, begin);
        if (cut.index == no_break)
            break;
        wrapped.append(text.substr(begin, cut.index - begin));
        wrapped += '\n';
        if (cut.at_blank) {
            begin = cut.index + 1;
        } else {
            if (inserted_at)
                inserted_at->push_back(cut.index);
            begin = cut.index;
        }
    }
    wrapped.append(text.substr(begin));
    return wrapped;
}
