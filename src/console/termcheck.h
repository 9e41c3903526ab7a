#pragma once

#include <string>

// Why a terminal whose TERM is `term` (null when TERM is unset) cannot show
// the game, in one line that names TERM; empty when it can.
std::string termProblem(const char* term);

// The same for the real standard output and environment. Output that is not
// a terminal (a pipe, a file) needs nothing of TERM: always empty there.
std::string terminalProblem();
