#pragma once

// The signals that end the game from outside: Ctrl-C, Ctrl-\, a request to
// terminate, the terminal's hang-up. What must be done before the process
// goes (the terminal given back, a socket's name removed) is registered as
// steps; while there are any, an ending runs them, newest first, in the
// signal handler, and the process exits at once with the status a shell
// expects: 130 after Ctrl-C, 128 and the signal's number after the others.

namespace platform {

// A step must be safe in a signal handler: plain writes and system calls,
// no allocation, no locks.
using EndingStep = void (*)();

// Up to kMaxEndingSteps at once; the same step twice is kept once.
constexpr int kMaxEndingSteps = 8;
void addEndingStep(EndingStep step);
// With the last step gone, the endings have their default actions again.
void removeEndingStep(EndingStep step);

// Output to a closed terminal or socket fails as a write, and the game sees
// to it, instead of ending the process.
void ignoreBrokenPipes();

}  // namespace platform
