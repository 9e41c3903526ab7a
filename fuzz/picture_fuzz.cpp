// Both picture readers on arbitrary bytes.
#include <iostream>

#include "console/console.h"
#include "console/screenbuffer.h"
#include "flow/player.h"
#include "fuzzsupport.h"
#include "screens/graphic.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    enterScratchDirectory();
    writeFile("graphic_winner.dat", data, size);
    std::string sink;
    ScreenBuffer screen(ScreenMode::Stream, &sink);
    Console console(screen);
    std::streambuf* old = std::cout.rdbuf(&screen);
    Player winner;
    winner.setCharacter("Sam", 5, true);
    showGraphic(console, "graphic_winner.dat");
    showWinnerGraphic(console, winner);
    // The screen buffer is local to this run, so std::cout must get its own buffer back before
    // returning; otherwise later output, or the flush at exit, would go through a destroyed
    // object.
    std::cout.rdbuf(old);
    return 0;
}
