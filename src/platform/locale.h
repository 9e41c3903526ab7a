#pragma once

#include <string>

namespace platform {

// The name of the character set of the user's locale, as the system spells
// it ("UTF-8", "ANSI_X3.4-1968", ...), when that locale is installed; empty
// when it is not. The process's own locale is left as it was.
std::string userLocaleCodeset();

}  // namespace platform
