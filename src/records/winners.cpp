#include "records/winners.h"

#include <cstdio>
#include <filesystem>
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

namespace fs = std::filesystem;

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

// The new roll is written beside the old one and renamed over it, so a failed
// write never costs the past winners. A winners.dat that is a link to a roll
// kept elsewhere is followed, so the link and the shared roll both survive,
// and the roll keeps its permissions.
bool rewriteRecords(const std::vector<std::string>& records, const std::string& newRecord) {
    std::error_code error;
    const fs::path roll = fs::canonical(kWinnersFile, error);
    if (error) {
        return false;
    }
    const fs::perms mode = fs::status(roll, error).permissions();
    if (error) {
        return false;
    }
    const fs::path fresh = roll.string() + ".tmp";
    std::ofstream out(fresh, std::ios::trunc);
    if (!out) {
        return false;
    }
    for (const std::string& record : records) {
        out << record << '\n';
    }
    out << newRecord;
    out.close();
    if (!out.fail()) {
        fs::permissions(fresh, mode, error);
    }
    if (out.fail() || error || std::rename(fresh.c_str(), roll.c_str()) != 0) {
        std::remove(fresh.c_str());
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
