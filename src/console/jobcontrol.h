#pragma once

// Whether a stop signal (Ctrl-Z) would stop this process now. The kernel
// drops the stop for a process group that no shell could take back: one
// whose members have no parent in another group of the same session (the
// game leading its terminal's session, as under "tmux new murk",
// "xterm -e murk" or "ssh host murk"). The game's own group is followed up
// its family (wrapper scripts share it) to the first parent outside it.
// Safe to call in a signal handler.
bool canBeSuspended();
