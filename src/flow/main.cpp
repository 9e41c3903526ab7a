#include <ctime>
#include <exception>
#include <iostream>
#include <string>

#include "console/session.h"
#include "console/stop.h"
#include "console/termcheck.h"
#include "flow/game.h"
#include "flow/options.h"
#include "seats/client.h"

int main(int argc, char* argv[]) {
    // No exception leaves the game with the terminal still in its hands.
    std::set_terminate(stopOnException);
    Options options;
    std::string problem;
    if (!parseOptions(argc, argv, options, problem)) {
        std::cerr << "murk: " << problem << "\n";
        return 2;
    }
    if (options.join && options.joinCode.empty()) {
        return listJoinableGames(placeFromEnvironment(), std::cout);
    }
    if (!options.group.empty()) {
        std::cerr << "murk: --group opens a hosted game to a group; this build hosts none yet\n";
        return 2;
    }
    // Before anything is drawn: a terminal that cannot show the game is told
    // so on the error stream, and its screen is left alone.
    problem = terminalProblem();
    if (!problem.empty()) {
        std::cerr << "murk: " << problem << "\n";
        return 1;
    }
    if (options.join) {
        JoinRequest request;
        request.code = options.joinCode;
        request.watch = options.watch;
        request.charsetChosen = options.charsetChosen;
        request.charset = options.charset;
        return runSeat(request, placeFromEnvironment());
    }
    applyOptions(options);
    GameOptions game;
    game.seed = static_cast<unsigned>(std::time(nullptr));
    game.journal = true;
    TerminalSession session;
    try {
        return runGame(session.console(), game);
    } catch (...) {
        stopOnException();
    }
}
