// How well the computer players play: whole computer-only games, no
// terminal, the screen silenced. Prints the turns a sharp and a casual
// computer alone need to win, the share of sharp-against-casual games sharp
// wins, and the share of games in which a sharp computer ever accused
// wrongly. Usage: murk_computer_bench [games per figure, default 1000];
// murk_computer_bench --show SEED LIST prints the transcript of one game.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "benchgame.h"
#include "board/board.h"
#include "computer/seats.h"
#include "console/console.h"
#include "console/screenbuffer.h"
#include "flow/game.h"
#include "flow/player.h"
#include "flow/turnloop.h"
#include "table/reads.h"
#include "table/table.h"

namespace {

// What the seams tell of one game.
struct Watch {
    int turnOf = 0;  // whose turn it is
    int accuser = 0;
    int turns[7] = {};
    int winner = 0;
    bool sharpAccusedWrongly = false;
};
Watch watch;

void noteAsk(const Asked& asked) {
    if (asked.question == Question::Menu) {
        watch.turnOf = asked.player;
    } else if (asked.question == Question::RoomCode) {
        watch.accuser = asked.player;  // only an accusation asks for a room
    }
}

void noteTurn(const Player slots[], const Board&) {
    ++watch.turns[watch.turnOf];
    if (watch.accuser != 0) {
        Style style = Style::Casual;
        if (slots[watch.accuser].isInPlay()) {
            watch.winner = watch.accuser;
        } else if (computerStyle(watch.accuser, style) && style == Style::Sharp) {
            watch.sharpAccusedWrongly = true;
        }
        watch.accuser = 0;
    }
}

struct Outcome {
    Watch watch;
    Style winnerStyle = Style::Casual;
};

Outcome play(const std::string& computers, unsigned seed, bool show = false) {
    std::ofstream("winners.dat", std::ios::trunc).flush();
    watch = Watch{};
    std::string sink;
    ScreenBuffer quiet(ScreenMode::Transcript, &sink);
    quiet.setSilent(true);
    ScreenBuffer shown(ScreenMode::Transcript, 1);
    ScreenBuffer& screen = show ? shown : quiet;
    Console console(screen);
    std::istringstream keys("\nn\nX\n");
    std::streambuf* oldOut = std::cout.rdbuf(&screen);
    std::streambuf* oldIn = std::cin.rdbuf(keys.rdbuf());
    std::cin.clear();
    GameOptions options;
    options.seed = seed;
    options.computers = computers;
    options.pace = 0;
    Outcome outcome;
    // The winner's style, asked while the seats still exist.
    static Outcome* current = nullptr;
    current = &outcome;
    afterTurn = [](const Player slots[], const Board& board) {
        noteTurn(slots, board);
        if (watch.winner != 0) {
            computerStyle(watch.winner, current->winnerStyle);
        }
    };
    {
        Table table(console);
        table.setAskListener(noteAsk);
        runGame(table, options);
    }
    afterTurn = nullptr;
    std::cout.rdbuf(oldOut);
    std::cin.rdbuf(oldIn);
    std::cin.clear();
    outcome.watch = watch;
    screen.flushPending();
    return outcome;
}

void printTurns(const char* who, std::vector<int> turns, int games) {
    std::sort(turns.begin(), turns.end());
    double sum = 0;
    for (int t : turns) {
        sum += t;
    }
    const size_t won = turns.size();
    std::printf("%-28s won %zu of %d, turns to win: mean %.1f, 90th percentile %d\n", who, won,
                games, won ? sum / static_cast<double>(won) : 0.0,
                won ? turns[std::min(won - 1, (won * 9 + 9) / 10 - 1)] : 0);
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc == 4 && std::string(argv[1]) == "--show") {
        // One game's transcript, to see how it went.
        ScratchData data;
        play(argv[3], static_cast<unsigned>(std::atoi(argv[2])), true);
        return 0;
    }
    const int games = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
    ScratchData data;
    int sharpWrong = 0;
    int sharpGames = 0;
    for (const char* style : {"sharp", "casual"}) {
        std::vector<int> turns;
        for (int g = 0; g < games; ++g) {
            const Outcome outcome = play(style, 1000u + static_cast<unsigned>(g));
            if (outcome.watch.winner != 0) {
                turns.push_back(outcome.watch.turns[outcome.watch.winner]);
            }
            if (style[0] == 's') {
                ++sharpGames;
                sharpWrong += outcome.watch.sharpAccusedWrongly ? 1 : 0;
            }
        }
        printTurns(style[0] == 's' ? "sharp alone:" : "casual alone:", turns, games);
    }
    int sharpWins = 0;
    int decided = 0;
    for (int g = 0; g < games; ++g) {
        const Outcome outcome = play("sharp,casual", 5000u + static_cast<unsigned>(g));
        ++sharpGames;
        sharpWrong += outcome.watch.sharpAccusedWrongly ? 1 : 0;
        if (outcome.watch.winner != 0) {
            ++decided;
            sharpWins += outcome.winnerStyle == Style::Sharp ? 1 : 0;
        }
    }
    std::printf("sharp against casual:        sharp won %d of %d games (%.1f %%)\n", sharpWins,
                games, 100.0 * sharpWins / games);
    std::printf("sharp accused wrongly:       in %d of %d games (%.1f %%)\n", sharpWrong,
                sharpGames, 100.0 * sharpWrong / sharpGames);
    (void)decided;
    return 0;
}
