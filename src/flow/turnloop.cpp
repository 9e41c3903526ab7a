/*
 * Runs the game turn by turn until an accusation wins or no player is left. Each turn copies the
 * next player's slot into `current`, works on that copy through a menu loop, and writes it back at
 * the end, so in between the slot and the copy can differ. The flags on the copy tell what the
 * player may still do; they are set at the start, spent by the actions and cleared at the end.
 * Moves, suggestions and accusations also go into an event log that lasts for one run of the loop.
 */
#include "flow/turnloop.h"

#include <iostream>

#include "board/board.h"
#include "board/geometry.h"
#include "board/movement.h"
#include "board/placement.h"
#include "cards/listings.h"
#include "cards/random.h"
#include "cards/suggestion.h"
#include "computer/personnotebooks.h"
#include "computer/players.h"
#include "console/console.h"
#include "flow/events.h"
#include "flow/gamejournal.h"
#include "flow/history.h"
#include "flow/logscreen.h"
#include "flow/panel.h"
#include "flow/player.h"
#include "flow/privatescreens.h"
#include "records/accusation.h"
#include "screens/turnmenu.h"
#include "table/reads.h"
#include "table/table.h"

namespace {

// Room 0 stands for no room. The bounds test comes first because the coordinates index the board
// directly.
int roomAt(const Board& board, int x, int y) {
    return inPlayingArea(x, y) ? board[x][y].roomNumber() : 0;
}

bool anyExitOpen(const Board& board, int room) {
    const RoomDoors doors = doorsOf(room);
    for (int i = 0; i < doors.count; ++i) {
        const Square exit = doors.first[i].exit;
        if (isOpenAt(board, exit.x, exit.y)) {
            return true;
        }
    }
    return false;
}

bool isCornerRoom(int room) {
    return passageTarget(room) != 0;
}

// What the player may do at the start of the turn, from where the token stands.
void setStartOfTurnFlags(Player& current, Player slots[], const Board& board) {
    // The mark is cleared on the slot as well as on the copy, because the write-back in playTurn
    // copies a mark found on the slot into `current`. Left there, it would grant a suggestion
    // again next turn without the token having been moved anew.
    if (current.movedBySuggestion) {
        current.canSuggest = true;
        current.movedBySuggestion = false;
        for (int s = 0; s < kSlotCount; ++s) {
            if (slots[s].getSuspect() == current.getSuspect()) {
                slots[s].movedBySuggestion = false;
            }
        }
    }
    const int room = roomAt(board, current.getX(), current.getY());
    if (room == 0) {
        current.canRoll = true;
        current.canSuggest = false;
        current.canUsePassage = false;
        current.movedBySuggestion = false;
    } else if (room >= 1 && room <= 9) {
        // In this branch the passage flag is only raised, so a room without a passage relies on
        // the previous turn having ended with it cleared. canSuggest is left as it stands.
        if (isCornerRoom(room)) {
            current.canUsePassage = true;
        }
        current.canRoll = anyExitOpen(board, room);
        current.movedBySuggestion = false;
    }
}

// Reads the token's position, so it must run after the move; room 0 logs Walked, other rooms
// Entered.
void recordMove(const Player& current, const Board& board, EventLog& log) {
    const int room = roomAt(board, current.getX(), current.getY());
    GameEvent event;
    event.kind = room == 0 ? GameEvent::Walked : GameEvent::Entered;
    event.by = current.getSuspect();
    event.room = room;
    log.add(event);
}

// Where the screens show the aids but have no room for the panel, what
// happened since the person's last turn goes between the turn line and the
// menu: as many of the newest events as leave the menu and its prompt in
// view, on the shortest of the screens.
void writeSince(Table& table, const Player& current, const Player slots[],
                const std::vector<GameEvent>& since) {
    Console& console = table.console();
    const int columns = aidColumns(console);
    if (columns <= 0 || columns >= kPanelScreenColumns ||
        isComputerPlayer(table, current.getSuspect())) {
        return;
    }
    // The view's hint row, the turn line and the heading.
    constexpr int kAbove = 3;
    // With 24 aid rows and a menu of 8, 24 - 3 - 8 leaves 13 rows for events.
    const int rows = aidRows(console) - kAbove - turnMenuRows(table, current);
    writeHistory(console,
                 sinceLines(since, current.getSuspect(), slots, columns, rows, table.aidsInPlay()));
}

void playTurn(Player slots[], Player& current, Board& board, int& turnCounter, bool& gameOver,
              int& dieRoll, Table& table, EventLog& log, bool cardsOffered[]) {
    // nextPlayer has already moved turnCounter past this player, so the write-back finds the slot
    // again by suspect and not by the counter.
    current = slots[nextPlayer(slots, turnCounter)];
    markTurnStart(table, current, slots);
    // A person's first turn played live in a game taken up offers the cards
    // key's screens again, until it is pressed.
    bool offerCards = false;
    if (liveAfterTakeUp(table) && !cardsOffered[current.getSuspect()] &&
        !isComputerPlayer(table, current.getSuspect())) {
        // Indexed by suspect, and marked when the offer is made, so ignoring it does not bring it
        // back on a later turn.
        cardsOffered[current.getSuspect()] = true;
        offerCards = true;
    }
    computersSeeTurnStart(table, current.getSuspect());
    // Fetched once, so the menus and panels of this turn work from the same events, without those
    // the turn itself adds.
    const std::vector<GameEvent> since = log.turnBegins(current.getSuspect());
    setTurnPanel(board, table, current, slots, since);
    redrawBoard(board, table.console());
    setStartOfTurnFlags(current, slots, board);

    // The events since the last turn come with the turn's first menu, and
    // again when a look at the cards or the log brings the same menu back.
    bool sinceDue = true;
    char choice;
    do {
        std::cout << "        " << current.getName() << ":\n";
        if (sinceDue) {
            writeSince(table, current, slots, since);
        }
        computersSeeMenu(table, current.getSuspect(),
                         MenuSeen{{current.getX(), current.getY()},
                                  current.canRoll,
                                  current.canUsePassage,
                                  current.canSuggest});
        choice = turnMenu(table, current, offerCards);
        sinceDue = choice == 'C' || choice == 'L';
        redrawBoard(board, table.console());
        switch (choice) {
            case 'R':
                current.canRoll = false;
                current.movedBySuggestion = false;
                current.canUsePassage = false;
                current.canSuggest = false;
                dieRoll = randomInt(6);
                computersSeeDie(table, current.getSuspect(), dieRoll);
                moveByDie(current, board, dieRoll, table);
                recordMove(current, board, log);
                break;
            case 'P':
                current.movedBySuggestion = false;
                current.canUsePassage = false;
                useSecretPassage(current, board);
                recordMove(current, board, log);
                redrawBoard(board, table.console());
                break;
            case 'S': {
                current.movedBySuggestion = false;
                current.canSuggest = false;
                // The solution in slot 0 goes along, and the last argument is true only for a
                // person whose screen nobody else sees.
                const SuggestionShown shown =
                    makeSuggestion(current, slots[0], board, table, slots,
                                   !isComputerPlayer(table, current.getSuspect()) &&
                                       seenAlone(table, current, slots));
                // Room 0 means there is no suggestion to report: nobody is told and nothing is
                // logged, though canSuggest was lowered before the call.
                if (shown.room != 0) {
                    const SuggestionSeen seen{current.getSuspect(), shown.suspect, shown.weapon,
                                              shown.room, shown.code};
                    computersSeeSuggestion(table, seen);
                    peopleSeeSuggestion(table, seen);
                    setTurnPanel(board, table, current, slots, since);
                    GameEvent said;
                    said.kind = GameEvent::Suggested;
                    said.by = current.getSuspect();
                    said.suspect = shown.suspect;
                    said.weapon = shown.weapon;
                    said.room = shown.room;
                    said.disproved = shown.code != 0;
                    log.add(said);
                    if (shown.brought) {
                        // The same event is logged a second time under another kind, so Brought
                        // follows directly on its Suggested.
                        said.kind = GameEvent::Brought;
                        log.add(said);
                    }
                }
                waitForReturn(table, ReturnWait::AfterAnswer, current.getSuspect());
                redrawBoard(board, table.console());
                break;
            }
            case 'A': {
                // gameOver and the player's standing are read only after this call, which may
                // change both; the log entry takes gameOver as its last field.
                const AccusationMade made =
                    makeAccusation(slots[0], current, gameOver, board, table);
                if (!current.isInPlay()) {
                    computersSeeOut(table, current.getSuspect());
                }
                log.add(GameEvent{GameEvent::Accused, current.getSuspect(), made.suspect,
                                  made.weapon, made.room, false, gameOver});
                current.canSuggest = false;
                current.movedBySuggestion = false;
                current.canRoll = false;
                current.canUsePassage = false;
                choice = 'E';  // an accusation ends the turn, right or wrong
                waitForReturn(table, ReturnWait::AfterAnswer, current.getSuspect());
                break;
            }
            case 'C':
                offerCards = false;
                showCardsAgain(table, current, slots);
                redrawBoard(board, table.console());
                break;
            case 'L':
                showLog(table, current, log, slots);
                redrawBoard(board, table.console());
                break;
            default:
                break;
        }
    } while (choice != 'E');

    current.canSuggest = false;
    current.canRoll = false;
    current.canUsePassage = false;

    // A player who named their own suspect keeps the flag the suggestion set
    // on their slot.
    for (int s = 0; s < kSlotCount; ++s) {
        // With the mark set on the slot and down on the copy, the copy takes it over first and
        // then replaces the slot; the other order would lose it.
        if (slots[s].getSuspect() == current.getSuspect()) {
            if (slots[s].movedBySuggestion) {
                current.movedBySuggestion = true;
            }
            slots[s] = current;
        }
    }
}

// Starts at 1 because slot 0 holds the solution, not a player.
bool anyoneInPlay(Player slots[]) {
    for (int s = 1; s < kSlotCount; ++s) {
        if (slots[s].isInPlay()) {
            return true;
        }
    }
    return false;
}

void announceNobodyWon(Player slots[], Table& table) {
    endJournal(table);
    std::cout << "\n\n        Nobody won!  The solution was:  \n";
    listHand(slots[0]);
    std::cout << "\n        Thanks for playing!\n        ";
    setTextAttribute(table.console(), 0);
    // Lines typed before this point are dropped so that they cannot answer the wait that follows.
    dropTypedAheadLines(table);
    waitForReturn(table, ReturnWait::Fresh);
}

}  // namespace

