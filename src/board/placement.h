#pragma once

class Board;
class Player;

// Moves the player's token from a corner room to the opposite corner room,
// onto its own suspect square there. Outside a corner room it changes nothing.
void useSecretPassage(Player& player, Board& board);

// Brings the suggested suspect's token and the suggested weapon into the room
// (1..9), each onto its own square there, and marks the suspect's slot as
// moved by a suggestion. `slots` are the seven player slots.
void placeSuggested(int room, int suspect, int weapon, Player slots[], Board& board);
