#include "records/winners.h"

#include <cstdio>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

#include "console/screenbuffer.h"
#include "console/stop.h"
#include "flow/player.h"

namespace {

const char* const kWinnersFile = "winners.dat";
// The new roll is written beside the old one and renamed over it, so a failed
// write never costs the past winners.
const char* const kNewWinnersFile = "winners.dat.tmp";
const std::string kScreenIndent(15, ' ');

// English month names whatever the user's locale: the file is shared by every
// player of this copy of the game.
std::string formatDate(const std::tm& when) {
    std::ostringstream date;
    date.imbue(std::locale::classic());
    date << std::put_time(&when, "%B %d, %Y.\n");
    return date.str();
}

// A carriage return counts as part of a line end, for files written elsewhere.
bool isSkipped(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Every record of the file in order: blanks and empty lines before a record are
// dropped, the rest of its line is kept as it stands.
std::vector<std::string> readRecords(std::ifstream& receive) {
    std::vector<std::string> records;
    for (;;) {
        while (isSkipped(receive.peek())) {
            receive.get();
        }
        if (receive.peek() == std::char_traits<char>::eof()) {
            break;
        }
        std::string record;
        std::getline(receive, record);
        if (!record.empty() && record.back() == '\r') {
            record.pop_back();
        }
        records.push_back(record);
    }
    return records;
}

bool rewriteRecords(const std::vector<std::string>& records, const std::string& newRecord) {
    std::ofstream out(kNewWinnersFile, std::ios::trunc);
    if (!out) {
        return false;
    }
    for (const std::string& record : records) {
        out << record << '\n';
    }
    out << newRecord;
    out.close();
    if (out.fail() || std::rename(kNewWinnersFile, kWinnersFile) != 0) {
        std::remove(kNewWinnersFile);
        return false;
    }
    return true;
}

// The screen waits in its buffer until the next keyboard read; it goes out
// first so that a warning lands below the list instead of under the next clear.
void showScreenSoFar() {
    if (auto* screen = dynamic_cast<ScreenBuffer*>(std::cout.rdbuf())) {
        screen->flushPending();
    }
}

}  // namespace

void recordWinner(Player winner, int defeated) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    recordWinner(winner, defeated, local);
}

void recordWinner(Player winner, int defeated, const std::tm& when) {
    const std::string date = formatDate(when);
    std::ifstream receive(kWinnersFile);
    if (receive.fail()) {
        stop("!receive.fail()", "murkfcts", "winners.dat could not be opened for reading");
    }
    const std::vector<std::string> records = readRecords(receive);
    receive.close();

    const std::string name = winner.getName();
    for (const std::string& record : records) {
        std::cout << kScreenIndent << record << '\n';
    }
    std::cout << kScreenIndent << name << " defeated " << defeated
              << (defeated == 1 ? " player " : " players ") << date;

    const std::string newRecord =
        name + " defeated " + std::to_string(defeated) + " players " + date;
    if (!rewriteRecords(records, newRecord)) {
        showScreenSoFar();
        std::cerr << "murk: could not rewrite winners.dat; the list of past winners is unchanged"
                  << std::endl;
    }
}
