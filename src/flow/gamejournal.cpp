#include "flow/gamejournal.h"

#include <ctime>
#include <deque>
#include <iomanip>
#include <iostream>
#include <limits>
#include <locale>
#include <sstream>

#include "cards/card.h"
#include "console/console.h"
#include "flow/player.h"
#include "table/linerecorder.h"
#include "table/reads.h"
#include "table/table.h"

namespace {

const char* const kBoardFile = "boardinfo.dat";
// The most journals one offer lists: four games of six players fill the 40
// rows the game needs. Others wait for a later start.
constexpr size_t kMaxOffered = 4;
// The most journal files looked at in one start.
constexpr size_t kMaxLookedAt = 64;

// The journal the marks of this run go to; none when the run keeps none.

std::string startTime(long long started) {
    const std::time_t when = static_cast<std::time_t>(started);
    std::tm local{};
    localtime_r(&when, &local);
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << std::put_time(&local, "%B %d, %Y, %H:%M");
    return text.str();
}

std::string suspectName(int suspect) {
    const char* name = listingName(Suspect, suspect);
    return name != nullptr ? name : "?";
}

std::string nameOf(const JournalMark& mark, int suspect) {
    for (const auto& player : mark.players) {
        if (player.first == suspect) {
            return player.second;
        }
    }
    return suspectName(suspect);
}

// Where the game goes on from, as the offer words it.
std::string goesOnFrom(const JournalContents& contents) {
    const JournalMark& mark = contents.lastMark;
    if (contents.winPending) {
        return "to record " + nameOf(mark, mark.suspect) + "'s win.";
    }
    if (mark.kind == MarkKind::TurnStart) {
        return "at the start of " + nameOf(mark, mark.suspect) + "'s turn.";
    }
    return "before " + nameOf(mark, mark.suspect) + " sees the cards dealt.";
}

// A registered player holds cards even once out of play; the computer's
// suspects hold none.
bool isRegistered(const Player& slot) {
    for (int kind = Suspect; kind <= Room; ++kind) {
        for (int item = 1; item <= itemCount(kind); ++item) {
            if (slot.holdsCard(kind, item)) {
                return true;
            }
        }
    }
    return slot.isInPlay();
}

JournalMark markFor(MarkKind kind, const Player& player, const Player slots[]) {
    JournalMark mark;
    mark.kind = kind;
    mark.suspect = player.getSuspect();
    for (int s = 1; s < kSlotCount; ++s) {
        if (isRegistered(slots[s])) {
            mark.players.emplace_back(slots[s].getSuspect(), slots[s].getName());
        }
    }
    return mark;
}

// Why a journal read whole cannot be taken up; null when it can.
const char* problemWith(const JournalContents& contents) {
    if (!contents.headerRead) {
        return "could not be read";
    }
    if (contents.header.gameVersion != gameVersion()) {
        return "was left by another version of the game";
    }
    if (contents.header.boardDigest != fileDigest(kBoardFile)) {
        return "was played on another board";
    }
    return nullptr;
}

// Why a file with a journal's name is left alone; null for a journal.
const char* leftAloneBecause(JournalFound found) {
    switch (found) {
        case JournalFound::NotAFile:
            return "is not a regular file";
        case JournalFound::TooLarge:
            return "is too large to be a journal";
        case JournalFound::NotOwned:
            return "belongs to another user";
        case JournalFound::Unopenable:
            return "could not be opened";
        case JournalFound::Opened:
        case JournalFound::Busy:
        case JournalFound::Begun:
            break;
    }
    return nullptr;
}

}  // namespace

struct GameJournal::Unfinished {
    std::unique_ptr<JournalFile> file;
    JournalContents contents;
};

GameJournal::GameJournal(Table& table) : table_(table), console_(table.console()) {}

GameJournal::~GameJournal() {
    if (table_.journal() == this) {
        table_.setJournal(nullptr);
        table_.seating().setSeatRecorder(nullptr);
    }
    if (replaying_) {
        console_.setSilent(false);
    }
    if (recorder_ != nullptr) {
        table_.stopRecording();
    }
}

GameOptions GameJournal::offer(const GameOptions& options) {
    std::vector<Unfinished> games;
    const std::vector<std::string> names = journalNames();
    for (size_t i = 0; i < names.size() && i < kMaxLookedAt; ++i) {
        Unfinished game{std::make_unique<JournalFile>(), JournalContents()};
        const JournalFound found = game.file->open(names[i], game.contents);
        if (const char* why = leftAloneBecause(found)) {
            std::cout << "        " << names[i] << ' ' << why << "; it has been left alone.\n";
            continue;
        }
        if (found != JournalFound::Opened) {
            continue;  // another game's, running or being begun
        }
        const JournalContents& contents = game.contents;
        if (contents.headerRead && contents.marks == 0 && !contents.winPending) {
            // Cut off during registration: nothing to go on from.
            game.file->remove();
            continue;
        }
        if (const char* why = problemWith(contents)) {
            std::cout << "        The unfinished game " << why << "; it has been removed.\n";
            game.file->remove();
            continue;
        }
        if (games.size() < kMaxOffered) {
            games.push_back(std::move(game));
        }
    }
    if (games.empty()) {
        return options;
    }
    int chosen = -1;
    if (games.size() == 1) {
        if (askToTakeUp(games[0])) {
            chosen = 0;
        } else {
            games[0].file->remove();
        }
    } else {
        chosen = askWhich(games);
    }
    if (chosen < 0) {
        clearScreen(console_);
        return options;
    }
    // The others let go, for a later start.
    file_ = std::move(games[chosen].file);
    unfinished_ = std::move(games[chosen].contents);
    takingUp_ = true;
    GameOptions taken = options;
    taken.seed = unfinished_.header.seed;
    taken.computers = unfinished_.header.computers;
    // A hosted game is hosted again, for its seats to join.
    taken.host = taken.host || unfinished_.header.seats > 0;
    return taken;
}

