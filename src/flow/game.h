#pragma once

#include <string>

class Console;
class Table;

// Plays one whole game on std::cin and std::cout, from the title screen to the
// goodbye, with the random generator seeded from `seed`. Returns the exit
// status: 0 on every normal end, the end of the input included.
int runGame(Console& console, unsigned seed);

struct GameOptions {
    unsigned seed = 0;
    // Tokens drawn as their suspects' initials (--letters).
    bool letters = false;
    // Keeps a journal of the game in the working directory, so that a game
    // cut off can be taken up again, and first offers any unfinished game
    // found there.
    bool journal = false;
    // The computer players asked for, one word each, comma-separated as
    // "sharp,casual"; empty for none. A game taken up is played with the
    // computers it was begun with, whatever this says.
    std::string computers;
    // Milliseconds a computer player pauses per answer on a terminal.
    int pace = 333;
    // Seats on other terminals may join (murk --join), in a game open to
    // the members of `group` when one is named.
    bool host = false;
    std::string group;
    // A terminal's screens as they always were, without the aids to
    // following the game (see aidsShown).
    bool classic = false;
};

// The same, with the options given.
int runGame(Console& console, const GameOptions& options);
// The same at a table made over std::cin and std::cout and the console (its
// seating, answerers and listener as they are set).
int runGame(Table& table, const GameOptions& options);
