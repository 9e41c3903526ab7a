#include "cards/itemquestion.h"

#include <iostream>

#include "board/board.h"
#include "console/console.h"
#include "console/keyboard.h"

void writeHeading(int colour, const char* heading, Console& console) {
    setTextAttribute(console, colour);
    std::cout << heading;
    setTextAttribute(console, 7);
}

int askItem(const ItemQuestion& question, const Board& board, Console& console) {
    for (;;) {
        writeHeading(question.headingColour, question.heading, console);
        std::cout << question.title;
        question.showMenu();
        std::cout << question.prompt;
        const char answer = readKey();
        const bool valid = answer >= '1' && answer < '1' + question.count;
        if (!valid) {
            std::cout << question.invalid;
            waitForReturn();
        }
        redrawBoard(board, console);
        if (valid) {
            return answer - '0';
        }
    }
}
