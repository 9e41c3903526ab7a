#pragma once

#include <string>

#include "board/board.h"

class Player;

// Small boards built by hand for the board tests, so that each test opens only
// the squares it needs. Every door, suspect and weapon square carries its
// room; doors are open and show their arrows; everything else is a closed,
// blank corridor space (room 0) until a test opens it.
Board handBoard();

// The floors the shipped board file gives its corridor squares (open) and
// the room squares that tokens and weapons stand on (closed); the room stays.
void showEmptyCorridor(BoardSpace& space);
void showEmptyRoom(BoardSpace& space);

// Lays a floor on (x, y), as a board file gives it.
void layFloor(Board& board, int x, int y, int leftChar, int rightChar, int leftColour,
              int rightColour, bool open, int room);

// Gives (x, y) the floor of an empty corridor, which opens it; the room
// stays.
void openSquare(Board& board, int x, int y);

// Puts the player's token on a corridor square, as the game places it: the
// square is opened first, as every corridor square a token can reach is, and
// the player and the board both hold the token's square.
void putInCorridor(Board& board, Player& player, int x, int y);

// Puts the player's token on its own square in a room, as if it had entered
// by die.
void putInRoom(Board& board, Player& player, int room);

// A space's characters, attributes and open flag, readable in a failed check.
std::string lookOf(const BoardSpace& space);

// The look that a look function of looks.h writes, in the form of lookOf.
template <typename Show, typename... Args>
std::string look(Show show, Args... args) {
    BoardSpace space;
    show(space, args...);
    return lookOf(space);
}

// Whether the two boards hold the same spaces everywhere (rooms included).
bool sameBoard(const Board& a, const Board& b);

// What drawBoard writes for the board, with the transcript's markers.
std::string drawn(const Board& board);
