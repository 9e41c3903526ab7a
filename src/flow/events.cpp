/*
 * Keeps, for each suspect, a bookmark into the shared event list, and puts single events into
 * words. Each turn start moves that suspect's bookmark to the end of the list and returns what was
 * added since, including the suspect's own last turn. The wording depends on the player slots and
 * on who is reading.
 */
#include "flow/events.h"

#include "cards/card.h"
#include "flow/player.h"

namespace {

// Slot 0 is skipped; a suspect without a named slot goes by the announced card name.
std::string playerName(int suspect, const Player slots[]) {
    for (int s = 1; s < kSlotCount; ++s) {
        if (slots[s].getSuspect() == suspect && !slots[s].getName().empty()) {
            return slots[s].getName();
        }
    }
    return announcedName(Suspect, suspect);
}

// "Mr. Tully with the Sabre in the Attic".
std::string cardsNamed(const GameEvent& event) {
    return std::string(announcedName(Suspect, event.suspect)) + " with the " +
           announcedName(Weapon, event.weapon) + " in the " + announcedName(Room, event.room);
}

}  // namespace

std::vector<GameEvent> EventLog::turnBegins(int suspect) {
    if (suspect < 1 || suspect > 6) {
        return {};
    }
    const auto from = static_cast<std::ptrdiff_t>(seen_[suspect]);
    // Must be saved before seen_ is overwritten. With turns beginning at sizes 4 and 9, the second
    // returns events 4 to 8 and leaves before_ at 4.
    before_[suspect] = seen_[suspect];
    seen_[suspect] = events_.size();
    ++turns_[suspect];
    return {events_.begin() + from, events_.end()};
}

size_t EventLog::lastTurnBegan(int suspect) const {
    // After one turn before_ is still 0, which is also a valid index, so the turn count decides.
    if (suspect < 1 || suspect > 6 || turns_[suspect] < 2) {
        return kNoTurn;
    }
    return before_[suspect];
}

std::string describeEvent(const GameEvent& event, int viewer, const Player slots[]) {
    const std::string who = playerName(event.by, slots);
    switch (event.kind) {
        case GameEvent::Walked:
            return who + " walked";
        case GameEvent::Entered:
            return who + " went to the " + announcedName(Room, event.room);
        case GameEvent::Suggested:
            return who + " suggested " + cardsNamed(event) +
                   (event.disproved ? ": disproved" : ": not disproved");
        case GameEvent::Brought: {
            const std::string token = announcedName(Suspect, event.suspect);
            return who + "'s suggestion brought " +
                   (event.suspect == viewer ? "you (" + token + ")" : token) + " to the " +
                   announcedName(Room, event.room);
        }
        case GameEvent::Accused:
            return who + " accused " + cardsNamed(event) +
                   (event.right ? ": right, and won" : ": wrong, out of the game");
    }
    // Reached only by a kind outside the enumeration, since every case returns.
    return who;
}
