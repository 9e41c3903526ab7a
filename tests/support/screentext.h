#pragma once

#include <cstddef>
#include <string>

// Looking for text in what a screen showed.
bool endsWith(const std::string& text, const std::string& tail);
bool contains(const std::string& text, const std::string& part);
// How often `part` occurs in `text`, overlaps included.
size_t count(const std::string& text, const std::string& part);
