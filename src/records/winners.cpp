#include "records/winners.h"

#include <iomanip>
#include <iostream>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

#include "console/screenbuffer.h"
#include "flow/player.h"
#include "records/rollfile.h"
#include "records/rolltext.h"

namespace {

const char* const kWinnersFile = "winners.dat";
const std::string kScreenIndent(15, ' ');

// English month names whatever the user's locale: the file is shared by every
// player of this copy of the game.
std::string formatDate(const std::tm& when) {
    std::ostringstream date;
    date.imbue(std::locale::classic());
    date << std::put_time(&when, "%B %d, %Y.\n");
    return date.str();
}

// The screen waits in its buffer until the next keyboard read; it goes out
// first so that a warning lands below the list instead of under the next clear.
void showScreenSoFar() {
    if (auto* screen = dynamic_cast<ScreenBuffer*>(std::cout.rdbuf())) {
        screen->flushPending();
    }
}

// Why the new record is not in the roll, as one line on the error stream.
const char* problemWith(RollUpdate update) {
    switch (update) {
        case RollUpdate::Recorded:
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

void recordWinner(const Player& winner, int defeated) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    recordWinner(winner, defeated, local);
}

void checkWinnersFile() {
    checkRoll(kWinnersFile);
}

void recordWinner(const Player& winner, int defeated, const std::tm& when) {
    const std::string date = formatDate(when);
    const std::string name = winner.getName();
    const std::string newRecord =
        recordToFile(name) + " defeated " + std::to_string(defeated) + " players " + date;
    std::vector<std::string> records;
    const RollUpdate update = appendToRoll(kWinnersFile, newRecord, records);
    if (update == RollUpdate::Unreadable) {
        records.clear();  // a list read part-way is no list
    }

    for (const std::string& record : records) {
        std::cout << kScreenIndent << recordFromFile(record) << '\n';
    }
    std::cout << kScreenIndent << name << " defeated " << defeated
              << (defeated == 1 ? " player " : " players ") << date;

    if (const char* problem = problemWith(update)) {
        showScreenSoFar();
        std::cerr << "murk: " << problem << std::endl;
    }
}
