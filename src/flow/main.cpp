#include <ctime>
#include <exception>
#include <iostream>
#include <string>

#include "console/session.h"
#include "console/stop.h"
#include "console/termcheck.h"
#include "flow/game.h"
#include "flow/options.h"

int main(int argc, char* argv[]) {
    // No exception leaves the game with the terminal still in its hands.
    std::set_terminate(stopOnException);
    Options options;
    std::string problem;
    if (!parseOptions(argc, argv, options, problem)) {
        std::cerr << "murk: " << problem << "\n";
        return 2;
    }
    // Before anything is drawn: a terminal that cannot show the game is told
    // so on the error stream, and its screen is left alone.
    problem = terminalProblem();
    if (!problem.empty()) {
        std::cerr << "murk: " << problem << "\n";
        return 1;
    }
    applyOptions(options);
    GameOptions game;
    game.seed = static_cast<unsigned>(std::time(nullptr));
    game.journal = true;
    game.computers = options.computers;
    game.pace = options.pace;
    TerminalSession session;
    try {
        return runGame(session.console(), game);
    } catch (...) {
        stopOnException();
    }
}
