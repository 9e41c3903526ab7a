#include "flow/game.h"

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "board/board.h"
#include "cards/deal.h"
#include "cards/pickers.h"
#include "cards/random.h"
#include "computer/seats.h"
#include "console/answers.h"
#include "console/console.h"
#include "console/keyboard.h"
#include "console/seating.h"
#include "flow/gamejournal.h"
#include "flow/player.h"
#include "flow/privatescreens.h"
#include "flow/turnloop.h"
#include "records/winners.h"
#include "screens/graphic.h"
#include "screens/rules.h"
#include "seats/hub.h"

namespace {

const char* const kNamePrompt = "Please enter player's name (\"X\" to quit, no spaces):  ";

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
};

// Hosted, the screens where seats may join say how; a line of its own under
// the screen, where the prompt's answer is not.
void showJoinLine() {
    const std::string line = joinLine();
    if (!line.empty()) {
        std::cout << "\n        " << line << "\n";
    }
}

void showTitle() {
    std::cout << "\n\n\n\n\n                        M  U  R  K\n"
              << "\n\n\n\n\n               For best results, maximize window\n"
              << "                     or view full screen.\n"
              << "                  Press [return] when ready\n";
    showJoinLine();
    waitForReturn(ReturnWait::Fresh);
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

void askForInstructions(Console& console) {
    std::cout << "\n\n              Do you need instructions (y/n, default yes):  ";
    const char answer = readKey({Question::Instructions, kNobody});
    if (answer != 'N' && answer != 'n') {
        clearScreen(console);
        showRules(console);
        waitForReturn(ReturnWait::Fresh);
    }
}

std::string askForName(Console& console) {
    showGraphic(console, "graphic_suspects.dat");
    if (hosting()) {
        showJoinLine();
        std::cout << "        Registering the players at " << seatName(registeringSeat()) << ".";
    }
    std::cout << "\n\n        " << kNamePrompt;
    return readWord({Question::Name, kNobody});
}

int askForSuspect() {
    showSuspectMenu();
    std::cout << "\n        Please enter desired character:  ";
    char key = readKey({Question::Character, kNobody});
    while (key < '1' || key > '6') {
        std::cout << "        Incorrect character choice.\n"
                  << "        Please enter desired character:  ";
        key = readKey({Question::Character, kNobody});
    }
    return key - '0';
}

// Registers the players at the keyboard asked, from the first name typed,
// until "X" or until the seats for people are taken.
void registerNames(Console& console, Game& game, int seatsForPeople, std::string name) {
    while (!isQuit(name) && game.playerCount < seatsForPeople) {
        const int suspect = askForSuspect();
        Player& slot = game.slots[suspect];
        if (slot.isInPlay()) {
            std::cout << "\n          That character has already been selected."
                      << "\n          Press [return] to resubmit data.";
            waitForReturn(ReturnWait::AfterAnswer);
        } else {
            slot.setCharacter(name, suspect, true);
            if (hosting()) {
                seatPlayer(suspect, registeringSeat());
            }
            ++game.playerCount;
        }
        if (game.playerCount == seatsForPeople) {
            break;
        }
        clearScreen(console);
        name = askForName(console);
    }
}

// Nobody registered, and no computer plays.
void sayGoodbyeToNobody() {
    std::cout << "\n        So, I guess you don't want to play, then, huh?"
              << "\n        Oh well.  Have a nice day!  "
              << "\n           ...";
    waitForReturn(ReturnWait::AfterAnswer);
}

// Hosted: every seat registers its players in turn, the host's first, then
// each joined seat in the order it joined; "X" ends a seat's list. A game
// taken up registers as many seats as it did.
void registerSeats(Console& console, Game& game, int seatsForPeople) {
    int seats = 0;
    for (; seats < journalledSeats(registrationSeats()) && game.playerCount < seatsForPeople;
         ++seats) {
        makeRegistrationSeats(journalledSeats(registrationSeats()));
        setRegisteringSeat(registrationSeat(seats));
        if (seats > 0) {
            clearScreen(console);
        }
        registerNames(console, game, seatsForPeople, askForName(console));
    }
    noteRegisteredSeats(seats);
    endRegistration();
}

// Registers players until "X" or the sixth player; with computers asked
// for, until the suspects left are theirs. Returns false when nobody wants to
// play, which with computers means watching them.
bool registerPlayers(Console& console, Game& game, int computers) {
    const int seatsForPeople = kSlotCount - 1 - computers;
    if (hosting()) {
        registerSeats(console, game, seatsForPeople);
        if (game.playerCount == 0 && computers == 0) {
            sayGoodbyeToNobody();
            return false;
        }
        return true;
    }
    const std::string name = askForName(console);
    if (isQuit(name) && computers == 0) {
        sayGoodbyeToNobody();
        return false;
    }
    registerNames(console, game, seatsForPeople, name);
    return true;
}

const char* styleName(Style style) {
    return style == Style::Sharp ? "sharp" : "casual";
}

// The computers take the suspects nobody chose, and are named on a screen of
// their own before the deal.
void seatComputers(Console& console, Game& game, ComputerSeats& computers) {
    bool taken[kSlotCount] = {};
    for (int s = 1; s < kSlotCount; ++s) {
        taken[s] = game.slots[s].isInPlay();
    }
    const bool peoplePlay = game.playerCount > 0;
    const std::vector<int> seated = computers.seat(taken);
    clearScreen(console);
    std::cout << "\n\n        Computer players:\n\n";
    for (int suspect : seated) {
        game.slots[suspect].setCharacter(computerName(suspect), suspect, true);
        ++game.playerCount;
        std::cout << "            " << computerName(suspect) << " ("
                  << listingName(Suspect, suspect) << "), " << styleName(computers.styleOf(suspect))
                  << "\n";
    }
    std::cout << "\n        Press [return] when ready\n";
    dropTypedAheadLines();
    // Watched alone, the computers go on by themselves; the name's line end
    // was the watcher's and is not theirs to take.
    if (peoplePlay || seated.empty()) {
        waitForReturn(ReturnWait::AfterAnswer);
    } else {
        waitForReturn(ReturnWait::Fresh, seated.front());
    }
}

// Each computer takes in its own cards and sheet, as a person reads them off
// the private screens.
void showComputersTheirCards(const Game& game, const ComputerSeats& computers) {
    for (int s = 1; s < kSlotCount; ++s) {
        if (!computers.isSeated(s)) {
            continue;
        }
        const Player& slot = game.slots[s];
        OwnCards cards;
        for (int kind = Suspect; kind <= Room; ++kind) {
            for (int item = 1; item <= itemCount(kind); ++item) {
                if (slot.holdsCard(kind, item)) {
                    cards.hand.push_back({kind, item});
                }
            }
        }
        cards.sheet = slot.codeSheet;
        seatsGetCards(s, cards);
    }
}

void showWinner(Console& console, Game& game) {
    // A game taken up after it was cut off recording its win goes live here.
    PendingWin win;
    const bool resumed = resumeJournalledWin(win);
    clearScreen(console);
    showWinnerGraphic(console, game.current);
    setTextAttribute(console, 14);
    std::cout << "\n\n          List of Winners in Years Past & Present:\n\n";
    setTextAttribute(console, 7);
    // Recorded once: the journal says the win is being recorded before the
    // roll is rewritten, and goes once it is; a roll that cannot be written
    // keeps it for the next start.
    if (recordWinner(console, game.current, game.playerCount - 1, win,
                     resumed ? nullptr : claimWinInJournal)) {
        endJournal();
    } else {
        keepJournal();
    }
    dropTypedAheadLines();
    waitForReturn(ReturnWait::Fresh);
    clearScreen(console);
    std::cout << "\n\n\n\n\n                    Thanks for Playing!\n\n\n\n\n        ";
    setTextAttribute(console, 0);
    dropTypedAheadLines();
    waitForReturn(ReturnWait::Fresh);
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

int playGame(Console& console, Game& game, const GameOptions& options) {
    std::vector<Style> styles;
    std::string problem;
    if (!options.computers.empty()) {
        parseComputers(options.computers, styles, problem);
    }
    std::unique_ptr<ComputerSeats> computers;
    if (!styles.empty()) {
        computers = std::make_unique<ComputerSeats>(styles, options.seed, game.board);
    }
    const int computerCount = computers ? computers->count() : 0;
    showTitle();
    clearScreen(console);
    loadBoard(game.board);
    setUpSlots(game);
    showGraphic(console, "graphic_murk.dat");
    askForInstructions(console);
    checkFilesAhead();
    clearScreen(console);
    if (!registerPlayers(console, game, computerCount)) {
        endJournal();
        return EXIT_SUCCESS;
    }
    if (computers) {
        seatComputers(console, game, *computers);
    }
    dealCards(game.suspectDeck, game.weaponDeck, game.roomDeck, game.slots, game.playerCount);
    makeCodeSheets(game.suspectDeck, game.weaponDeck, game.roomDeck, game.slots);
    if (computers) {
        showComputersTheirCards(game, *computers);
    }
    showPrivateScreens(console, game.slots);
    const TurnLoopEnd end = playTurns(game.slots, game.current, game.board, game.turnCounter,
                                      game.gameOver, game.dieRoll, console);
    if (end == TurnLoopEnd::Won) {
        showWinner(console, game);
    }
    return EXIT_SUCCESS;
}

// While computers play, their answers and the keyboard's lines meet in front
// of the keyboard, behind the journal; the keyboard is given back after.
class AnswerRouting {
  public:
    AnswerRouting() = default;
    ~AnswerRouting() {
        if (input_) {
            std::cin.rdbuf(keyboard_);
        }
        clearAnswerers();
    }
    AnswerRouting(const AnswerRouting&) = delete;
    AnswerRouting& operator=(const AnswerRouting&) = delete;

    void install(int pace) {
        keyboard_ = std::cin.rdbuf();
        input_ = std::make_unique<AnswerInput>(keyboard_, pace);
        std::cin.rdbuf(input_.get());
    }

  private:
    std::streambuf* keyboard_ = nullptr;
    std::unique_ptr<AnswerInput> input_;
};

}  // namespace

int runGame(Console& console, unsigned seed) {
    GameOptions options;
    options.seed = seed;
    return runGame(console, options);
}

int runGame(Console& console, const GameOptions& options) {
    console.screen().setClassic(options.classic);
    AnswerRouting routing;
    GameJournal journal(console);
    std::unique_ptr<SeatHub> hub;
    try {
        // A game taken up is played with its own seed, computers and rule.
        GameOptions effective = options;
        if (options.journal) {
            effective = journal.offer(options);
        }
        if (effective.host) {
            hub = std::make_unique<SeatHub>(console);
            std::string problem;
            if (!hub->open(HostSettings{effective.group}, problem)) {
                hub.reset();
                std::cout << "\n        No other terminal can join this game: " << problem << "\n";
            }
        }
        // The computers and the other terminals answer beneath the journal,
        // so that their answers are journalled and replayed like typed ones.
        if (!effective.computers.empty() || hub) {
            routing.install(effective.pace);
        }
        if (options.journal) {
            journal.start(effective);
        }
        seedRandom(effective.seed);
        Game game;
        return playGame(console, game, effective);
    } catch (const InputEnded&) {
        // The keyboard is gone: nobody is left to play. A journal is kept for
        // the next start.
        return EXIT_SUCCESS;
    }
}
