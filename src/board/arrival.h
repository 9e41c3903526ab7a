#pragma once

// How a token came onto its square; a token in a room looks different when
// it came in by die from when it was put there.
enum class Arrival {
    Corridor,  // on a corridor square: its starting square, a step, or out of a room
    ByDie,     // into a room from an exit square
    Placed,    // into a room by a secret passage or a suggestion
};
