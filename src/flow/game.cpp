#include "flow/game.h"

#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "board/board.h"
#include "cards/deal.h"
#include "cards/pickers.h"
#include "cards/random.h"
#include "computer/personnotebooks.h"
#include "computer/players.h"
#include "flow/gamejournal.h"
#include "flow/player.h"
#include "flow/privatescreens.h"
#include "flow/turnloop.h"
#include "records/winners.h"
#include "screens/graphic.h"
#include "screens/rules.h"
#include "seats/hub.h"
#include "table/reads.h"
#include "table/table.h"

namespace {

const char* const kNamePrompt = "Please enter player's name (\"X\" to quit, no spaces):  ";
// With computers, where the aids are shown, the prompt says what X does (the
// line above names the computers). Each fits an 80-column row with a name.
const char* const kFirstNamePrompt =
    "Please enter player's name (\"X\" to watch them play, no spaces):  ";
const char* const kNextNamePrompt =
    "Please enter player's name (\"X\" when everybody is in, no spaces):  ";

bool isQuit(const std::string& name) {
    return name == "X" || name == "x";
}

// Everything the game owns for the run.
struct Game {
    Player slots[kSlotCount];
    Player current;
    Board board;
    DeckEntry suspectDeck[kSuspectCount] = {};
    DeckEntry weaponDeck[kWeaponCount] = {};
    DeckEntry roomDeck[kRoomCount] = {};
    bool gameOver = false;
    int turnCounter = 0;
    int playerCount = 0;
    int dieRoll = 0;
    // The computers asked for, who take the suspects nobody registers for.
    std::vector<Style> computers;
};

// Hosted, the screens where seats may join say how; a line of its own under
// the screen, where the prompt's answer is not.
void showJoinLine(const Table& table) {
    const std::string line = table.seating().joinLine();
    if (!line.empty()) {
        std::cout << "\n        " << line << "\n";
    }
}

// A prompt only the host's keyboard answers: hosted, the other seats read
// what they wait for in its place.
void showHostsPrompt(Table& table, const char* prompt, const char* elsewhere) {
    if (!table.seating().hosting()) {
        std::cout << prompt;
        return;
    }
    {
        auto here = table.hostOnly();
        std::cout << prompt;
    }
    auto there = table.allButHost();
    std::cout << elsewhere;
}

void showTitle(Table& table) {
    std::cout << "\n\n\n\n\n                        M  U  R  K\n"
              << "\n\n\n\n\n               For best results, maximize window\n"
              << "                     or view full screen.\n";
    showHostsPrompt(table, "                  Press [return] when ready\n",
                    "            Waiting for the host to start the game\n");
    showJoinLine(table);
    waitForReturn(table, ReturnWait::Fresh);
}

void setUpSlots(Game& game) {
    for (int j = 0; j < kSlotCount; ++j) {
        Player& slot = game.slots[j];
        slot.setCharacter("Computer", j, false);
        slot.canRoll = true;
        slot.movedBySuggestion = false;
        slot.canSuggest = false;
        slot.canUsePassage = false;
        // Every suspect's token stands on its starting square, played or not.
        game.board.putToken(j, {slot.getX(), slot.getY()}, Arrival::Corridor);
    }
}

void askForInstructions(Table& table) {
    std::cout << "\n\n              Do you need instructions (y/n, default yes):  ";
    const char answer = readKey(table, {Question::Instructions, kNobody});
    if (answer != 'N' && answer != 'n') {
        clearScreen(table.console());
        showRules(table);
        waitForReturn(table, ReturnWait::Fresh);
    }
}

const char* styleName(Style style) {
    return style == Style::Sharp ? "sharp" : "casual";
}

// Who the computers asked for are, before anybody registers: "2 computer
// players (sharp, casual) take the suspects nobody chooses."
std::string computersJoining(const std::vector<Style>& computers) {
    std::string line = std::to_string(computers.size()) +
                       (computers.size() == 1 ? " computer player (" : " computer players (");
    for (size_t i = 0; i < computers.size(); ++i) {
        line += (i > 0 ? ", " : "") + std::string(styleName(computers[i]));
    }
    return line + ") take the suspects nobody chooses.";
}

std::string askForName(Table& table, const Game& game) {
    showGraphic(table.console(), "graphic_suspects.dat");
    const Seating& seating = table.seating();
    if (seating.hosting()) {
        showJoinLine(table);
        std::cout << "        Registering the players at "
                  << seating.seatName(seating.registeringSeat()) << ".";
    }
    const bool withComputers = !game.computers.empty() && aidsShown(table.console().screen());
    if (withComputers) {
        std::cout << "\n        " << computersJoining(game.computers);
    }
    const char* prompt = kNamePrompt;
    if (withComputers) {
        prompt = game.playerCount == 0 && !seating.hosting() ? kFirstNamePrompt : kNextNamePrompt;
    }
    std::cout << "\n\n        " << prompt;
    return readWord(table, {Question::Name, kNobody});
}

int askForSuspect(Table& table) {
    showSuspectMenu();
    std::cout << "\n        Please enter desired character:  ";
    char key = readKey(table, {Question::Character, kNobody});
    while (key < '1' || key > '6') {
        std::cout << "        Incorrect character choice.\n"
                  << "        Please enter desired character:  ";
        key = readKey(table, {Question::Character, kNobody});
    }
    return key - '0';
}

// Registers the players at the keyboard asked, from the first name typed,
// until "X" or until the seats for people are taken.
void registerNames(Table& table, Game& game, int seatsForPeople, std::string name) {
    while (!isQuit(name) && game.playerCount < seatsForPeople) {
        const int suspect = askForSuspect(table);
        Player& slot = game.slots[suspect];
        if (slot.isInPlay()) {
            std::cout << "\n          That character has already been selected."
                      << "\n          Press [return] to resubmit data.";
            waitForReturn(table, ReturnWait::AfterAnswer);
        } else {
            slot.setCharacter(name, suspect, true);
            Seating& seating = table.seating();
            if (seating.hosting()) {
                seating.seatPlayer(suspect, seating.registeringSeat(), name);
            }
            ++game.playerCount;
        }
        if (game.playerCount == seatsForPeople) {
            break;
        }
        clearScreen(table.console());
        name = askForName(table, game);
    }
}

// Nobody registered, and no computer plays.
void sayGoodbyeToNobody(Table& table) {
    std::cout << "\n        So, I guess you don't want to play, then, huh?"
              << "\n        Oh well.  Have a nice day!  "
              << "\n           ...";
    waitForReturn(table, ReturnWait::AfterAnswer);
}

// Hosted: every seat registers its players in turn, the host's first, then
// each joined seat in the order it joined; "X" ends a seat's list. A game
// taken up registers as many seats as it did.
void registerSeats(Table& table, Game& game, int seatsForPeople) {
    Seating& seating = table.seating();
    int seats = 0;
    for (; seats < journalledSeats(table, seating.registrationSeats()) &&
           game.playerCount < seatsForPeople;
         ++seats) {
        seating.makeRegistrationSeats(journalledSeats(table, seating.registrationSeats()));
        seating.setRegisteringSeat(seating.registrationSeat(seats));
        if (seats > 0) {
            clearScreen(table.console());
        }
        registerNames(table, game, seatsForPeople, askForName(table, game));
    }
    noteRegisteredSeats(table, seats);
    seating.endRegistration();
}

// Registers players until "X" or the sixth player; with computers asked
// for, until the suspects left are theirs. Returns false when nobody wants to
// play, which with computers means watching them.
bool registerPlayers(Table& table, Game& game, int computers) {
    const int seatsForPeople = kSlotCount - 1 - computers;
    if (table.seating().hosting()) {
        registerSeats(table, game, seatsForPeople);
        if (game.playerCount == 0 && computers == 0) {
            sayGoodbyeToNobody(table);
            return false;
        }
        return true;
    }
    const std::string name = askForName(table, game);
    if (isQuit(name) && computers == 0) {
        sayGoodbyeToNobody(table);
        return false;
    }
    registerNames(table, game, seatsForPeople, name);
    return true;
}

// The computers take the suspects nobody chose, and are named on a screen of
// their own before the deal.
void seatComputers(Table& table, Game& game, ComputerPlayers& computers) {
    bool taken[kSlotCount] = {};
    for (int s = 1; s < kSlotCount; ++s) {
        taken[s] = game.slots[s].isInPlay();
    }
    const bool peoplePlay = game.playerCount > 0;
    const std::vector<int> seated = computers.seat(taken);
    clearScreen(table.console());
    std::cout << "\n\n        Computer players:\n\n";
    for (int suspect : seated) {
        game.slots[suspect].setCharacter(computerName(suspect), suspect, true);
        ++game.playerCount;
        std::cout << "            " << computerName(suspect) << " ("
                  << listingName(Suspect, suspect) << "), " << styleName(computers.styleOf(suspect))
                  << "\n";
    }
    if (peoplePlay || seated.empty()) {
        showHostsPrompt(table, "\n        Press [return] when ready\n",
                        "\n        Waiting for the host to go on\n");
    } else {
        std::cout << "\n        Press [return] when ready\n";
    }
    dropTypedAheadLines(table);
    // Watched alone, the computers go on by themselves; the name's line end
    // was the watcher's and is not theirs to take.
    if (peoplePlay || seated.empty()) {
        waitForReturn(table, ReturnWait::AfterAnswer);
    } else {
        waitForReturn(table, ReturnWait::Fresh, seated.front());
    }
}

// Each computer takes in its own cards and sheet, as a person reads them off
// the private screens.
void showComputersTheirCards(const Game& game, ComputerPlayers& computers) {
    for (int s = 1; s < kSlotCount; ++s) {
        if (!computers.isSeated(s)) {
            continue;
        }
        computers.giveCards(s, cardsShown(game.slots[s]));
    }
}

void showWinner(Table& table, Game& game) {
    // A game taken up after it was cut off recording its win goes live here.
    PendingWin win;
    const bool resumed = resumeJournalledWin(table, win);
    clearScreen(table.console());
    showWinnerGraphic(table.console(), game.current);
    setTextAttribute(table.console(), 14);
    std::cout << "\n\n          List of Winners in Years Past & Present:\n\n";
    setTextAttribute(table.console(), 7);
    // Recorded once: the journal says the win is being recorded before the
    // roll is rewritten, and goes once it is; a roll that cannot be written
    // keeps it for the next start.
    std::function<bool(const PendingWin&)> claim;
    if (!resumed) {
        claim = [&table](const PendingWin& claimed) { return claimWinInJournal(table, claimed); };
    }
    if (recordWinner(table.console(), game.current, game.playerCount - 1, win, claim)) {
        endJournal(table);
    } else {
        keepJournal(table);
    }
    dropTypedAheadLines(table);
    waitForReturn(table, ReturnWait::Fresh);
    clearScreen(table.console());
    std::cout << "\n\n\n\n\n                    Thanks for Playing!\n\n\n\n\n        ";
    setTextAttribute(table.console(), 0);
    dropTypedAheadLines(table);
    waitForReturn(table, ReturnWait::Fresh);
}

// The files still to be opened once players have registered: a game is never
// played only to stop after its winner for want of one.
void checkFilesAhead() {
    for (const char* picture :
         {"graphic_suspects.dat", "graphic_protection.dat", "graphic_winner.dat"}) {
        checkGraphic(picture);
    }
    checkWinnersFile();
}

int playGame(Table& table, Game& game, const GameOptions& options) {
    std::vector<Style> styles;
    std::string problem;
    if (!options.computers.empty()) {
        parseComputers(options.computers, styles, problem);
    }
    game.computers = styles;
    std::unique_ptr<ComputerPlayers> computers;
    if (!styles.empty()) {
        computers = std::make_unique<ComputerPlayers>(styles, options.seed, game.board, table);
    }
    const int computerCount = computers ? computers->count() : 0;
    PersonNotebooks notebooks(table);
    showTitle(table);
    clearScreen(table.console());
    loadBoard(game.board);
    game.board.setTokenLetters(options.letters);
    setUpSlots(game);
    showGraphic(table.console(), "graphic_murk.dat");
    askForInstructions(table);
    checkFilesAhead();
    clearScreen(table.console());
    if (!registerPlayers(table, game, computerCount)) {
        endJournal(table);
        return EXIT_SUCCESS;
    }
    if (computers) {
        seatComputers(table, game, *computers);
    }
    dealCards(game.suspectDeck, game.weaponDeck, game.roomDeck, game.slots, game.playerCount);
    makeCodeSheets(game.suspectDeck, game.weaponDeck, game.roomDeck, game.slots);
    if (computers) {
        showComputersTheirCards(game, *computers);
    }
    showPrivateScreens(table, game.slots);
    const TurnLoopEnd end = playTurns(game.slots, game.current, game.board, game.turnCounter,
                                      game.gameOver, game.dieRoll, table);
    if (end == TurnLoopEnd::Won) {
        showWinner(table, game);
    }
    return EXIT_SUCCESS;
}

}  // namespace

