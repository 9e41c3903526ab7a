#pragma once

#include <string>
#include <vector>

// Breaks text into lines of at most `width` characters, at spaces where it
// can; lines after the first are indented by two.
std::vector<std::string> wrapped(const std::string& text, size_t width);
