#include "game/movetext_wrap.h"

#include <cstdint>

namespace {

constexpr std::size_t line_width = 80;
// The longest line that the PGN standard asks every reader to take.
constexpr std::size_t longest_line = 255;
// Inside a comment, a line feed that ends a line of longest_line bytes, or
// of one byte less, is one that the comment reader drops: the writer ends
// such lines only with a line feed that it inserts, so a word longer than a
// line is cut there and read back whole. One byte less lets the next line
// begin with a blank before a "%" where the longest line would begin with
// the "%".
constexpr std::size_t cut_line = longest_line - 1;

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

// The last places within a line that is getting too long where a line feed
// may go although no break point is there, best first: exact keeps the text
// as every reader reads it (a blank inside a command becomes the line feed,
// or one goes between a bracket of a variation and its neighbour); before a
// blank the line feed goes in front of a blank that may not become one, as
// before a "%", and a reader reads one blank more there; inside a word of a
// comment a reader reads a blank there. A line feed never goes before a "%"
// nor inside the bytes of one UTF-8 character.
struct Fallbacks {
    Break exact{no_break, false};
    Break before_blank{no_break, false};
    Break in_word{no_break, false};

    void note(std::string_view text, const std::vector<std::uint8_t>& places, std::size_t line_start, std::size_t i)
    {
        const char c = text[i];
        const char previous = text[i - 1];
        const bool in_a_comment = (places[i] & in_comment) != 0;
        if (c == ' ') {
            const bool next_is_percent = i + 1 < text.size() && text[i + 1] == '%';
            // As between two blanks before "[%", where the reader drops the line feed.
            const bool dropped = previous == ' ' && starts_command(text, i + 1);
            if ((places[i] & in_command) != 0 && !next_is_percent && !dropped && i - line_start < cut_line)
                exact = {i, true};
            else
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
        fallbacks.note(text, places, line_start, i);
    return fallbacks;
}

// Where a line feed goes inside a comment to end a cut line whose longest
// form ends before i: at i or just before, where no "%" begins the next line,
// best where no UTF-8 character is cut either (the comment reader, which
// drops the line feed, joins its bytes again; another reader may not).
std::size_t cut_place(std::string_view text, const std::vector<std::uint8_t>& places, std::size_t line_start,
                      std::size_t i)
{
    std::size_t fit = no_break;
    for (const std::size_t at : {i, i - 1}) {
        if (at <= line_start || (places[at] & in_comment) == 0 || text[at] == '%')
            continue;
        if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80)
            return at;
        if (fit == no_break)
            fit = at;
    }
    return fit;
}

// The break for the line that starts at begin: the last break point within
// the line width, else the first one after it; where that would leave a line
// longer than longest_line, an exact fallback place, else a line feed
// inserted after a cut line inside a comment, else the best fallback place.
// A blank inside a comment that would become the line feed after a cut line
// stays, and the line feed is inserted before it.
Break find_break(std::string_view text, const std::vector<std::uint8_t>& places, std::size_t begin)
{
    Break found{no_break, false};
    std::size_t found_line_start = begin;
    // Where the line that the text holds at i begins: line feeds already in
    // the text (after a comment before the first move) end lines too.
    std::size_t line_start = begin;
    const auto chosen = [&text, &places](Break cut, std::size_t its_line_start) {
        const std::size_t length = cut.index - its_line_start;
        if (cut.at_blank && (places[cut.index] & in_comment) != 0 && length >= cut_line && length <= longest_line)
            cut.at_blank = false;
        return cut;
    };
    bool too_long = false;
    for (std::size_t i = begin; i < text.size(); ++i) {
        const char c = text[i];
        const std::size_t column = i - begin;
        if (c == '\n') {
            // A line feed of the text itself that would end a cut line would
            // be dropped by the comment reader: the line ends sooner.
            const std::size_t length = i - line_start;
            if ((places[i] & in_comment) != 0 && length >= cut_line && length <= longest_line) {
                if (found.index != no_break)
                    return chosen(found, found_line_start);
                const Fallbacks fallbacks = fallbacks_of(text, places, line_start, i);
                if (fallbacks.exact.index != no_break)
                    return fallbacks.exact;
                if (length == longest_line && text[i - 1] != '%')
                    return {i - 1, false};
                if (fallbacks.best().index != no_break)
                    return fallbacks.best();
            }
            line_start = i + 1;
            too_long = false;
            continue;
        }
        bool candidate = false;
        bool at_blank = false;
        if ((places[i] & in_command) != 0) {
            // Commands are never split at a break point.
        } else if (c == ' ') {
            // The reader takes a line feed between a blank and "[%" for an
            // inserted one, so a blank after a blank may not become one there;
            // nor may a blank before a "%", as its line would be an escape line.
            candidate = column > 0 && !(starts_command(text, i + 1) && text[i - 1] == ' ') &&
                        !(i + 1 < text.size() && text[i + 1] == '%');
            at_blank = true;
        } else if (starts_command(text, i)) {
            candidate = column > 0 && text[i - 1] == ' ';
        }
        if (candidate) {
            if (column > line_width && found.index != no_break)
                return chosen(found, found_line_start);
            found = {i, at_blank};
            found_line_start = line_start;
            if (column >= line_width)
                return chosen(found, found_line_start);
        }
        if (!too_long && i - line_start == longest_line) {
            if (found.index != no_break)
                return chosen(found, found_line_start);
            const Fallbacks fallbacks = fallbacks_of(text, places, line_start, i + 1);
            if (fallbacks.exact.index != no_break)
                return fallbacks.exact;
            if (const std::size_t cut = cut_place(text, places, line_start, i); cut != no_break)
                return {cut, false};
            if (fallbacks.best().index != no_break)
                return fallbacks.best();
            // Nowhere to break it: the line stays long.
            too_long = true;
        }
    }
    return found.index == no_break ? found : chosen(found, found_line_start);
}

// A line break of the text right before a "%" becomes a blank, which
// readers make of a line break inside a comment anyway.
std::string without_breaks_before_percent(std::string_view movetext)
{
    std::string text(movetext);
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (text[i] == '%' && (text[i - 1] == '\n' || text[i - 1] == '\r'))
            text[i - 1] = ' ';
    }
    return text;
}

}

std::string wrap_movetext(std::string_view movetext, std::vector<std::size_t>* inserted_at)
{
    // Of the same length: the offsets into the text stay right.
    const std::string kept = without_breaks_before_percent(movetext);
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
