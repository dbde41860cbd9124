/*
 * Copies printable_text's output one character at a time, turning braces and brackets into
 * parentheses and spacing out a dash that sits between two digits.
 */
#include "manager/engine_words.h"

#include "game/utf8.h"

#include <cctype>

namespace {

bool is_digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

}

std::string engine_words_for_comment(const std::string& words)
{
    const std::string text = printable_text(words);
    std::string fit;
    fit.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '{' || c == '[') {
            fit += '(';
        } else if (c == '}' || c == ']') {
            fit += ')';
        } else if (c == '-' && i > 0 && i + 1 < text.size() && is_digit(text[i - 1]) && is_digit(text[i + 1])) {
            fit += " - ";
        } else {
            fit += c;
        }
    }
    return fit;
}
