#pragma once

#include <streambuf>

#include "console/console.h"
#include "console/keyboardbuffer.h"
#include "console/screenbuffer.h"
#include "platform/handle.h"

// The game's hold on a real terminal, for the life of one run. It puts the
// screen and keyboard buffers behind std::cout and std::cin, switches to the
// alternate screen in the normal colours, and gives the terminal back as it
// found it on every way out: the end of the run, a stop, Ctrl-C (status 130),
// SIGTERM and SIGHUP; also while the game is suspended with Ctrl-Z. Only one
// session exists at a time.
//
// When standard output is a terminal, the screen is kept as a model and only
// changes are written; when standard input is one too, the keyboard is read
// key by key and echoed by the game. A resize or a continue after Ctrl-Z
// repaints the screen. A terminal too small for the game's screens is told so
// before anything else.
class TerminalSession {
  public:
    // The terminal is spoken to in `charset` for the whole run.
    explicit TerminalSession(Charset charset);
    ~TerminalSession();

    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    Console& console() { return console_; }

  private:
    ScreenBuffer screen_;
    KeyboardBuffer keyboard_;
    Console console_;
    std::streambuf* oldOut_;
    std::streambuf* oldIn_;
};

// For a wait that is not the keyboard's (the seats of a hosted game): what
// wakes a wait when a signal wants the terminal seen to (kNoHandle without a
// session), and the seeing to it: a resize, a continue.
platform::Handle terminalWakeFd();
void seeToTerminal();

// What the terminal is given back: default colours, cursor shown, main screen.
extern const char* const kRestoreSequence;
// What the terminal is switched to: the alternate screen in the normal colours.
extern const char* const kEnterSequence;
