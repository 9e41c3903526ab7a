#include <ctime>

#include "console/session.h"
#include "flow/game.h"

int main() {
    const unsigned seed = static_cast<unsigned>(std::time(nullptr));
    TerminalSession session;
    return runGame(session.console(), seed);
}
