/*
 * Splits text at runs of white space by stream extraction and reads words by index.
 */
#include "engines/line_words.h"

#include <sstream>

std::vector<std::string> line_words(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

std::string line_word_at(const std::vector<std::string>& words, std::size_t index)
{
    // An index past the end yields an empty string.
    return index < words.size() ? words[index] : std::string();
}
