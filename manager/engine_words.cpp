#include "manager/engine_words.h"

#include "game/utf8.h"

#include <cctype>

namespace {

bool is_digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

}

std::string engine_words_for_comment(const std::string& engine_words)
{
    const std::string words = printable_text(engine_words);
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
        } else {
            fit += c;
        }
    }
    return fit;
}
