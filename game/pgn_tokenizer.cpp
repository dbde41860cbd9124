/*
 * Splits a game's text into PgnToken values by walking it once with a single index. step looks at
 * the byte under the index, pushes the token that byte starts and moves the index past it, handing
 * longer tokens to the pgn_read_* scanners. Those scanners leave pos on their last byte, so
 * callers go on at pos + 1. Tokenizing stops after the first result token or when a comment is
 * left open. Comment and tag-value text passes through pgn_clean_text before it is stored.
 */
#include "game/pgn_tokenizer.h"
#include "game/pgn_limits.h"
#include "game/utf8.h"

#include <string>

namespace {

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

bool starts_with_at(std::string_view text, std::size_t i, std::string_view word)
{
    return text.substr(i, word.size()) == word;
}

constexpr std::string_view en_passant_mark = "e.p.";

bool is_san_start(char c)
{
    return pgn_is_san_char(static_cast<unsigned char>(c)) && !is_digit(c);
}

class Tokenizer {
public:
    explicit Tokenizer(std::string_view text) : m_text(text) {}

    std::vector<PgnToken> run()
    {
        std::size_t i = 0;
        while (i < m_text.size()) {
            if (!step(i))
                break;
        }
        return std::move(m_tokens);
    }

private:
    void push(PgnTokenType type, std::string_view text)
    {
        m_tokens.push_back(PgnToken{type, std::string(text)});
    }

    // Handles the token that starts at i and moves i past it; false ends tokenizing.
    bool step(std::size_t& i)
    {
        const char c = m_text[i];
        switch (c) {
        case '(':
            push(PgnTokenType::variation_open, "(");
            ++i;
            return true;
        case ')':
            push(PgnTokenType::variation_close, ")");
            ++i;
            return true;
        case '.':
            push(PgnTokenType::dot, ".");
            ++i;
            return true;
        case ']':
            push(PgnTokenType::tag_close, "]");
            ++i;
            return true;
        case '}':
        case '>':
            // A lone ">" closes a comment just as "}" does, and its token text is "}" either way.
            push(PgnTokenType::comment_close, "}");
            ++i;
            return true;
        case '{':
            return comment(i);
        case '<': {
            // Reserved by the standard for later use: passed over up to its ">".
            const std::size_t close = m_text.find('>', i);
            // A "<" without a ">" skips the rest of the text.
            i = close == std::string_view::npos ? m_text.size() : close + 1;
            return true;
        }
        case '[':
            tag_pair(i);
            return true;
        case '*':
            push(PgnTokenType::result, "*");
            return false;
        case '$': {
            std::size_t pos = i + 1;
            push(PgnTokenType::nag, pgn_read_nag(m_text, pos));
            // pgn_read_nag leaves pos on the last digit, or on the "$" when no digit follows. For
            // "$12" at 0, pos goes from 1 to 2 and i becomes 3; for a bare "$", i becomes 1.
            i = pos + 1;
            return true;
        }
        default:
            break;
        }
        if (is_digit(c)) {
            // Results are tried before move numbers, so "1-0" ends the game instead of giving move
            // number 1.
            for (std::string_view result : {"0-1", "1-0", "1/2-1/2"}) {
                if (starts_with_at(m_text, i, result)) {
                    push(PgnTokenType::result, result);
                    return false;
                }
            }
            // Castling written with zeros is one move, refused as such.
            if (starts_with_at(m_text, i, "0-0")) {
                // san_move reads the whole "0-0" or "0-0-0", since digits and "-" are SAN bytes;
                // SanMove refuses it later.
                san_move(i);
                return true;
            }
            const std::string_view digits = pgn_read_number(m_text, i);
            push(PgnTokenType::move_number, digits);
            i += digits.size();
            return true;
        }
        // The mark of an en passant capture says nothing more than the move.
        if (starts_with_at(m_text, i, en_passant_mark)) {
            i += en_passant_mark.size();
            return true;
        }
        if (is_san_start(c)) {
            san_move(i);
            return true;
        }
        // Blanks, line breaks, "!", "?" and any other byte no case takes are passed over one at a
        // time.
        ++i;
        return true;
    }

    // The move at i, read as other programs mean what they write after it:
    // "e.p." right after the move ("exf6e.p.") goes, and a check sign after
    // its suffix joins the move without the suffix ("Qh5!+" gives "Qh5+").
    void san_move(std::size_t& i)
    {
        std::size_t pos = i;
        // is_san_start or the "0-0" test ensures at least one SAN byte here, so pos lands on the
        // move's last byte and next just past it.
        std::string_view move = pgn_read_san(m_text, pos);
        std::size_t next = pos + 1;
        if (move.size() > 1 && move.back() == en_passant_mark.front() &&
            starts_with_at(m_text, next, en_passant_mark.substr(1))) {
            move.remove_suffix(1);
            next += en_passant_mark.size() - 1;
        }
        std::size_t suffix_end = next;
        while (suffix_end < m_text.size() && (m_text[suffix_end] == '!' || m_text[suffix_end] == '?'))
            ++suffix_end;
        std::size_t check_end = suffix_end;
        while (check_end < m_text.size() && (m_text[check_end] == '+' || m_text[check_end] == '#'))
            ++check_end;
        std::string text(move);
        // Only a suffix followed by a check sign is rejoined: "Qh5!+" gives "Qh5+", and next lands
        // after the "+". "Qh5+!" already holds its "+", because "+" is a SAN byte, and a suffix
        // with no check sign after it is left for step to skip.
        if (suffix_end > next && check_end > suffix_end) {
            text += m_text.substr(suffix_end, check_end - suffix_end);
            next = check_end;
        }
        m_tokens.push_back(PgnToken{PgnTokenType::san_move, std::move(text)});
        i = next;
    }