bool GameJournal::askToTakeUp(const Unfinished& game) {
    const JournalMark& mark = game.contents.lastMark;
    std::cout << "\n\n        An unfinished game from " << startTime(game.contents.header.started)
              << ",\n        played by\n";
    for (const auto& player : mark.players) {
        std::cout << "            " << player.second << " (" << suspectName(player.first) << ")\n";
    }
    std::cout << "        can be taken up " << goesOnFrom(game.contents) << '\n';
    std::cout << "\n        Take it up (y/n)?  ";
    char answer = readKey(table_, {Question::TakeUp, kNobody});
    while (answer != 'y' && answer != 'Y' && answer != 'n' && answer != 'N') {
        std::cout << "        Please answer y or n:  ";
        answer = readKey(table_, {Question::TakeUp, kNobody});
    }
    // The rest of the answer's line belongs to no screen of the game.
    std::cin.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    return answer == 'y' || answer == 'Y';
}

int GameJournal::askWhich(const std::vector<Unfinished>& games) {
    std::cout << "\n\n        " << games.size() << " unfinished games can be taken up:\n";
    for (size_t i = 0; i < games.size(); ++i) {
        const JournalContents& contents = games[i].contents;
        std::cout << "\n        " << i + 1 << ".  From " << startTime(contents.header.started)
                  << ", played by\n";
        for (const auto& player : contents.lastMark.players) {
            std::cout << "            " << player.second << " (" << suspectName(player.first)
                      << ")\n";
        }
        std::cout << "            " << goesOnFrom(contents) << '\n';
    }
    const char last = static_cast<char>('0' + games.size());
    std::cout << "\n        Take up which one (1-" << last
              << ", or n for a new game; the others wait)?  ";
    char answer = readKey(table_, {Question::TakeUp, kNobody});
    while (!(answer >= '1' && answer <= last) && answer != 'n' && answer != 'N') {
        std::cout << "        Please answer 1 to " << last << ", or n:  ";
        answer = readKey(table_, {Question::TakeUp, kNobody});
    }
    std::cin.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    return answer == 'n' || answer == 'N' ? -1 : answer - '1';
}

void GameJournal::start(const GameOptions& options) {
    table_.setJournal(this);
    table_.seating().setSeatRecorder(
        [this](const std::vector<SeatRecord>& seats) { noteSeatRecords(seats); });
    recorder_ = &table_.recordLines([this](std::string_view line) { onLine(line); });
    recorder_->beforeFetch([this] {
        // A replay that runs out before its last mark goes live before the
        // keyboard is read, with the screen the game has written so far.
        if (replaying_) {
            goLive();
        }
        tellFailure();
    });
    if (!takingUp_) {
        header_.format = 2;
        header_.seed = options.seed;
        header_.started = static_cast<long long>(std::time(nullptr));
        header_.gameVersion = gameVersion();
        header_.computers = options.computers;
        header_.ruleKnown = true;
        header_.rule = table_.returnRule();
        header_.aids = table_.aidsInPlay();
        table_.setAidsInPlay(header_.aids);
        return;
    }
    if (unfinished_.header.ruleKnown) {
        table_.setReturnRule(unfinished_.header.rule);
    }
    // The aids decide which answers some screens ask for: the game goes on
    // as it was played, whatever this terminal or --classic says.
    console_.screen().setClassic(!unfinished_.header.aids);
    table_.setAidsInPlay(unfinished_.header.aids);
    // Lines after the last mark are dropped: the game goes on from the mark.
    // What was last known of the seats is kept, wherever it stood.
    if (!file_->cutBack(unfinished_.lastMarkEnd) ||
        (!unfinished_.seats.empty() && !file_->append(encodeSeats(unfinished_.seats)))) {
        noteFailure();
    }
    table_.seating().setJournalledSeats(unfinished_.seats);
    seatsNoted_ = unfinished_.seats;
    recorder_->replay(std::deque<std::string>(unfinished_.lines.begin(), unfinished_.lines.end()));
    // A game cut off at its win is played to the win, and goes live there.
    marksToPass_ = unfinished_.winPending ? -1 : unfinished_.marks;
    replaying_ = true;
    console_.setSilent(true);
}

