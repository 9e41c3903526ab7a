/*
 * Feeds a script to the game through std::cin and captures the modelled screen whenever the game
 * runs out of input. gameFrames points std::cout at a ScreenBuffer and installs a ScriptKeyboard,
 * then runGame drives the rest: a read past the current line reaches underflow, which runs the
 * wait callback before handing over the next line. The callback thus sees the screen as the prompt
 * left it.
 */
#include "benchgame.h"

#include <iostream>

#include "console/console.h"
#include "console/screenbuffer.h"
#include "flow/game.h"

ScriptKeyboard::ScriptKeyboard(std::string script, std::function<void()> atWait)
    : script_(std::move(script)), atWait_(std::move(atWait)) {
    old_ = std::cin.rdbuf(this);
    std::cin.clear();
}

ScriptKeyboard::~ScriptKeyboard() {
    std::cin.rdbuf(old_);
    std::cin.clear();
}

ScriptKeyboard::int_type ScriptKeyboard::underflow() {
    if (gptr() < egptr()) {
        return traits_type::to_int_type(*gptr());
    }
    // Runs before the end check, so the wait that meets the end of the script is reported too.
    atWait_();
    if (next_ >= script_.size()) {
        return traits_type::eof();
    }
    size_t end = script_.find('\n', next_);
    // The newline stays with its line: from 1 in "\nn\n" it is found at 2, so end is 3 and the
    // line is "n\n". A last line without one runs to the end.
    end = end == std::string::npos ? script_.size() : end + 1;
    line_ = script_.substr(next_, end - next_);
    next_ = end;
    // The get area points into line_, so it is set anew after each assignment, which may move the
    // characters.
    setg(&line_[0], &line_[0], &line_[0] + line_.size());
    return traits_type::to_int_type(*gptr());
}

// clang-format off
const char* const kBenchScript =
    "\n" "n\n" "Ann\n" "5\n" "Bob\n" "1\n" "Cy\n" "6\n" "x\n"
    "\n" "\n" "\n" "\n" "\n" "\n" "\n" "\n" "\n" "\n" "\n"
    "R\n" "u\n" "u\n" "u\n" "u\n" "u\n" "u\n" "l\n" "l\n" "l\n" "l\n" "l\n" "l\n" "E\n"
    "R\n" "u\n" "u\n" "u\n" "u\n" "u\n" "u\n" "l\n" "l\n" "l\n" "l\n" "l\n" "l\n" "E\n"
    "R\n" "r\n" "r\n" "r\n" "r\n" "r\n" "r\n" "u\n" "u\n" "u\n" "u\n" "u\n" "u\n" "E\n"
    "A\n" "1\n" "1\n" "1\n" "y\n" "\n"
    "A\n" "2\n" "2\n" "2\n" "y\n" "\n"
    "A\n" "3\n" "3\n" "3\n" "y\n" "\n" "\n";
// clang-format on

std::vector<Frame> gameFrames(unsigned seed, int width, int height) {
    std::vector<Frame> frames;
    std::string sink;
    ScreenBuffer screen(ScreenMode::Model, &sink);
    screen.resize(width, height);
    screen.assumeCleared(7);
    Console console(screen);
    console.assumeShown(7);
    std::streambuf* old = std::cout.rdbuf(&screen);
    {
        ScriptKeyboard keyboard(kBenchScript, [&] {
            // Null during silence; such a wait leaves no frame.
            const ScreenModel* model = screen.echoModel();
            if (model != nullptr) {
                Frame frame;
                model->layout(width, height, frame.cells, frame.row, frame.column);
                frame.attribute = model->attribute();
                frames.push_back(std::move(frame));
            }
            screen.flushPending();
            sink.clear();
        });
        runGame(console, seed);
    }
    std::cout.rdbuf(old);
    return frames;
}
