#pragma once

// The numbered menus a player picks a suspect, a weapon or a room from. Each
// line is thirteen blanks, the item number in brackets, two blanks and the
// name; the number is the digit the callers accept.
void showSuspectMenu();
void showWeaponMenu();
void showRoomMenu();