int runGame(Console& console, unsigned seed) {
    GameOptions options;
    options.seed = seed;
    return runGame(console, options);
}

int runGame(Console& console, const GameOptions& options) {
    Table table(console);
    return runGame(table, options);
}

int runGame(Table& table, const GameOptions& options) {
    table.console().screen().setClassic(options.classic);
    GameJournal journal(table);
    std::unique_ptr<SeatHub> hub;
    try {
        // A game taken up is played with its own seed, computers and rule.
        GameOptions effective = options;
        if (options.journal) {
            effective = journal.offer(options);
        }
        if (effective.host) {
            hub = std::make_unique<SeatHub>(table);
            std::string problem;
            if (!hub->open(HostSettings{effective.group}, problem)) {
                hub.reset();
                std::cout << "\n        No other terminal can join this game: " << problem << "\n";
            }
        }
        // The computers and the other terminals answer beneath the journal,
        // so that their answers are journalled and replayed like typed ones.
        if (!effective.computers.empty() || hub) {
            table.routeAnswers(effective.pace);
        }
        if (options.journal) {
            journal.start(effective);
        }
        seedRandom(effective.seed);
        Game game;
        return playGame(table, game, effective);
    } catch (const InputEnded&) {
        // The keyboard is gone: nobody is left to play. A journal is kept for
        // the next start.
        return EXIT_SUCCESS;
    }
}
