/*
 * Works out where each card must be by elimination, from the seat's own hand and the answers to
 * suggestions. takeDeal has to run first, since see drops whatever comes before it. Answers to the
 * seat's own suggestions mark cards at once, while other players' suggestions are stored and read
 * again on each pass of conclude, because a fact learnt later can make an old answer telling. The
 * queries then read these marks without changing them.
 */
#include "computer/notebook.h"

#include <cstddef>

namespace {

// Guards the arrays indexed by kind and item: set and inHandOf rely on it, while state() indexes
// without a check.
bool isCard(Card card) {
    return card.kind >= Suspect && card.kind <= Room && card.item >= 1 &&
           card.item <= itemCount(card.kind);
}

}  // namespace

void Notebook::takeDeal(const OwnCards& cards) {
    for (const Card& card : cards.hand) {
        set(card, State::Held);
    }
    sheet_ = cards.sheet;
    // The seat's own hand size stands for everyone's; concludeFromOthers compares it with the
    // cards known in another hand.
    handSize_ = static_cast<int>(cards.hand.size());
    dealt_ = true;
    conclude();
}

void Notebook::set(Card card, State state) {
    if (isCard(card)) {
        states_[card.kind][card.item] = state;
    }
}

bool Notebook::inHandOf(int suspect, Card card) const {
    return suspect >= 1 && suspect <= 6 && isCard(card) && inHand_[suspect][card.kind][card.item];
}

// Stays 0 for this seat's own suspect: its cards are marked Held, and inHand_ is filled only from
// other players' suggestions.
int Notebook::knownInHandOf(int suspect) const {
    int n = 0;
    for (int kind = Suspect; kind <= Room; ++kind) {
        for (int item = 1; item <= itemCount(kind); ++item) {
            n += inHandOf(suspect, {kind, item}) ? 1 : 0;
        }
    }
    return n;
}

void Notebook::see(const SuggestionSeen& suggestion) {
    if (!dealt_) {
        return;
    }
    if (suggestion.suggester != suspect_) {
        if (heedsOthers_ && suggestion.suggester >= 1 && suggestion.suggester <= 6) {
            others_.push_back(suggestion);
            conclude();
        }
        return;
    }
    if (suggestion.code >= 1 && suggestion.code <= kCardCount) {
        // Codes count from 1, so code 5 is sheet_[4].
        const Card shown = sheet_[static_cast<std::size_t>(suggestion.code - 1)];
        if (isCard(shown) && !holds(shown)) {
            set(shown, State::Out);
            // Keeps Shown apart from RuledOut in mark, since both are State::Out.
            shown_[shown.kind][shown.item] = true;
        }
        answers_.push_back(
            Answer{{0, suggestion.suspect, suggestion.weapon, suggestion.room}, shown});
    } else {
        // No card was shown, so what the seat does not hold is the solution's: naming suspect 2,
        // weapon 3 and room 4 while holding weapon 3 puts suspect 2 and room 4 in.
        for (const Card named : {Card{Suspect, suggestion.suspect}, Card{Weapon, suggestion.weapon},
                                 Card{Room, suggestion.room}}) {
            if (!holds(named)) {
                set(named, State::In);
            }
        }
    }
    conclude();
}

Notebook::Mark Notebook::mark(Card card) const {
    if (!isCard(card)) {
        return Mark::Possible;
    }
    switch (state(card)) {
        case State::Held:
            return Mark::Held;
        case State::In:
            return Mark::Solution;
        case State::Out:
            return shown_[card.kind][card.item] ? Mark::Shown : Mark::RuledOut;
        default:
            return Mark::Possible;
    }
}

int Notebook::codeOf(Card card) const {
    if (!dealt_) {
        return 0;
    }
    for (size_t i = 0; i < sheet_.size(); ++i) {
        if (sheet_[i].kind == card.kind && sheet_[i].item == card.item) {
            return static_cast<int>(i) + 1;
        }
    }
    return 0;
}

bool Notebook::isCandidate(Card card) const {
    const State s = state(card);
    return s == State::Unknown || s == State::In;
}

std::vector<int> Notebook::candidates(int kind) const {
    std::vector<int> items;
    for (int item = 1; item <= itemCount(kind); ++item) {
        if (isCandidate({kind, item})) {
            items.push_back(item);
        }
    }
    return items;
}

int Notebook::candidateCount(int kind) const {
    return static_cast<int>(candidates(kind).size());
}

int Notebook::solutionsLeft() const {
    return candidateCount(Suspect) * candidateCount(Weapon) * candidateCount(Room);
}

bool Notebook::certain() const {
    return solutionsLeft() == 1;
}

void Notebook::conclude() {
    bool changed = true;
    while (changed) {
        changed = concludeKinds();
        for (const SuggestionSeen& seen : others_) {
            // The call stands before "|| changed" so that it runs even when something has already
            // changed. The loop ends because each change turns an Unknown card into In or Out, or
            // adds a card to a hand, and no pass undoes either.
            changed = concludeFromOthers(seen) || changed;
        }
    }
}

// One card known to be in rules out its kind's others; a kind with one
// candidate left has it in.
bool Notebook::concludeKinds() {
    bool changed = false;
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
                    changed = true;
                }
            }
            continue;
        }
        const std::vector<int> left = candidates(kind);
        if (left.size() == 1) {
            set({kind, left.front()}, State::In);
            changed = true;
        }
    }
    return changed;
}

bool Notebook::concludeFromOthers(const SuggestionSeen& seen) {
    const int who = seen.suggester;
    const Card named[3] = {{Suspect, seen.suspect}, {Weapon, seen.weapon}, {Room, seen.room}};
    for (const Card& card : named) {
        if (!isCard(card)) {
            return false;
        }
    }
    // Counts afresh when called, so cards the first loop below adds to the hand are included.
    auto known = [this, who]() {
        int n = 0;
        for (int kind = Suspect; kind <= Room; ++kind) {
            for (int item = 1; item <= itemCount(kind); ++item) {
                n += inHand_[who][kind][item] ? 1 : 0;
            }
        }
        return n;
    };
    bool changed = false;
    if (seen.code == 0) {
        // Each card named is the solution's or the suggester's.
        for (const Card& card : named) {
            bool& theirs = inHand_[who][card.kind][card.item];
            // A card out of the solution and not held here can only be in the suggester's hand.
            if (!isCandidate(card) && !holds(card) && !theirs) {
                theirs = true;
                changed = true;
            }
        }
        // Not theirs, when their whole hand is known: the solution's.
        const bool handKnown = known() >= handSize_;
        // With a hand size of 3 and three other cards known for this player, an Unknown card named
        // cannot be theirs, so it is In.
        for (const Card& card : named) {
            if (handKnown && !inHand_[who][card.kind][card.item] && state(card) == State::Unknown) {
                set(card, State::In);
                changed = true;
            }
        }
        return changed;
    }
    // Some card named is neither the solution's nor the suggester's: when
    // only one can be, it is out.
    int open = 0;
    Card last{0, 0};
    for (const Card& card : named) {
        // A card held here or already out still counts as open, since it may be the one shown.
        // With the suspect In, the weapon in the suggester's hand and the room Unknown, open is 1
        // and the room goes out.
        if (!isIn(card) && !inHand_[who][card.kind][card.item]) {
            ++open;
            last = card;
        }
    }
    if (open == 1 && state(last) == State::Unknown) {
        set(last, State::Out);
        changed = true;
    }
    return changed;
}
