#pragma once

#include <string>
#include <vector>

// The blank-separated words of an engine line or a level's text.
std::vector<std::string> line_words(const std::string& text);

// The word at index, or "" past the last one.
std::string line_word_at(const std::vector<std::string>& words, std::size_t index);
