#include "manager/engine_words.h"

#include <cctype>

namespace {

bool is_digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

bool is_control(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }

}

std::string engine_words_for_comment(const std::string& words)
{
    std::string fit;
    fit.reserve(words.size());
    for (std::size_t i = 0; i < words.size(); ++i) {
        const char c = words[i];
        if (c == '{' || c == '[') {
            fit += '(';
        } else if (c == '}' || c == ']') {
            fit += ')';
        } else if (c == '-' && i > 0 && i + 1 < words.size() && is_digit(words[i - 1]) && is_digit(words[i + 1])) {
            fit += " - ";
        } else if (is_control(c)) {
            fit += ' ';
        } else {
            fit += c;
        }
    }
    return fit;
}
