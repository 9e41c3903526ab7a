#pragma once

// Signals that want the screen seen to (a resize, a continue after a stop, a
// Ctrl-Z that cannot stop the game):
// their handlers only note them here and write a byte into a self-pipe,
// whose reading end the keyboard wait polls beside the keyboard.
namespace wakeup {

// Makes the pipe and installs the handlers for SIGWINCH and SIGCONT; returns
// the descriptor to poll, or -1.
int install();
void uninstall();

// Each returns whether its signal came since it was last asked, and forgets.
bool takeResized();
bool takeContinued();

// For the SIGTSTP handler, safe in it: the stop was refused, and the player
// should be told.
void noteSuspendRefused();
bool takeSuspendRefused();

}  // namespace wakeup
