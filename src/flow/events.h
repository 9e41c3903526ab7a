#pragma once

#include <string>
#include <vector>

class Player;

// What every player at the table saw happen, as the game's own state says
// it, whatever the pace and whatever was on the screens.
struct GameEvent {
    enum Kind {
        Walked,     // moved by die and ended in the corridor
        Entered,    // moved into `room`, by die or by a secret passage
        Suggested,  // suggested `suspect` with `weapon` in `room`; `disproved`
        Brought,    // `by`'s suggestion brought `suspect`'s token into `room`
        Accused,    // accused `suspect` with `weapon` in `room`; `right` whether that was
                    // the solution
    };
    Kind kind = Walked;
    int by = 0;  // the suspect (1..6) whose player did it
    int suspect = 0;
    int weapon = 0;
    int room = 0;
    bool disproved = false;
    bool right = false;
};

// The public events of a game in order, and where each player's last turn
// began in them.
class EventLog {
  public:
    void add(const GameEvent& event) { events_.push_back(event); }
    const std::vector<GameEvent>& events() const { return events_; }

    // A turn of `suspect` (1..6) begins: the events since that suspect's
    // last turn began (all of them at its first turn), oldest first.
    std::vector<GameEvent> turnBegins(int suspect);
    // Where in events() the turn of `suspect` before its latest one began:
    // where what turnBegins gave it last starts. kNoTurn before its second
    // turn.
    size_t lastTurnBegan(int suspect) const;
    static constexpr size_t kNoTurn = static_cast<size_t>(-1);

  private:
    std::vector<GameEvent> events_;
    size_t seen_[7] = {};  // [suspect]: events_ size at its latest turn
    size_t turns_[7] = {};
    size_t before_[7] = {};  // [suspect]: seen_ before its latest turn
};

// One event in words, for the player of `viewer`'s suspect: "Bot-Ashby's
// suggestion brought you (Mr. Tully) to the Attic". Players are named from
// `slots`, the seven slots.
std::string describeEvent(const GameEvent& event, int viewer, const Player slots[]);
