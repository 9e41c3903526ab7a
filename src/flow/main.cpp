#include <ctime>

#include "console/session.h"
#include "flow/game.h"

int main() {
    GameOptions options;
    options.seed = static_cast<unsigned>(std::time(nullptr));
    options.journal = true;
    TerminalSession session;
    return runGame(session.console(), options);
}
