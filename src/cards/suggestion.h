#pragma once

class Board;
class Table;
class Player;

// The current player suggests a suspect and a weapon in the room the token
// stands in; the suspect and the weapon are brought there, and the game shows
// the code number of a disproving card from the player's own sheet, or says
// that nothing disproves it. `solution` is a copy of slot 0. Returns what
// everybody at the screen saw: the cards named and the code number shown.
// With `nameShown` (nobody but the player sees their screen), a screen that
// shows the aids names the card beside its code number, on the player's seat
// alone.
struct SuggestionShown {
    int suspect = 0;
    int weapon = 0;
    int room = 0;
    int code = 0;          // 0: nothing disproves it; also when no suggestion could be made
    bool brought = false;  // the suspect's token came into the room from elsewhere
};
SuggestionShown makeSuggestion(Player& current, const Player& solution, Board& board, Table& table,
                               Player slots[], bool nameShown = false);
