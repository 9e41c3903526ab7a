#pragma once

class Console;

// Plays one whole game on std::cin and std::cout, from the title screen to the
// goodbye, with the random generator seeded from `seed`. Returns the exit
// status: 0 on every normal end, the end of the input included.
int runGame(Console& console, unsigned seed);

struct GameOptions {
    unsigned seed = 0;
    // Keeps a journal of the game in the working directory, so that a game
    // cut off can be taken up again, and first offers any unfinished game
    // found there.
    bool journal = false;
};

// The same, with the options given.
int runGame(Console& console, const GameOptions& options);
