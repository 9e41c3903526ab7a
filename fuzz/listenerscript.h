#pragma once

#include <cstddef>
#include <cstdint>

// Plays bytes as a script against a host's listener on a real socket, with
// a clock of its own: seats connect, say hello with the right code or a
// wrong one, send any bytes, stop reading, close; the clock jumps; the host
// sends output and dismisses seats. The first two bytes choose the sizes:
// connection slots, waiting connections per user and the output bound.
// Aborts when the listener breaks one of its promises: a seat with a wrong
// code, more connections than slots, more output waiting than the bound, or
// a host that is not at rest after a servicing (something still ready to
// poll, or due now), which is how a spin on a seat that has gone shows.
void runListenerScript(const uint8_t* data, size_t size);
