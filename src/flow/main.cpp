#include <ctime>
#include <exception>

#include "console/session.h"
#include "console/stop.h"
#include "flow/game.h"

int main() {
    // No exception leaves the game with the terminal still in its hands.
    std::set_terminate(stopOnException);
    const unsigned seed = static_cast<unsigned>(std::time(nullptr));
    TerminalSession session;
    try {
        return runGame(session.console(), seed);
    } catch (...) {
        stopOnException();
    }
}
