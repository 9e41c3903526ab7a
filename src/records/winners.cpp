/*
 * Adds a win to winners.dat and prints the past winners with the new one beneath them. The shorter
 * overloads build a PendingWin and pass it to the last one, which settles the date, formats the
 * record and hands it to appendToRoll. That call feeds the past records to the screen, and its
 * result then decides between success and a warning. Records are UTF-8 in the file and code page
 * 437 on the screen, so text is converted on the way in and out.
 */
#include "records/winners.h"

#include <functional>
#include <iomanip>
#include <iostream>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

#include "console/console.h"
#include "flow/player.h"
#include "records/rollfile.h"
#include "records/rolltext.h"

namespace {

const char* const kWinnersFile = "winners.dat";
const std::string kScreenIndent(15, ' ');

// Why the new record is not in the roll, as one line of warning.
const char* problemWith(RollUpdate update) {
    switch (update) {
        case RollUpdate::Recorded:
        case RollUpdate::AlreadyRecorded:
            // Null means the record is in the roll, which recordWinner takes as success.
            return nullptr;
        case RollUpdate::NotAFile:
            return "winners.dat is not a regular file; this win was not recorded";
        case RollUpdate::Unreadable:
            return "winners.dat could not be read; this win was not recorded";
        case RollUpdate::ReadOnly:
            return "winners.dat may not be written; this win was not recorded";
        case RollUpdate::NotRewritten:
            break;
    }
    return "could not rewrite winners.dat; the list of past winners is unchanged";
}

}  // namespace

// English month names whatever the user's locale: the file is shared by every
// player of this copy of the game.
std::string winDate(const std::tm& when) {
    std::ostringstream date;
    date.imbue(std::locale::classic());
    date << std::put_time(&when, "%B %d, %Y.");
    return date.str();
}

bool recordWinner(Console& console, const Player& winner, int defeated) {
    PendingWin win;
    return recordWinner(console, winner, defeated, win, nullptr);
}

bool recordWinner(Console& console, const Player& winner, int defeated, const std::tm& when) {
    PendingWin win;
    win.date = winDate(when);
    return recordWinner(console, winner, defeated, win, nullptr);
}

void checkWinnersFile() {
    checkRoll(kWinnersFile);
}

bool recordWinner(Console& console, const Player& winner, int defeated, PendingWin& win,
                  const std::function<bool(const PendingWin& win)>& claim) {
    // The date is stored in win, so a claim that saves it lets a later call build the same line; a
    // fresh date after midnight would match no record.
    if (win.date.empty()) {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        win.date = winDate(local);
    }
    const std::string name = winner.getName();
    const std::string newRecord = recordToFile(name) + " defeated " + std::to_string(defeated) +
                                  " players " + win.date + "\n";
    const auto show = [](const std::string& record) {
        std::cout << kScreenIndent << recordFromFile(record) << '\n';
    };
    std::function<bool(const RollClaim&)> claimed;
    // A wrapper round an empty claim would itself count as set, and calling it would throw, so
    // claimed stays empty too.
    if (claim != nullptr) {
        claimed = [&win, claim](const RollClaim& roll) {
            win.roll = roll;
            return claim(win);
        };
    }
    const RollUpdate update = appendToRoll(kWinnersFile, newRecord, show, win.roll, claimed);

    // appendToRoll holds back the last copy of a record already in, so the win is listed once,
    // here, even when recording it failed.
    std::cout << kScreenIndent << name << " defeated " << defeated
              << (defeated == 1 ? " player " : " players ") << win.date << '\n';

    if (const char* problem = problemWith(update)) {
        warn(console, problem);
        return false;
    }
    return true;
}
