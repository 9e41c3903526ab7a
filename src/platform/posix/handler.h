#pragma once

// For the POSIX build's own files: a signal's handler set through sigaction.

namespace platform::posix {

// Makes `handler` the handler of `sig`, with no other signal blocked while it
// runs; `restart` makes an interrupted read or write go on.
void setSignalHandler(int sig, void (*handler)(int), bool restart);

// Gives `sig` its default action back.
void setDefaultAction(int sig);

}  // namespace platform::posix
