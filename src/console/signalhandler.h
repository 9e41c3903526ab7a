#pragma once

// Makes `handler` the handler of signal `sig` through sigaction, with no other
// signal blocked while it runs and the given flags (0, or SA_RESTART so that
// an interrupted read goes on).
void setSignalHandler(int sig, void (*handler)(int), int flags);
