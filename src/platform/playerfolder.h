#pragma once

#include <string>

// The folder the game plays in: its data files are read there and its
// records (the roll of winners, an unfinished game's journal) kept there. On
// POSIX it is the working directory, which the launchers choose
// (scripts/run-in-data-dir), so nothing is done here. Windows has no
// launcher: murk.exe chooses for itself (windows/playerfolder.cpp).

namespace platform {

// What --help says of the folder the game would play in, naming it, where
// the program chooses it; empty where a launcher does.
std::string playerFolderHelp();

// Makes the game's folder the working directory, made and brought up to date
// from the shipped files first where the program chooses it. False, with
// `problem` saying why, when there is no such folder to play in.
bool enterPlayerFolder(std::string& problem);

// The data files the game ships, as cmake/windows-package.cmake and the
// installed set hold them.
constexpr const char* kShippedFiles[] = {"boardinfo.dat",
                                         "graphic_murk.dat",
                                         "graphic_suspects.dat",
                                         "graphic_protection.dat",
                                         "graphic_instructions.dat",
                                         "graphic_winner.dat",
                                         "winners.dat",
                                         "notebook.txt"};

// Brings the folder `to` up to date with the shipped files in `from`, joining
// names to folders with `separator`. Each shipped file whose copy in `to` is
// missing or differs is written beside it under a temporary name and renamed
// into place, so that a start cut off never leaves half a file. winners.dat,
// the player's own, is made when nothing stands at its name and never
// touched otherwise; a folder standing at a name is left alone (the game
// names the file it cannot read), as are files the game does not ship. A
// name not shipped in `from` is passed over. False, with `problem` naming the
// file, when a copy cannot be read or written.
bool refreshShippedFiles(const std::string& from, const std::string& to, char separator,
                         std::string& problem);

}  // namespace platform
