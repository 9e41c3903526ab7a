#pragma once

#include <array>

#include "board/geometry.h"

class Board;

// What the computers read of the board, all in this file: the room a square
// lies in, and the ways over the public board for a token moved by die, as
// the game walks it:
// a step onto an open corridor square, or into a room from one of its exit
// squares; out of a room through a door whose exit square is open.

constexpr int kNoWay = 1000;

// The room a square lies in; 0 for a corridor square or one off the board.
int roomAt(const Board& board, Square square);

// Steps needed from each corridor square to enter `room`, for a token that
// stands on `self` (its own square counts as free): kNoWay where there is
// no way in.
class RoomDistances {
  public:
    RoomDistances(const Board& board, int room, Square self);

    int from(Square square) const;
    int room() const { return room_; }

  private:
    int room_;
    std::array<std::array<int, 27>, 28> steps_;
};

// Steps from the token's square (corridor or room) into `room`, leaving a
// room first by its best open door.
int stepsToRoom(const Board& board, Square self, int room);

// The door number (1..4) of the token's room whose way into `room` is
// shortest; 0 when no door's exit square is open.
int bestDoor(const Board& board, Square self, int fromRoom, int room);

// The first door (1..4) of `room` whose exit square is open; 0 when none is.
int firstOpenDoor(const Board& board, int room);

// The steps a token on `self` in the corridor may take now: U, D, L, R
// with the square each leads to (a room's suspect square for an entry).
struct Step {
    char key;
    Square to;
    int entersRoom;  // 0 for a corridor step
};
int possibleSteps(const Board& board, Square self, int suspect, Step steps[4]);
