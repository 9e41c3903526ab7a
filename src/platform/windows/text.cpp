/*
 * Converts names between UTF-8 and UTF-16, each direction asking Windows for the length first and
 * then filling a string of just that size.
 */
#include "platform/windows/text.h"

#include <windows.h>

namespace platform {

std::wstring wideFromUtf8(const std::string& text) {
    // The Windows calls fail on a length of zero, so an empty name is answered here.
    if (text.empty()) {
        return std::wstring();
    }
    const int size = static_cast<int>(text.size());
    // With an explicit size the count includes no terminator: the three bytes of a euro sign give
    // 1.
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, &wide[0], length);
    return wide;
}

std::string utf8FromWide(const std::wstring& text) {
    if (text.empty()) {
        return std::string();
    }
    const int size = static_cast<int>(text.size());
    const int length =
        ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, &bytes[0], length, nullptr, nullptr);
    return bytes;
}

}  // namespace platform
