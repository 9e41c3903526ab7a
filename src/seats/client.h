#pragma once

#include <ostream>
#include <string>

#include "console/charset.h"
#include "seats/seatfolder.h"

// What `murk --join` was asked.
struct JoinRequest {
    std::string code;  // as typed; empty: list the games
    bool watch = false;
    bool charsetChosen = false;
    Charset charset = Charset::Utf8;  // read only when chosen
};

// Writes the games this user can join, one a line, to `out`; 0 when there
// is one, 1 when there is none.
int listJoinableGames(const FolderPlace& place, std::ostream& out);

// The thin client: finds the game that takes the code, and then until the
// host says bye or goes, or this seat leaves (Ctrl-C, SIGTERM, SIGHUP), sends
// the keys typed and the terminal's size, and writes to the terminal the
// output the host sends, and nothing else. While it runs, the terminal is in
// the alternate screen and reads key by key without echo, the signal keys
// kept; it is given back as it was on every way out. Lines from the host go
// to the error stream, printable characters only, once the terminal is back.
// Returns the exit status: 0 when the host said bye, 130 after Ctrl-C, 1 when
// no game took the code or the host went.
int runSeat(const JoinRequest& request, const FolderPlace& place);
