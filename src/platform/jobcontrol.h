#pragma once

// Ctrl-Z: stopping the game and taking it back, where the system's shells
// do job control.

namespace platform {

// Whether a stop (Ctrl-Z) would stop this process now. A stop is dropped
// for a process group that no shell could take back: one whose members have
// no parent in another group of the same session (the game leading its
// terminal's session, as under "tmux new murk", "xterm -e murk" or
// "ssh host murk"). The game's own group is followed up its family (wrapper
// scripts share it) to the first parent outside it. Safe in a signal
// handler.
bool canBeSuspended();

// While set, Ctrl-Z calls `onSuspend` in a signal handler instead of
// stopping the game: it gives the terminal back, calls stopForJobControl,
// and takes the terminal again once that returns. Or it refuses the stop by
// returning without the call. nullptr: Ctrl-Z does what it did before.
void catchSuspend(void (*onSuspend)());

// Stops the process as Ctrl-Z would with nothing caught, and returns once
// it is continued. Only in the handler given to catchSuspend.
void stopForJobControl();

}  // namespace platform
