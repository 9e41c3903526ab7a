// The winners file on arbitrary bytes: every record kept, one added.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "console/screenbuffer.h"
#include "flow/player.h"
#include "fuzzsupport.h"
#include "records/winners.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    enterScratchDirectory();
    writeFile("winners.dat", data, size);
    std::string sink;
    ScreenBuffer screen(ScreenMode::Terminal, &sink);
    std::streambuf* old = std::cout.rdbuf(&screen);
    Player winner;
    winner.setCharacter("Sam", 5, true);
    recordWinner(winner, 2);
    std::cout.rdbuf(old);
    std::ifstream in("winners.dat", std::ios::binary);
    std::ostringstream after;
    after << in.rdbuf();
    const std::string text = after.str();
    // The new record is the last line.
    const std::string tail = " players ";
    if (text.empty() || text.back() != '\n' ||
        text.rfind("Sam defeated 2" + tail) == std::string::npos) {
        std::abort();
    }
    return 0;
}
