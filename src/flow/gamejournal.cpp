#include "flow/gamejournal.h"

#include <unistd.h>

#include <ctime>
#include <deque>
#include <iomanip>
#include <iostream>
#include <limits>
#include <locale>
#include <sstream>

#include "cards/card.h"
#include "console/console.h"
#include "console/keyboard.h"
#include "console/linerecorder.h"
#include "flow/player.h"

namespace {

const char* const kBoardFile = "boardinfo.dat";

// The journal the marks of this run go to; none when the run keeps none.
GameJournal* active = nullptr;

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

void removeJournalFile() {
    ::unlink(kJournalFile);
}

}  // namespace

GameJournal::GameJournal(Console& console) : console_(console) {}

GameJournal::~GameJournal() {
    if (active == this) {
        active = nullptr;
    }
    if (replaying_) {
        console_.screen().setSilent(false);
    }
    if (oldIn_ != nullptr) {
        std::cin.rdbuf(oldIn_);
    }
}

unsigned GameJournal::offer(unsigned seed) {
    if (!journalExists(kJournalFile)) {
        return seed;
    }
    JournalContents unfinished = readJournal(kJournalFile);
    const char* why = nullptr;
    if (!unfinished.headerRead || unfinished.header.format != kJournalFormat) {
        why = "could not be read";
    } else if (unfinished.marks == 0) {
        // Cut off during registration: nothing to go on from.
        removeJournalFile();
        return seed;
    } else if (unfinished.header.gameVersion != gameVersion()) {
        why = "was left by another version of the game";
    } else if (unfinished.header.boardDigest != fileDigest(kBoardFile)) {
        why = "was played on another board";
    }
    if (why != nullptr) {
        std::cout << "        The unfinished game " << why << "; it has been removed.\n";
        removeJournalFile();
        return seed;
    }
    unfinished_ = std::move(unfinished);
    if (askToTakeUp()) {
        takingUp_ = true;
        return unfinished_.header.seed;
    }
    removeJournalFile();
    clearScreen(console_);
    return seed;
}

bool GameJournal::askToTakeUp() {
    const JournalMark& mark = unfinished_.lastMark;
    std::cout << "\n\n        An unfinished game from " << startTime(unfinished_.header.started)
              << ",\n        played by\n";
    for (const auto& player : mark.players) {
        std::cout << "            " << player.second << " (" << suspectName(player.first) << ")\n";
    }
    std::cout << "        can be taken up ";
    if (mark.kind == MarkKind::TurnStart) {
        std::cout << "at the start of " << nameOf(mark, mark.suspect) << "'s turn.\n";
    } else {
        std::cout << "before " << nameOf(mark, mark.suspect) << " sees the cards dealt.\n";
    }
    std::cout << "\n        Take it up (y/n)?  ";
    char answer = readKey({Question::TakeUp, kNobody});
    while (answer != 'y' && answer != 'Y' && answer != 'n' && answer != 'N') {
        std::cout << "        Please answer y or n:  ";
        answer = readKey({Question::TakeUp, kNobody});
    }
    // The rest of the answer's line belongs to no screen of the game.
    std::cin.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    return answer == 'y' || answer == 'Y';
}

void GameJournal::start(unsigned seed) {
    active = this;
    oldIn_ = std::cin.rdbuf();
    recorder_ =
        std::make_unique<LineRecorder>(oldIn_, [this](std::string_view line) { onLine(line); });
    std::cin.rdbuf(recorder_.get());
    if (!takingUp_) {
        JournalHeader header;
        header.format = kJournalFormat;
        header.seed = seed;
        header.started = static_cast<long long>(std::time(nullptr));
        header.gameVersion = gameVersion();
        header.boardDigest = fileDigest(kBoardFile);
        file_.create(kJournalFile, header);
        return;
    }
    // Lines after the last mark are dropped: the game goes on from the mark.
    file_.reopen(kJournalFile, unfinished_.lastMarkEnd);
    // A replay that runs out before its last mark goes live before the
    // keyboard is read, with the screen the game has written so far.
    recorder_->replay(std::deque<std::string>(unfinished_.lines.begin(), unfinished_.lines.end()),
                      [this] {
                          if (replaying_) {
                              goLive();
                          }
                      });
    marksToPass_ = unfinished_.marks;
    replaying_ = true;
    console_.screen().setSilent(true);
}

void GameJournal::mark(const JournalMark& mark) {
    if (replaying_) {
        // The last mark is already the journal's last record.
        if (--marksToPass_ == 0) {
            goLive();
        }
        return;
    }
    file_.append(encodeMark(mark));
}

void GameJournal::onLine(std::string_view line) {
    if (replaying_) {
        // The replay ran out before its last mark: the game went another
        // way than it did. Better shown than played blind.
        goLive();
    }
    file_.append(encodeLine(line));
}

void GameJournal::goLive() {
    replaying_ = false;
    console_.screen().setSilent(false);
}

void GameJournal::end() {
    file_.remove();
}

void markLookAway(const Player& player, const Player slots[]) {
    if (active != nullptr) {
        active->mark(markFor(MarkKind::LookAway, player, slots));
    }
}

void markTurnStart(const Player& current, const Player slots[]) {
    if (active != nullptr) {
        active->mark(markFor(MarkKind::TurnStart, current, slots));
    }
}

void endJournal() {
    if (active != nullptr) {
        active->end();
    }
}
