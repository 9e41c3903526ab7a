// How well the computer players play: whole computer-only games, no
// terminal, the screen silenced. The game's sharp computer plays against a
// frozen copy of the sharp computer it replaced (oldsharp.h) at tables of
// two, three and four, and each plays alone on the same starts; casual is
// measured alone and against sharp. Usage: murk_computer_bench [scale,
// default 1: 2,000 two-player games]; --alone GAMES, --table PLAYERS GAMES or
// --casual GAMES gives one of the figures; --show SEED LIST [OLD] prints the transcript of
// one game, the OLD-th computer to move (1 or more) playing the old way.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "benchgame.h"
#include "board/board.h"
#include "computer/players.h"
#include "console/console.h"
#include "console/screenbuffer.h"
#include "flow/game.h"
#include "flow/player.h"
#include "flow/turnloop.h"
#include "oldsharp.h"
#include "support/datadir.h"
#include "table/answers.h"
#include "table/reads.h"
#include "table/table.h"

namespace {

// What the seams tell of one game.
struct Watch {
    int turnOf = 0;  // whose turn it is
    int accuser = 0;
    bool accuserGuessed = false;
    int turns[7] = {};
    int suggestions[7] = {};  // a weapon asked for, less the accusations
    int winner = 0;
    bool winnerOld = false;
    int raceGuessesWrong = 0;     // by the game's sharp computer
    int otherWrong = 0;           // by the game's sharp computer, not guessing
    int oldWrong = 0;             // by the frozen copy
    std::vector<int> firstTurns;  // the computers in the order of their first turns
};
// The benchmark's own record of the games it plays, which the hooks it sets
// fill in.
// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
Watch watch;

// The seats the frozen copy plays, by their place in the order of first
// turns (0 first), and the players it plays them with.
std::vector<bool> oldPlaces;
const Board* board = nullptr;
std::map<int, OwnCards> dealt;
std::map<int, std::unique_ptr<oldsharp::Player>> olds;
// The table of the game played, for the computers' styles and guesses.
const Table* watched = nullptr;
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

void tapCards(int suspect, const OwnCards& cards) {
    dealt[suspect] = cards;
}

void tapTurn(int suspect, std::uint64_t seed, const Board& shown, Answerers& answerers) {
    board = &shown;
    if (std::find(watch.firstTurns.begin(), watch.firstTurns.end(), suspect) ==
        watch.firstTurns.end()) {
        const size_t place = watch.firstTurns.size();
        watch.firstTurns.push_back(suspect);
        if (place < oldPlaces.size() && oldPlaces[place]) {
            auto player = std::make_unique<oldsharp::Player>(suspect);
            player->takeDeal(dealt[suspect]);
            oldsharp::Player* raw = player.get();
            olds[suspect] = std::move(player);
            answerers.set(suspect,
                          [raw](const Asked& asked) { return raw->answer(asked, *board); });
        }
    }
    auto old = olds.find(suspect);
    if (old != olds.end()) {
        old->second->startTurn(seed);
    }
}

void tapMenu(int suspect, const MenuSeen& menu) {
    auto old = olds.find(suspect);
    if (old != olds.end()) {
        old->second->menuShown(menu);
    }
}

void tapDie(int suspect, int value) {
    auto old = olds.find(suspect);
    if (old != olds.end()) {
        old->second->dieRolled(value);
    }
}

void tapSuggestion(const SuggestionSeen& suggestion) {
    for (auto& old : olds) {
        old.second->see(suggestion);
    }
}

void noteAsk(const Asked& asked) {
    if (asked.question == Question::Menu) {
        watch.turnOf = asked.player;
    } else if (asked.question == Question::WeaponCode) {
        ++watch.suggestions[asked.player];
    } else if (asked.question == Question::RoomCode) {
        --watch.suggestions[asked.player];
        watch.accuser = asked.player;  // only an accusation asks for a room
        watch.accuserGuessed = computerGuesses(*watched, asked.player);
    }
}

void noteTurn(const Player slots[], const Board&) {
    ++watch.turns[watch.turnOf];
    if (watch.accuser == 0) {
        return;
    }
    const bool old = olds.count(watch.accuser) != 0;
    Style style = Style::Casual;
    if (slots[watch.accuser].isInPlay()) {
        watch.winner = watch.accuser;
        watch.winnerOld = old;
    } else if (old) {
        ++watch.oldWrong;
    } else if (computerStyle(*watched, watch.accuser, style) && style == Style::Sharp) {
        ++(watch.accuserGuessed ? watch.raceGuessesWrong : watch.otherWrong);
    }
    watch.accuser = 0;
}

struct Outcome {
    Watch watch;
    Style winnerStyle = Style::Casual;
};

// One game of the computers in `list`; the computers at the places marked in
// `old` (by the order of first turns) play the frozen way.
Outcome play(const std::string& list, unsigned seed, std::vector<bool> old = {},
             bool show = false) {
    std::ofstream("winners.dat", std::ios::trunc).flush();
    watch = Watch{};
    oldPlaces = std::move(old);
    dealt.clear();
    olds.clear();
    board = nullptr;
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
    options.computers = list;
    options.pace = 0;
    Outcome outcome;
    // The winner's style, asked while the seats still exist.
    // NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables)
    static Outcome* current = nullptr;
    current = &outcome;
    afterTurn = [](const Player slots[], const Board& b) {
        noteTurn(slots, b);
        if (watch.winner != 0) {
            computerStyle(*watched, watch.winner, current->winnerStyle);
        }
    };
    computersTap = ComputersTap{tapCards, tapTurn, tapMenu, tapDie, tapSuggestion};
    {
        Table table(console);
        watched = &table;
        table.setAskListener(noteAsk);
        runGame(table, options);
        watched = nullptr;
    }
    computersTap = ComputersTap{};
    afterTurn = nullptr;
    std::cout.rdbuf(oldOut);
    std::cin.rdbuf(oldIn);
    std::cin.clear();
    outcome.watch = watch;
    olds.clear();
    screen.flushPending();
    return outcome;
}

// A share with its 95 % interval (Wilson's).
std::string share(int wins, int games) {
    const double n = games;
    const double p = wins / n;
    const double z = 1.96;
    const double centre = (p + z * z / (2 * n)) / (1 + z * z / n);
    const double half = z * std::sqrt(p * (1 - p) / n + z * z / (4 * n * n)) / (1 + z * z / n);
    char text[80];
    std::snprintf(text, sizeof text, "%.1f %% (95 %% interval %.1f-%.1f %%)", 100 * p,
                  100 * (centre - half), 100 * (centre + half));
    return text;
}

struct Turns {
    double mean = 0;
    int median = 0;
    int ninetieth = 0;
};

Turns turnsOf(std::vector<int> turns) {
    Turns t;
    if (turns.empty()) {
        return t;
    }
    std::sort(turns.begin(), turns.end());
    double sum = 0;
    for (int n : turns) {
        sum += n;
    }
    const size_t won = turns.size();
    t.mean = sum / static_cast<double>(won);
    t.median = turns[won / 2];
    t.ninetieth = turns[std::min(won - 1, (won * 9 + 9) / 10 - 1)];
    return t;
}

// The new sharp computer at a table of `players` sharp ones, the others
// playing the frozen way, its place in the order of turns going round.
void table(int players, int games) {
    std::string list = "sharp";
    for (int p = 1; p < players; ++p) {
        list += ",sharp";
    }
    int wins = 0;
    int oldWins = 0;
    int raceWrong = 0;
    int otherWrong = 0;
    int oldWrong = 0;
    std::vector<int> turns;
    for (int g = 0; g < games; ++g) {
        std::vector<bool> old(static_cast<size_t>(players), true);
        old[static_cast<size_t>(g % players)] = false;
        const Outcome o = play(list, 20000u + static_cast<unsigned>(players * 10000 + g), old);
        if (o.watch.winner != 0) {
            (o.watch.winnerOld ? oldWins : wins) += 1;
            turns.push_back(o.watch.turns[o.watch.winner]);
        }
        raceWrong += o.watch.raceGuessesWrong;
        otherWrong += o.watch.otherWrong;
        oldWrong += o.watch.oldWrong;
    }
    const Turns t = turnsOf(turns);
    std::printf("%d players, sharp against %d of the old sharp, %d games:\n", players, players - 1,
                games);
    std::printf("    sharp won %d: %s; an even share %.1f %%\n", wins, share(wins, games).c_str(),
                100.0 / players);
    std::printf("    turns of the winner: mean %.2f, median %d, 90th percentile %d\n", t.mean,
                t.median, t.ninetieth);
    std::printf("    wrong accusations: sharp %d racing, %d otherwise; the old sharp %d\n",
                raceWrong, otherWrong, oldWrong);
}

// Each sharp computer alone on the same starts.
void alone(int games) {
    std::vector<int> fresh;
    std::vector<int> old;
    double sum = 0;
    double squares = 0;
    int paired = 0;
    int wrong = 0;
    double idle[2] = {0, 0};  // turns with no suggestion, all games
    for (int g = 0; g < games; ++g) {
        const unsigned seed = 1000u + static_cast<unsigned>(g);
        const Outcome now = play("sharp", seed);
        const Outcome then = play("sharp", seed, {true});
        wrong += now.watch.raceGuessesWrong + now.watch.otherWrong;
        if (now.watch.winner != 0) {
            fresh.push_back(now.watch.turns[now.watch.winner]);
            idle[0] += now.watch.turns[now.watch.winner] - now.watch.suggestions[now.watch.winner];
        }
        if (then.watch.winner != 0) {
            old.push_back(then.watch.turns[then.watch.winner]);
            idle[1] +=
                then.watch.turns[then.watch.winner] - then.watch.suggestions[then.watch.winner];
        }
        if (now.watch.winner != 0 && then.watch.winner != 0) {
            const double d =
                now.watch.turns[now.watch.winner] - then.watch.turns[then.watch.winner];
            sum += d;
            squares += d * d;
            ++paired;
        }
    }
    const Turns a = turnsOf(fresh);
    const Turns b = turnsOf(old);
    std::printf("Alone, the same %d starts:\n", games);
    std::printf(
        "    sharp:     won %zu, turns mean %.2f, median %d, 90th percentile %d; %.2f with no "
        "suggestion\n",
        fresh.size(), a.mean, a.median, a.ninetieth,
        fresh.empty() ? 0.0 : idle[0] / static_cast<double>(fresh.size()));
    std::printf(
        "    old sharp: won %zu, turns mean %.2f, median %d, 90th percentile %d; %.2f with no "
        "suggestion\n",
        old.size(), b.mean, b.median, b.ninetieth,
        old.empty() ? 0.0 : idle[1] / static_cast<double>(old.size()));
    const double mean = paired ? sum / paired : 0;
    const double spread =
        paired > 1 ? std::sqrt((squares - paired * mean * mean) / (paired - 1)) : 0;
    std::printf(
        "    paired difference %.2f +- %.2f turns (95 %%); sharp accused wrongly %d times\n", mean,
        paired ? 1.96 * spread / std::sqrt(paired) : 0.0, wrong);
}

void casual(int games) {
    std::vector<int> turns;
    for (int g = 0; g < games; ++g) {
        const Outcome o = play("casual", 1000u + static_cast<unsigned>(g));
        if (o.watch.winner != 0) {
            turns.push_back(o.watch.turns[o.watch.winner]);
        }
    }
    const Turns t = turnsOf(turns);
    std::printf("Casual alone, %d games: won %zu, turns mean %.2f, median %d, 90th percentile %d\n",
                games, turns.size(), t.mean, t.median, t.ninetieth);
    int wins = 0;
    int raceWrong = 0;
    int otherWrong = 0;
    for (int g = 0; g < games; ++g) {
        const Outcome o = play("sharp,casual", 5000u + static_cast<unsigned>(g));
        wins += o.watch.winner != 0 && o.winnerStyle == Style::Sharp ? 1 : 0;
        raceWrong += o.watch.raceGuessesWrong;
        otherWrong += o.watch.otherWrong;
    }
    std::printf("Sharp against casual, %d games: sharp won %s\n", games,
                share(wins, games).c_str());
    std::printf("    wrong accusations: sharp %d racing, %d otherwise\n", raceWrong, otherWrong);
}

}  // namespace

