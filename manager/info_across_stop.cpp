/*
 * Strips the engine's own "time N" and "nps N" pairs from an info line when the reported search
 * time is longer than the time since the latest stop ended, so the search began before that stop
 * ended. words_of splits the line at blanks up to the word "string". number reads a whole word as
 * an integer. The kept words are joined again with single blanks, and the free text is then
 * appended unchanged.
 */
#include "manager/info_across_stop.h"

#include <charconv>
#include <cstdint>
#include <vector>

namespace {

struct Word {
    std::size_t begin;
    std::size_t end;
};

// The words of the line before its free text ("string ...").
std::vector<Word> words_of(const std::string& info)
{
    std::vector<Word> words;
    std::size_t at = info.find_first_not_of(' ');
    while (at != std::string::npos) {
        // For the last word, find returns npos, and min clamps the end to the line's size.
        const std::size_t end = std::min(info.find(' ', at), info.size());
        // Only the whole word "string" matches, so "strings" is an ordinary word; the free text
        // from here on is never split.
        if (info.compare(at, end - at, "string") == 0) {
            break;
        }
        words.push_back({at, end});
        at = info.find_first_not_of(' ', end);
    }
    return words;
}

bool is(const std::string& info, const Word& word, const char* text)
{
    return info.compare(word.begin, word.end - word.begin, text) == 0;
}

// Appends info's text from begin to end to kept, after a blank unless kept
// is empty.
void append_word(std::string& kept, const std::string& info, std::size_t begin, std::size_t end)
{
    if (!kept.empty()) {
        kept += ' ';
    }
    kept.append(info, begin, end - begin);
}

std::optional<std::int64_t> number(const std::string& info, const Word& word)
{
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(info.data() + word.begin, info.data() + word.end, value);
    // A word with trailing characters, such as "12ms", or one out of int64 range, gives no number.
    if (error != std::errc() || end != info.data() + word.end) {
        return std::nullopt;
    }
    return value;
}

}

std::string without_time_across_stop(const std::string& info,
                                     std::optional<std::chrono::steady_clock::duration> since_stop)
{
    if (!since_stop) {
        return info;
    }
    const std::vector<Word> words = words_of(info);
    std::optional<std::int64_t> searched_ms;
    // The last "time" that has a word after it decides: a non-numeric word after it leaves no
    // time, even if an earlier pair had one.
    for (std::size_t i = 0; i + 1 < words.size(); ++i) {
        if (is(info, words[i], "time")) {
            searched_ms = number(info, words[i + 1]);
        }
    }
    // For "time 5000" with since_stop of 3 s, 5000 ms is longer, so the pairs are dropped; with
    // since_stop of 6 s the line is returned as it came.
    if (!searched_ms || std::chrono::milliseconds(*searched_ms) <= *since_stop) {
        return info;
    }
    std::string kept;
    for (std::size_t i = 0; i < words.size(); ++i) {
        // Both words of each pair are skipped; a final "time" or "nps" with no value after it is
        // kept as a word.
        if (i + 1 < words.size() && (is(info, words[i], "time") || is(info, words[i], "nps"))) {
            ++i;
            continue;
        }
        append_word(kept, info, words[i].begin, words[i].end);
    }
    // The free text after the words, as it came.
    const std::size_t text = words.empty() ? 0 : words.back().end;
    // With no words before it, the free text is searched from the start; a line of blanks alone
    // adds nothing.
    if (const std::size_t rest = info.find_first_not_of(' ', text); rest != std::string::npos) {
        append_word(kept, info, rest, info.size());
    }
    return kept;
}
