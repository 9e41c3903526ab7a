// The board file reader on arbitrary bytes: a board or a stop, nothing else.
#include <iostream>
#include <sstream>

#include "board/board.h"
#include "console/console.h"
#include "console/screenbuffer.h"
#include "console/stop.h"
#include "fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    enterScratchDirectory();
    writeFile("boardinfo.dat", data, size);
    Board board;
    try {
        loadBoard(board);
    } catch (const Stopped&) {
        return 0;
    }
    std::string sink;
    ScreenBuffer screen(ScreenMode::Stream, &sink);
    Console console(screen);
    std::streambuf* old = std::cout.rdbuf(&screen);
    drawBoard(board, console);
    std::cout.rdbuf(old);
    return 0;
}