    // A comment opened at i; false when the text ends inside it.
    bool comment(std::size_t& i)
    {
        push(PgnTokenType::comment_open, "{");
        std::size_t pos = i + 1;
        m_tokens.push_back(PgnToken{PgnTokenType::comment_text,
                                    pgn_clean_text(pgn_read_comment(m_text, pos),
                                                   static_cast<std::uint32_t>(max_game_bytes))});
        // pos is on the byte before the "}" (or on the last byte), so i lands on the "}" and the
        // next step pushes comment_close. When there is no "}", i reaches the end and tokenizing
        // stops.
        i = pos + 1;
        return i < m_text.size();
    }

    void tag_pair(std::size_t& i)
    {
        push(PgnTokenType::tag_open, "[");
        const std::string_view name = pgn_read_word(m_text, i + 1);
        push(PgnTokenType::tag_name, name);
        // The value is scanned from just after the name, found by its offset in m_text; this also
        // holds for an empty name.
        std::size_t pos = static_cast<std::size_t>(name.data() - m_text.data()) + name.size();
        const std::string_view value = pgn_read_tag_value(m_text, pos);
        m_tokens.push_back(PgnToken{PgnTokenType::tag_value, pgn_clean_text(value, static_cast<std::uint32_t>(max_tag_value_bytes))});
        // pos is on the closing quote, so i goes just past it and step then meets the "]" on its
        // own.
        i = pos + 1;
    }

    std::string_view m_text;
    std::vector<PgnToken> m_tokens;
};

}

std::vector<PgnToken> pgn_tokenize(std::string_view text)
{
    return Tokenizer(text).run();
}

std::string pgn_clean_text(std::string_view text, std::uint32_t max)
{
    // Cutting first can split a UTF-8 sequence at the end; the sequence check below then treats
    // its bytes like any broken sequence.
    if (text.size() > max)
        text = text.substr(0, max);
    std::string cleaned;
    cleaned.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            if (c == '\t' || c == '\n')
                cleaned += ' ';
            else if (c != '\r')
                cleaned += static_cast<char>(c);
            ++i;
            continue;
        }
        const std::size_t length = utf8_sequence_length(text, i);
        if (length == 0) {
            // Each byte that starts no whole sequence gives one "?", and the scan resumes at the
            // next byte. The result therefore never grows past the cut text.
            cleaned += '?';
            ++i;
        } else {
            cleaned.append(text.substr(i, length));
            i += length;
        }
    }
    return cleaned;
}

bool pgn_is_san_char(unsigned char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    switch (c) {
    case '#':
    case '+':
    case '-':
    case ':':
    case '=':
    case '_':
        return true;
    default:
        return false;
    }
}

std::string_view pgn_read_word(std::string_view text, std::size_t pos)
{
    while (pos < text.size() && text[pos] == ' ')
        ++pos;
    std::size_t end = pos;
    while (end < text.size() && text[end] != ' ' && text[end] != '"')
        ++end;
    return text.substr(std::min(pos, text.size()), end - std::min(pos, text.size()));
}

std::string_view pgn_read_tag_value(std::string_view text, std::size_t& pos)
{
    std::size_t i = pos;
    // Blanks and the opening quote before the value are skipped. A second quote in that run means
    // an empty value, as in the text ' ""]', where pos stops on the second quote.
    if (i < text.size() && (text[i] == ' ' || text[i] == '"')) {
        bool quote_seen = false;
        for (; i < text.size() && (text[i] == ' ' || text[i] == '"'); ++i) {
            if (text[i] != '"')
                continue;
            if (quote_seen) {
                pos = i;
                return {};
            }
            quote_seen = true;
        }
    }
    // Without an opening quote, the value starts at the first other byte and, like a quoted value,
    // runs to the next double quote.
    const std::size_t start = std::min(i, text.size());
    // A backslash escapes the byte after it: a quote, or a backslash, so that
    // the quote after a backslash pair closes the value.
    for (; i < text.size() && text[i] != '"'; ++i) {
        if (text[i] == '\\')
            ++i;
    }
    pos = std::min(i, text.size());
    return text.substr(start, pos - start);
}

std::string_view pgn_read_comment(std::string_view text, std::size_t& pos)
{
    const std::size_t start = std::min(pos, text.size());
    const std::size_t close = text.find('}', start);
    const std::size_t end = close == std::string_view::npos ? text.size() : close;
    pos = end - 1;
    return text.substr(start, end - start);
}

std::string pgn_read_nag(std::string_view text, std::size_t& pos)
{
    const std::string_view digits = pgn_read_number(text, pos);
    pos += digits.size();
    --pos;
    std::string nag = "$";
    nag += digits;
    return nag;
}

std::string_view pgn_read_san(std::string_view text, std::size_t& pos)
{
    const std::size_t start = std::min(pos, text.size());
    std::size_t end = start;
    while (end < text.size() && pgn_is_san_char(static_cast<unsigned char>(text[end])))
        ++end;
    pos = end - 1;
    return text.substr(start, end - start);
}

std::string_view pgn_read_number(std::string_view text, std::size_t pos)
{
    const std::size_t start = std::min(pos, text.size());
    std::size_t end = start;
    while (end < text.size() && is_digit(text[end]))
        ++end;
    return text.substr(start, end - start);
}
