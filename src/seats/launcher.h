#pragma once

#include <cstddef>
#include <string>

// The command the player started the game with, as the launchers tell it in
// MURK_LAUNCHER ("scripts/play" from a checkout, "murk" installed), so that
// the lines naming a command ("Others join with: ...") name one that works
// where they are read. Only a short, plain name is taken: letters, digits and
// . _ - + /, not starting with -, at most kMaxLauncherLength characters;
// anything else, and no name at all, is "murk".
constexpr const char* kLauncherVariable = "MURK_LAUNCHER";
constexpr std::size_t kMaxLauncherLength = 64;

std::string launcherCommand(const char* told);
// The launcher's name from the environment.
std::string launcherCommand();
