#pragma once

#include <string>

// Windows takes names in UTF-16; the game keeps them in UTF-8.

namespace platform {

// Bytes that are not UTF-8 become U+FFFD, so that such a name finds nothing
// rather than another file.
std::wstring wideFromUtf8(const std::string& text);
std::string utf8FromWide(const std::wstring& text);

}  // namespace platform
