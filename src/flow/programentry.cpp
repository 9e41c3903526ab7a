/*
 * Turns the command line into an exit status through a series of checks that can return early.
 * Requests answered in text alone come first, then the terminal is judged, and after that control
 * goes either to a seat in a joined game or to a game played here. The game played here gets its
 * seed and journal setting, then runs inside a terminal session. Status 2 marks arguments that
 * cannot be honoured, and 1 a failure of the surroundings.
 */
#include "flow/programentry.h"

#include <cstdlib>
#include <ctime>
#include <exception>
#include <iostream>
#include <optional>
#include <string>

#include "console/session.h"
#include "console/stop.h"
#include "console/termcheck.h"
#include "flow/game.h"
#include "flow/gameseed.h"
#include "flow/options.h"
#include "platform/handle.h"
#include "platform/playerfolder.h"
#include "platform/sockets.h"
#include "platform/terminal.h"
#include "seats/client.h"

namespace {

int playTheGame(Console& console, const GameOptions& options) {
    return runGame(console, options);
}

}  // namespace

int murkMain(int argc, char* argv[]) {
    return murkMain(argc, argv, playTheGame);
}

int murkMain(int argc, char* argv[], int (*play)(Console&, const GameOptions&)) {
    // No exception leaves the game with the terminal still in its hands.
    std::set_terminate(stopOnException);
    Options options;
    std::string problem;
    if (!parseOptions(argc, argv, options, problem)) {
        std::cerr << "murk: " << problem << "\n";
        return 2;
    }
    // While this variable is set the arguments are only tried: bad ones have already returned 2,
    // help or version is printed and gives kAnsweredStatus, and everything else returns 0 before a
    // game starts.
    const char* checking = std::getenv(kCheckArgumentsVariable);
    if (options.help || options.version) {
        std::cout << (options.help ? helpText(checking != nullptr ? checking : "",
                                              platform::playerFolderHelp())
                                   : versionText() + "\n");
        std::cout.flush();
        return checking != nullptr ? kAnsweredStatus : 0;
    }
    if (checking != nullptr) {
        return 0;
    }
    if ((options.join || options.game.host) && !platform::seatsAvailable()) {
        std::cerr << "murk: seats on other terminals need a POSIX system for now\n";
        return 2;
    }
    // Listing the games draws no screen, so it comes ahead of the terminal check and is not
    // refused by it.
    if (options.join && options.joinCode.empty()) {
        return listJoinableGames(placeFromEnvironment(), std::cout);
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
    if (options.game.host && (!platform::isTerminal(platform::standardInput()) ||
                              !platform::isTerminal(platform::standardOutput()))) {
        std::cerr << "murk: --host needs a terminal to play on\n";
        return 1;
    }
    if (!platform::enterPlayerFolder(problem)) {
        std::cerr << "murk: " << problem << "\n";
        return 1;
    }
    GameOptions game = options.game;
    // An empty result stops the program here; a seed of 0 would still pass, since the optional is
    // tested and not the number.
    const std::optional<unsigned> seed = gameSeed(game.host, std::time(nullptr));
    if (!seed) {
        std::cerr << "murk: the system's random source gave no seed for the hosted game\n";
        return 1;
    }
    game.seed = *seed;
    game.journal = true;
    std::string diagnostic;
    {
        // The session gives the terminal back as it goes, before the
        // diagnostic is written.
        TerminalSession session(outputCharset(options));
        try {
            // A normal return skips the diagnostic: the status is computed first, then the session
            // is destroyed on the way out.
            return play(session.console(), game);
        } catch (const Stopped& stopped) {
            diagnostic = stopped.message;
        } catch (...) {
            diagnostic = unexpectedExceptionMessage();
        }
    }
    std::cerr << "murk: " << diagnostic << std::endl;
    return EXIT_FAILURE;
}
