#pragma once

#include <memory>
#include <streambuf>
#include <string_view>

#include "records/journal.h"

class Console;
class LineRecorder;
class Player;

// The journal of the game played in this run. An unfinished game left in the
// working directory is offered before the title; taken up, it is played
// again from its journal with the screen silenced, up to its last mark, and
// goes on live from there.
class GameJournal {
  public:
    explicit GameJournal(Console& console);
    ~GameJournal();

    GameJournal(const GameJournal&) = delete;
    GameJournal& operator=(const GameJournal&) = delete;

    // Offers the unfinished game, if there is one that can be taken up; one
    // that cannot is removed, with a line that says why. Returns the seed to
    // play with: the unfinished game's when it is taken up, otherwise `seed`.
    unsigned offer(unsigned seed);

    // From here every line the game reads is journalled, after the replay of
    // a game taken up.
    void start(unsigned seed);

    void mark(const JournalMark& mark);
    void end();

  private:
    bool askToTakeUp();
    void onLine(std::string_view line);
    void goLive();

    Console& console_;
    JournalFile file_;
    std::unique_ptr<LineRecorder> recorder_;
    std::streambuf* oldIn_ = nullptr;
    JournalContents unfinished_;
    bool takingUp_ = false;
    bool replaying_ = false;
    int marksToPass_ = 0;
};

// Where a game may be taken up again: the start of a player's look-away
// screen, and the start of a turn, before the board is drawn. Both are safe
// to open on: neither shows anything private.
void markLookAway(const Player& player, const Player slots[]);
void markTurnStart(const Player& current, const Player slots[]);

// The game has come to a normal end (a winner recorded, nobody left in play,
// nobody registered): there is nothing left to take up.
void endJournal();
