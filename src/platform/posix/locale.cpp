/*
 * Learns the codeset of the user's environment by switching the whole program's locale briefly and
 * then restoring it.
 */
#include "platform/locale.h"

#include <langinfo.h>

#include <clocale>

namespace platform {

std::string userLocaleCodeset() {
    const char* current = std::setlocale(LC_ALL, nullptr);
    // Copied, since the next setlocale may overwrite the string.
    const std::string saved = current != nullptr ? current : "C";
    std::string codeset;
    if (std::setlocale(LC_ALL, "") != nullptr) {
        codeset = nl_langinfo(CODESET);
    }
    std::setlocale(LC_ALL, saved.c_str());
    return codeset;
}

}  // namespace platform