void GameJournal::mark(const JournalMark& mark) {
    if (replaying_) {
        // The last mark is already the journal's last record.
        if (marksToPass_ > 0 && --marksToPass_ == 0) {
            goLive();
        }
        return;
    }
    if (ended_ || failed_) {
        return;
    }
    if (file_ == nullptr) {
        // Made now, not at the start: a game that stops before its first mark
        // (for want of a data file, or nobody registering) leaves nothing.
        header_.boardDigest = fileDigest(kBoardFile);
        file_ = std::make_unique<JournalFile>();
        const std::string records = encodeHeader(header_) + beforeFirstMark_ + encodeMark(mark);
        beforeFirstMark_.clear();
        if (!file_->create(records)) {
            noteFailure();
        }
        return;
    }
    if (!file_->append(encodeMark(mark))) {
        noteFailure();
    }
}

void GameJournal::onLine(std::string_view line) {
    if (replaying_) {
        // The replay ran out before its last mark: the game went another
        // way than it did. Better shown than played blind.
        goLive();
    }
    if (ended_ || failed_) {
        return;
    }
    if (file_ == nullptr) {
        beforeFirstMark_ += encodeLine(line);
        if (beforeFirstMark_.size() > kMaxJournalSize) {
            beforeFirstMark_.clear();
            noteFailure();
        }
        return;
    }
    if (!file_->append(encodeLine(line))) {
        noteFailure();
    }
}

void GameJournal::noteSeatRecords(const std::vector<SeatRecord>& seats) {
    // A replay's seats are those the journal has already.
    if (replaying_ || ended_ || failed_ || seats == seatsNoted_) {
        return;
    }
    seatsNoted_ = seats;
    if (file_ == nullptr) {
        beforeFirstMark_ += encodeSeats(seats);
        return;
    }
    if (!file_->append(encodeSeats(seats))) {
        noteFailure();
    }
}

bool GameJournal::resumeWin(PendingWin& win) {
    if (!replaying_ || !unfinished_.winPending) {
        return false;
    }
    goLive();
    win = unfinished_.win;
    return true;
}

bool GameJournal::claimWin(const PendingWin& win) {
    ended_ = true;  // what is typed after the win is no part of the game
    if (file_ == nullptr) {
        return true;
    }
    if (!failed_ && file_->append(encodeWin(win))) {
        return true;
    }
    // A journal that does not say the win is being recorded would play it
    // again: it goes.
    return file_->remove();
}

void GameJournal::end(bool remove) {
    ended_ = true;
    if (file_ != nullptr) {
        if (remove) {
            file_->remove();
        } else {
            file_->close();
        }
    }
}

void GameJournal::goLive() {
    replaying_ = false;
    console_.setSilent(false);
}

void GameJournal::noteFailure() {
    failed_ = true;
}

// Once, on the screen the player is looking at, in the game's own output: the
// error stream may be hidden behind the terminal's game screen.
void GameJournal::tellFailure() {
    if (failed_ && !told_ && !ended_) {
        told_ = true;
        std::cout << "\n        This game's journal could not be written; it is no longer kept.\n"
                  << "        ";
    }
}

void markLookAway(Table& table, const Player& player, const Player slots[]) {
    if (GameJournal* journal = table.journal()) {
        journal->mark(markFor(MarkKind::LookAway, player, slots));
    }
}

bool liveAfterTakeUp(Table& table) {
    const GameJournal* journal = table.journal();
    return journal != nullptr && journal->liveAfterTakeUp();
}

void markTurnStart(Table& table, const Player& current, const Player slots[]) {
    if (GameJournal* journal = table.journal()) {
        journal->mark(markFor(MarkKind::TurnStart, current, slots));
    }
}

int GameJournal::seatsToRegister(int live) {
    if (replaying_ && unfinished_.header.seats > 0) {
        return unfinished_.header.seats;
    }
    return live;
}

void GameJournal::noteSeats(int seats) {
    if (!replaying_ && !takingUp_ && seats > 0) {
        header_.format = kJournalFormat;
        header_.seats = seats;
    }
}

int journalledSeats(Table& table, int live) {
    GameJournal* journal = table.journal();
    return journal != nullptr ? journal->seatsToRegister(live) : live;
}

void noteRegisteredSeats(Table& table, int seats) {
    if (GameJournal* journal = table.journal()) {
        journal->noteSeats(seats);
    }
}

bool resumeJournalledWin(Table& table, PendingWin& win) {
    GameJournal* journal = table.journal();
    return journal != nullptr && journal->resumeWin(win);
}

bool claimWinInJournal(Table& table, const PendingWin& win) {
    GameJournal* journal = table.journal();
    return journal == nullptr || journal->claimWin(win);
}

void endJournal(Table& table) {
    if (GameJournal* journal = table.journal()) {
        journal->end(true);
    }
}

void keepJournal(Table& table) {
    if (GameJournal* journal = table.journal()) {
        journal->end(false);
    }
}
