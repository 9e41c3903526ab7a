#pragma once

class Console;

// Plays one whole game on std::cin and std::cout, from the title screen to the
// goodbye, with the random generator seeded from `seed`. Returns the exit
// status: 0 on every normal end, the end of the input included.
int runGame(Console& console, unsigned seed);
