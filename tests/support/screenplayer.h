#pragma once

#include <set>
#include <string>
#include <vector>

// The notice a game shows once when its journal can no longer be written; it
// stands under the prompt it came at.
extern const std::string kJournalNotice;

// The people at one screen of a whole game: given what the game showed since
// their last answer, they type the next line. The prompts every game asks
// are answered alike (no instructions, a journal taken up, "y" to confirm,
// RETURN at every other wait); the plan says who registers, what they do at
// their turn menus and what they accuse. Each hand shown on the screen is
// noted, so an accusation can name a card of the accuser's own hand, or the
// cards nobody holds when every hand was shown here.
class ScreenPlayer {
  public:
    // What the players choose at a turn menu.
    enum class AtMenu {
        Accuse,   // accuse at once
        EndTurn,  // end the turn at once
        // The walker rolls, types the plan's path a direction a wait,
        // suggests once where a suggestion is offered, then accuses; every
        // other player ends the turn at once.
        Walk,
    };
    // What an accusation names.
    enum class Accusation {
        Solution,  // the cards nobody was dealt
        // The first card of the accuser's hand, and the solution for the
        // other two kinds: wrong by that one card.
        OwnCardElseSolution,
        // The first card of the accuser's hand, and code 1 for the other two
        // kinds: wrong, without knowing the solution.
        OwnCardElseFirst,
    };

    struct Plan {
        // Typed in turn at the name and character prompts; once they run
        // out, "x" ends the registration.
        std::vector<std::string> registration;
        AtMenu atMenu = AtMenu::Accuse;
        Accusation accusation = Accusation::Solution;
        // Which of the hands shown here, in the order shown, is the
        // accuser's at the first, second, ... accusation (round again past
        // the end).
        std::vector<size_t> accusersHand = {0};
        // With AtMenu::Walk: who walks, the directions, what is suggested.
        std::string walker;
        std::string path;
        int suggestedSuspect = 1;
        int suggestedWeapon = 1;
        // The input ends (an empty answer) at this turn menu, counted from 0;
        // never when negative.
        int menusBeforeCut = -1;
    };

    explicit ScreenPlayer(Plan plan);

    // The next line to type, given the output since the last answer; empty
    // ends the input. A game that asks without end is a failure.
    std::string answer(std::string shown);

    // For each kind, the one card none of the hands shown here holds (0 if
    // every card of the kind is held).
    int solution(int kind) const;

  private:
    void noteHand(const std::string& shown);
    std::string atMenu(const std::string& shown);
    std::string code(int kind);
    int accused(int kind) const;

    Plan plan_;
    size_t registered_ = 0;
    int menus_ = 0;
    int answers_ = 0;
    size_t accusations_ = 0;
    size_t step_ = 0;
    bool suggested_ = false;
    bool accusing_ = false;
    std::vector<std::vector<std::string>> hands_;
    std::set<std::string> held_;
};
