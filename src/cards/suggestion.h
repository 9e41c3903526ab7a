#pragma once

class Board;
class Console;
class Player;

// The current player suggests a suspect and a weapon in the room the token
// stands in; the suspect and the weapon are brought there, and the game shows
// the code number of a disproving card from the player's own sheet, or says
// that nothing disproves it. `solution` is a copy of slot 0.
void makeSuggestion(Player& current, const Player& solution, Board& board, Console& console,
                    Player slots[]);
