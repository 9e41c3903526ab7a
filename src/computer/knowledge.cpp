/*
 * Keeps one state per card and narrows it from two sources, the seat's deal and the answers to its
 * own suggestions. Both write through set and finish with conclude, which draws what follows
 * within each kind. The deal has to come first, because code numbers are looked up in the sheet it
 * stores.
 */
#include "computer/knowledge.h"

#include <cstddef>

void SeatKnowledge::takeDeal(const OwnCards& cards) {
    for (const Card& card : cards.hand) {
        set(card, State::Held);
    }
    sheet_ = cards.sheet;
    dealt_ = true;
    conclude();
}

void SeatKnowledge::set(Card card, State state) {
    // A card outside the table is ignored, which keeps the write within states_.
    if (card.kind >= Suspect && card.kind <= Room && card.item >= 1 &&
        card.item <= itemCount(card.kind)) {
        states_[card.kind][card.item] = state;
    }
}

void SeatKnowledge::see(const SuggestionSeen& suggestion) {
    if (suggestion.suggester != suspect_ || !dealt_) {
        return;
    }
    if (suggestion.code >= 1 && suggestion.code <= kCardCount) {
        // Code numbers start at 1 and the sheet at 0, so code 1 is sheet_[0].
        const Card shown = sheet_[static_cast<std::size_t>(suggestion.code - 1)];
        if (!holds(shown)) {
            set(shown, State::Out);
        }
    } else {
        for (const Card named : {Card{Suspect, suggestion.suspect}, Card{Weapon, suggestion.weapon},
                                 Card{Room, suggestion.room}}) {
            // A held card cannot disprove either, so it must stay Held; marked In, it would count
            // as a candidate.
            if (!holds(named)) {
                set(named, State::In);
            }
        }
    }
    conclude();
}

bool SeatKnowledge::isCandidate(Card card) const {
    const State s = state(card);
    return s == State::Unknown || s == State::In;
}

std::vector<int> SeatKnowledge::candidates(int kind) const {
    std::vector<int> items;
    for (int item = 1; item <= itemCount(kind); ++item) {
        if (isCandidate({kind, item})) {
            items.push_back(item);
        }
    }
    return items;
}

int SeatKnowledge::candidateCount(int kind) const {
    return static_cast<int>(candidates(kind).size());
}

bool SeatKnowledge::certain() const {
    return candidateCount(Suspect) == 1 && candidateCount(Weapon) == 1 && candidateCount(Room) == 1;
}

void SeatKnowledge::conclude() {
    for (int kind = Suspect; kind <= Room; ++kind) {
        int in = 0;
        for (int item = 1; item <= itemCount(kind); ++item) {
            if (state({kind, item}) == State::In) {
                in = item;
            }
        }
        if (in != 0) {
            for (int item = 1; item <= itemCount(kind); ++item) {
                if (item != in && state({kind, item}) == State::Unknown) {
                    set({kind, item}, State::Out);
                }
            }
            continue;
        }
        // With weapons 1 to 5 held or out, only 6 is left and becomes In. One pass is enough,
        // since no kind affects another.
        const std::vector<int> left = candidates(kind);
        if (left.size() == 1) {
            set({kind, left.front()}, State::In);
        }
    }
}
