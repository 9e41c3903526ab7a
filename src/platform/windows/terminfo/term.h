#pragma once

// Windows has no terminfo database: the calls the console's terminal
// capabilities make of it, answered by terminfo.cpp as a system without one
// would, so that the game draws with its xterm-like set, which the Windows
// console's virtual-terminal mode reads.

struct TERMINAL;

constexpr int OK = 0;
constexpr int ERR = -1;

extern TERMINAL* cur_term;

int setupterm(const char* term, int fd, int* error);
TERMINAL* set_curterm(TERMINAL* terminal);
int del_curterm(TERMINAL* terminal);
int tigetflag(const char* name);
int tigetnum(const char* name);
char* tigetstr(const char* name);
char* tiparm(const char* text, ...);
