#pragma once

class Console;

// One cell of the board: two characters, each in its own console attribute,
// whether a token may step onto it, and its room number (0 for a corridor or
// a wall).
class BoardSpace {
  public:
    BoardSpace() = default;

    // Replaces all eight fields: a floor as the board file gives it.
    void set(int x, int y, int leftChar, int rightChar, int leftColour, int rightColour, bool open,
             int room);
    // Replaces the look and the open flag; position and room stay. The
    // looks of looks.h write through it.
    void setLook(int leftChar, int rightChar, int leftColour, int rightColour, bool open);

    bool isOpen() const { return open; }
    int roomNumber() const { return room; }

    unsigned char getLeftChar() const { return static_cast<unsigned char>(leftChar); }
    unsigned char getRightChar() const { return static_cast<unsigned char>(rightChar); }
    int getLeftColour() const { return leftColour; }
    int getRightColour() const { return rightColour; }

    // Writes the two characters, each after setting its attribute.
    void draw(Console& console) const;

  private:
    int x = 0;
    int y = 0;
    char leftChar = ' ';
    char rightChar = ' ';
    int leftColour = 0;
    int rightColour = 0;
    bool open = false;
    int room = 0;
};