int main(int argc, char* argv[]) {
    if ((argc == 4 || argc == 5) && std::string(argv[1]) == "--show") {
        // One game's transcript, to see how it went.
        DataDir data;
        std::vector<bool> old;
        if (argc == 5) {
            old.assign(static_cast<size_t>(std::max(1, std::atoi(argv[4]))), false);
            old.back() = true;
        }
        play(argv[3], static_cast<unsigned>(std::atoi(argv[2])), old, true);
        return 0;
    }
    if (argc == 3 && std::string(argv[1]) == "--alone") {
        DataDir data;
        alone(std::max(1, std::atoi(argv[2])));
        return 0;
    }
    if (argc == 4 && std::string(argv[1]) == "--table") {
        DataDir data;
        table(std::clamp(std::atoi(argv[2]), 2, 6), std::max(1, std::atoi(argv[3])));
        return 0;
    }
    if (argc == 3 && std::string(argv[1]) == "--casual") {
        DataDir data;
        casual(std::max(1, std::atoi(argv[2])));
        return 0;
    }
    const double scale = argc > 1 ? std::max(0.01, std::atof(argv[1])) : 1.0;
    auto games = [scale](int n) { return std::max(2, static_cast<int>(n * scale)); };
    DataDir data;
    table(2, games(2000));
    table(3, games(600));
    table(4, games(600));
    alone(games(1000));
    casual(games(1000));
    return 0;
}
