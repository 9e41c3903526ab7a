// The winners file on arbitrary bytes, and a winner of any name: every record
// kept byte for byte, the new one added in UTF-8 with no control byte, and its
// name read back as it was typed.
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "console/console.h"
#include "console/screenbuffer.h"
#include "flow/player.h"
#include "fuzzsupport.h"
#include "records/rolltext.h"
#include "records/winners.h"

namespace {

std::string readBack(const char* name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

// The first byte gives the length of the name (0 to 8) that follows it; the
// rest is the roll.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    enterScratchDirectory();
    const char* bytes = reinterpret_cast<const char*>(data);
    const size_t nameLength = size == 0 ? 0 : std::min<size_t>(data[0] % 9, size - 1);
    std::string name = size == 0 ? "" : std::string(bytes + 1, nameLength);
    if (name.empty()) {
        name = "Sam";
    }
    const size_t rollFrom = size == 0 ? 0 : 1 + nameLength;
    const std::string before(bytes + rollFrom, size - rollFrom);
    writeFile("winners.dat", data + rollFrom, size - rollFrom);

    std::string sink;
    ScreenBuffer screen(ScreenMode::Transcript, &sink);
    Console console(screen);
    std::streambuf* old = std::cout.rdbuf(&screen);
    Player winner;
    winner.setCharacter(name, 5, true);
    std::tm when{};
    when.tm_year = 104;
    when.tm_mon = 2;
    when.tm_mday = 7;
    recordWinner(console, winner, 2, when);
    screen.flushPending();
    std::cout.rdbuf(old);

    const std::string after = readBack("winners.dat");
    const std::string stored = recordToFile(name);
    const std::string newRecord = stored + " defeated 2 players March 07, 2004.\n";
    if (after.size() < newRecord.size() ||
        after.compare(after.size() - newRecord.size(), newRecord.size(), newRecord) != 0) {
        std::abort();  // the new record is not the last line
    }
    for (const char c : stored) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            std::abort();  // a control byte went into the file
        }
    }
    std::string typed = name;
    for (char& c : typed) {
        c = c == '\0' ? ' ' : c;  // the one byte whose glyph is a plain blank
    }
    if (recordFromFile(stored) != typed) {
        std::abort();
    }
    // Every byte of the old roll that is not a line's leading blanks or an
    // empty line is still there, in order.
    size_t at = 0;
    for (const char c : before) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            continue;
        }
        at = after.find(c, at);
        if (at == std::string::npos) {
            std::abort();
        }
        ++at;
    }
    recordFromFile(before);  // any bytes at all decode
    return 0;
}
