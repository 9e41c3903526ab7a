#include "board/boardspace.h"

#include <iostream>

#include "console/console.h"

namespace {

// A character code keeps its low eight bits.
char byteOf(int code) {
    return static_cast<char>(static_cast<unsigned char>(code & 0xFF));
}

}  // namespace

void BoardSpace::set(int newX, int newY, int newLeftChar, int newRightChar, int newLeftColour,
                     int newRightColour, bool newOpen, int newRoom) {
    x = newX;
    y = newY;
    room = newRoom;
    setLook(newLeftChar, newRightChar, newLeftColour, newRightColour, newOpen);
}

void BoardSpace::setLook(int newLeftChar, int newRightChar, int newLeftColour, int newRightColour,
                         bool newOpen) {
    leftChar = byteOf(newLeftChar);
    rightChar = byteOf(newRightChar);
    leftColour = newLeftColour;
    rightColour = newRightColour;
    open = newOpen;
}

void BoardSpace::draw(Console& console) const {
    // The console and std::cout share one buffer, so each character is in
    // place before the next attribute change.
    setTextAttribute(console, leftColour);
    std::cout << leftChar;
    setTextAttribute(console, rightColour);
    std::cout << rightChar;
}
