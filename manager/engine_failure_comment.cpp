#include "manager/engine_failure_comment.h"

#include <cctype>

namespace {

bool is_digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

}

std::string engine_failure_comment(const std::string& how_it_ended)
{
    std::string comment = "engine failure";
    if (how_it_ended.empty()) {
        return comment;
    }
    comment += ": ";
    for (std::size_t i = 0; i < how_it_ended.size(); ++i) {
        const char c = how_it_ended[i];
        if (c == '{') {
            comment += '(';
        } else if (c == '}') {
            comment += ')';
        } else if (c == '-' && i > 0 && i + 1 < how_it_ended.size() && is_digit(how_it_ended[i - 1]) &&
                   is_digit(how_it_ended[i + 1])) {
            comment += " - ";
        } else {
            comment += c;
        }
    }
    return comment;
}
