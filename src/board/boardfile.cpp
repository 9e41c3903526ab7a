#include <charconv>
#include <fstream>
#include <string>
#include <system_error>

#include "board/board.h"
#include "console/stop.h"

// Reading boardinfo.dat: 702 records of eight whitespace-separated values,
// row by row (y 1..26, each row x 1..27): x, y, left character, right
// character, left colour, right colour, open (0 or 1), room. Any record that
// cannot be read stops the game before anything is drawn, naming the record.

namespace {

constexpr int kValuesPerRecord = 8;
// Places of values in a record, 0-based.
constexpr int kLeftCharValue = 2;
constexpr int kRightCharValue = 3;
constexpr int kOpenValue = 6;  // the one boolean of a record
constexpr int kRoomValue = 7;
constexpr int kLastRoom = 9;

const char* const kValueNames[kValuesPerRecord] = {
    "x", "y", "left character", "right character", "left colour", "right colour", "open", "room",
};

// One integer written in decimal, nothing else in the word; false when it is
// not a number or does not fit an int.
bool parseInt(const std::string& word, int& value, bool& tooBig) {
    const char* first = word.data();
    const char* last = word.data() + word.size();
    if (first != last && *first == '+') {
        ++first;
        if (first != last && *first == '-') {
            return false;
        }
    }
    const std::from_chars_result result = std::from_chars(first, last, value);
    tooBig = result.ec == std::errc::result_out_of_range;
    return result.ec == std::errc() && result.ptr == last;
}

[[noreturn]] void badRecord(int record, int x, int y, const std::string& problem) {
    stop("!info_in.fail()", "murkfcts",
         "boardinfo.dat record " + std::to_string(record) + " (x " + std::to_string(x) + ", y " +
             std::to_string(y) + "): " + problem);
}

}  // namespace

void loadBoard(Board& board) {
    std::ifstream info_in("boardinfo.dat");
    if (info_in.fail()) {
        stop("!info_in.fail()", "murkfcts", "boardinfo.dat cannot be opened");
    }
    // Filled apart from the caller's board, so a bad file never leaves a
    // half-read board behind.
    Board read;
    int record = 0;
    for (int y = 1; y < kBoardRows; ++y) {
        for (int x = 1; x < kBoardColumns; ++x) {
            ++record;
            int values[kValuesPerRecord];
            for (int i = 0; i < kValuesPerRecord; ++i) {
                std::string word;
                if (!(info_in >> word)) {
                    badRecord(record, x, y,
                              std::string("the file ends before its ") + kValueNames[i] +
                                  " value (" + std::to_string(i + 1) + " of 8)");
                }
                bool tooBig = false;
                if (!parseInt(word, values[i], tooBig)) {
                    badRecord(record, x, y,
                              std::string(kValueNames[i]) + " value \"" + word + "\" " +
                                  (tooBig ? "does not fit" : "is not a number"));
                }
            }
            const int open = values[kOpenValue];
            if (open != 0 && open != 1) {
                badRecord(record, x, y,
                          "open value " + std::to_string(open) + " is neither 0 nor 1");
            }
            const int room = values[kRoomValue];
            if (room < 0 || room > kLastRoom) {
                badRecord(record, x, y,
                          "room value " + std::to_string(room) + " is not between 0 and 9");
            }
            // The drawing writes the low byte as it stands, and 10 is a line end.
            for (const int i : {kLeftCharValue, kRightCharValue}) {
                if ((values[i] & 0xFF) == '\n') {
                    badRecord(record, x, y,
                              std::string(kValueNames[i]) + " value " + std::to_string(values[i]) +
                                  " would be drawn as a line end");
                }
            }
            BoardSpace floor;
            floor.set(values[0], values[1], values[2], values[3], values[4], values[5], open == 1,
                      room);
            read.setFloor(x, y, floor);
        }
    }
    board = read;
}
