#include "screens/graphic.h"

#include <fstream>
#include <iostream>
#include <string>

#include "console/console.h"
#include "console/stop.h"
#include "flow/player.h"

namespace {

constexpr int kRowEnd = -100;
constexpr int kCaption = -10;
constexpr int kWinnerName = -11;
constexpr int kWinnerColour = -1;

// Reads the next number of a picture; false at the end of the file or at
// anything that is not a decimal integer, which ends the picture.
bool readNumber(std::ifstream& fin, long long& value) {
    fin >> std::ws;
    if (fin.eof()) {
        return false;
    }
    return static_cast<bool>(fin >> value);
}

void writeCell(Console& console, long long attribute, long long code) {
    setTextAttribute(console, static_cast<int>(attribute & 0xFFFF));
    std::cout << static_cast<char>(code & 0xFF);
}

// The picture file, open for reading; stops the game when it cannot be opened.
std::ifstream openPicture(const std::string& fileName) {
    std::ifstream fin(fileName);
    if (fin.fail()) {
        stop("!fin.fail()", "murkfcts", fileName + " could not be opened");
    }
    return fin;
}

// Draws `fileName` with `indent` blanks before every row; `winner` is null for
// the ordinary pictures, in which -1, -10 and -11 are plain attributes.
void drawPicture(Console& console, const std::string& fileName, int indent, const Player* winner) {
    std::ifstream fin = openPicture(fileName);
    const std::string margin(static_cast<size_t>(indent), ' ');
    std::cout << "\n\n\n" << margin;
    long long lead = 0;
    while (readNumber(fin, lead)) {
        if (lead == kRowEnd) {
            setTextAttribute(console, 0);
            std::cout << '\n' << margin;
            continue;
        }
        if (winner != nullptr && lead == kCaption) {
            setTextAttribute(console, 7);
            std::cout << "    THE WINNER IS";
            continue;
        }
        if (winner != nullptr && lead == kWinnerName) {
            setTextAttribute(console, winner->getColour());
            std::cout << "    " << winner->getName();
            setTextAttribute(console, 7);
            std::cout << "!!!";
            continue;
        }
        long long code = 0;
        if (!readNumber(fin, code)) {
            break;  // a lead value without its character code is ignored
        }
        if (winner != nullptr && lead == kWinnerColour) {
            lead = winner->getColour();
        }
        writeCell(console, lead, code);
    }
    setTextAttribute(console, 7);
}

}  // namespace

void checkGraphic(const std::string& fileName) {
    openPicture(fileName);
}

void showGraphic(Console& console, const std::string& fileName) {
    drawPicture(console, fileName, 11, nullptr);
}

void showWinnerGraphic(Console& console, const Player& winner) {
    drawPicture(console, "graphic_winner.dat", 19, &winner);
}
