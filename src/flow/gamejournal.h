#pragma once

#include <memory>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "flow/game.h"
#include "records/journal.h"
#include "records/journalfile.h"
#include "records/winners.h"

class Console;
class Table;
class LineRecorder;
class Player;

// The journal of the game played in this run. The unfinished games left in
// the working directory are offered before the title; one taken up is played
// again from its journal with the screen silenced, up to its last mark, and
// goes on live from there. The journal file is made at the first mark, and
// held locked until the game ends.
class GameJournal {
  public:
    explicit GameJournal(Table& table);
    ~GameJournal();

    GameJournal(const GameJournal&) = delete;
    GameJournal& operator=(const GameJournal&) = delete;

    // Offers the unfinished games that can be taken up, one or a choice of
    // several; a journal that cannot be taken up is removed, and a file that
    // is not a journal of this user's is left alone, each with a line that
    // says why. Returns the options to play with: the unfinished game's seed
    // and computers when one is taken up (its rule for waits is put in effect
    // too), otherwise `options`.
    GameOptions offer(const GameOptions& options);

    // From here every line the game reads is journalled, after the replay of
    // a game taken up.
    void start(const GameOptions& options);

    void mark(const JournalMark& mark);
    // The seats that register players: as many as the game taken up had,
    // else `live`; and how many did, noted in a hosted game's header.
    int seatsToRegister(int live);
    void noteSeats(int seats);
    bool resumeWin(PendingWin& win);
    bool claimWin(const PendingWin& win);
    // Stops journalling: the file is removed (`remove`) or kept as it is.
    void end(bool remove);
    // The game was taken up, and its replay is over: it is played live.
    bool liveAfterTakeUp() const { return takingUp_ && !replaying_; }

  private:
    struct Unfinished;

    bool askToTakeUp(const Unfinished& game);
    int askWhich(const std::vector<Unfinished>& games);
    void onLine(std::string_view line);
    // What the host knows of its seats, journalled when it changes.
    void noteSeatRecords(const std::vector<SeatRecord>& seats);
    void goLive();
    void noteFailure();
    void tellFailure();

    Table& table_;
    Console& console_;
    std::unique_ptr<JournalFile> file_;
    LineRecorder* recorder_ = nullptr;  // the table's, while journalling
    JournalContents unfinished_;
    JournalHeader header_;
    std::string beforeFirstMark_;  // the header is written with the first mark
    std::vector<SeatRecord> seatsNoted_;
    bool takingUp_ = false;
    bool replaying_ = false;
    bool ended_ = false;
    bool failed_ = false;
    bool told_ = false;
    int marksToPass_ = 0;
};

// Where a game may be taken up again: the start of a player's look-away
// screen, and the start of a turn, before the board is drawn. Both are safe
// to open on: neither shows anything private.
void markLookAway(Table& table, const Player& player, const Player slots[]);
void markTurnStart(Table& table, const Player& current, const Player slots[]);

// The same, for the journal of the game at the table, if any.

bool liveAfterTakeUp(Table& table);

int journalledSeats(Table& table, int live);
void noteRegisteredSeats(Table& table, int seats);

// The win of a game taken up that was cut off while its win was recorded:
// true, with the win as journalled, and the screen live again from here.
bool resumeJournalledWin(Table& table, PendingWin& win);

// Journals the win about to be added to the roll (recordWinner's claim). A
// journal that cannot say so is removed, so that the win can never be played
// again; false when not even that can be done.
bool claimWinInJournal(Table& table, const PendingWin& win);

// The game has come to a normal end (a winner recorded, nobody left in play,
// nobody registered): there is nothing left to take up.
void endJournal(Table& table);

// The game is over but its journal stays for the next start: its win could
// not be recorded.
void keepJournal(Table& table);
