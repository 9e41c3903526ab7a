#pragma once

// A square of the board: x the column from the left, y the screen row from
// the top.
struct Square {
    int x;
    int y;
};

inline bool operator==(Square a, Square b) {
    return a.x == b.x && a.y == b.y;
}
