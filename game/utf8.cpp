#include "game/utf8.h"

namespace {

// The code point of the sequence of the given length at text[i], whose
// continuation bytes are known to be there.
char32_t decoded(std::string_view text, std::size_t i, std::size_t length)
{
    static constexpr unsigned char lead_bits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t value = static_cast<unsigned char>(text[i]) & lead_bits[length];
    for (std::size_t k = 1; k < length; ++k)
        value = (value << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    return value;
}

// Whether the sequence's value is one that only its length can spell: no
// overlong form, no surrogate, nothing past U+10FFFF.
bool is_shortest_character(char32_t value, std::size_t length)
{
    static constexpr char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    return value >= least[length] && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF);
}

bool is_control(char32_t value)
{
    return value < 0x20 || (value >= 0x7F && value <= 0x9F);
}

// The text with each byte that starts no well-formed character, and each
// byte of a character that keeps refuses, replaced by replacement: of the
// same length, so that places in it stay right.
template <typename Keeps>
std::string with_characters_replaced(std::string_view text, char replacement, Keeps keeps)
{
    std::string kept;
    kept.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = utf8_sequence_length(text, i);
        if (length == 0 || !keeps(decoded(text, i, length))) {
            kept += replacement;
            ++i;
        } else {
            kept.append(text, i, length);
            i += length;
        }
    }
    return kept;
}

}

std::size_t utf8_sequence_length(std::string_view text, std::size_t i)
{
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC0 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3;
    else if (lead >= 0xF0 && lead <= 0xF7)
        length = 4;
    else
        return 0;
    if (text.size() - i < length)
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if (next < 0x80 || next > 0xBF)
            return 0;
    }
    return is_shortest_character(decoded(text, i, length), length) ? length : 0;
}

std::string utf8_text(std::string_view text)
{
    return with_characters_replaced(text, '?', [](char32_t) { return true; });
}

std::string printable_text(std::string_view text)
{
    return with_characters_replaced(text, ' ', [](char32_t value) { return !is_control(value); });
}
