#include "console/sizenotice.h"

std::string sizeNotice(TerminalSize size) {
    return "\n\n        This terminal is " + std::to_string(size.width) + " x " +
           std::to_string(size.height) + "; Murk needs at least " + std::to_string(kNeededWidth) +
           " x " + std::to_string(kNeededHeight) +
           "\n        to show the board with its menus.\n\n"
           "        Enlarge the window and the game goes on by itself,\n"
           "        or press RETURN to play at this size.\n\n        ";
}