// A seam for tests (see the README), the one global of its kind.
// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
void (*afterTurn)(const Player slots[], const Board& board) = nullptr;
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

int nextPlayer(Player slots[], int& turnCounter) {
    // Each pass looks up the slot holding the current turn order and steps the counter, 6 going
    // back to 0 with seven slots. Where no slot has that order, `found` stays 0 and slot 0 is
    // tested instead. The loop ends only at a slot in play, so playTurns checks after a turn that
    // one remains before it starts another.
    for (;;) {
        int found = 0;
        for (int s = 0; s < kSlotCount; ++s) {
            if (slots[s].getTurnOrder() == turnCounter) {
                found = s;
                break;
            }
        }
        turnCounter = (turnCounter + 1) % kSlotCount;
        if (slots[found].isInPlay()) {
            return found;
        }
    }
}

TurnLoopEnd playTurns(Player slots[], Player& current, Board& board, int& turnCounter,
                      bool& gameOver, int& dieRoll, Table& table) {
    EventLog log;
    bool cardsOffered[kSlotCount] = {};
    while (!gameOver) {
        playTurn(slots, current, board, turnCounter, gameOver, dieRoll, table, log, cardsOffered);
        // Runs after the winning turn too, and before the side panel is emptied.
        if (afterTurn != nullptr) {
            afterTurn(slots, board);
        }
        board.setSidePanel({});
        if (!gameOver && !anyoneInPlay(slots)) {
            announceNobodyWon(slots, table);
            return TurnLoopEnd::NobodyLeft;
        }
    }
    return TurnLoopEnd::Won;
}
