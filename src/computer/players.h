#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "computer/notebook.h"
#include "computer/sights.h"
#include "computer/strategy.h"

class Answerers;
class Board;
class Table;

// Reads the computers asked for on the command line: "sharp" and "casual"
// comma-separated, one word per computer, or a number N for N sharp ones.
// One to six of them. Returns false, with one line in `problem`, on anything
// else.
bool parseComputers(const std::string& text, std::vector<Style>& styles, std::string& problem);

// The one-word name a computer on a suspect plays under ("Bot-Vane").
std::string computerName(int suspect);

// The computer players of one game: each answers the questions put to its
// suspect (answers.h) from what its seat was shown. The game shows the seats
// what a person at the table would see, through the functions below; while
// no seats exist those do nothing.
class ComputerPlayers {
  public:
    // They answer through the table's answerers, and the table holds them
    // for as long as they live.
    ComputerPlayers(std::vector<Style> styles, unsigned seed, const Board& board, Table& table);
    ~ComputerPlayers();

    ComputerPlayers(const ComputerPlayers&) = delete;
    ComputerPlayers& operator=(const ComputerPlayers&) = delete;

    int count() const { return static_cast<int>(styles_.size()); }

    // Gives every computer a suspect not taken by a person (taken[1..6]),
    // drawn with their own dice from the game's seed; returns the suspects in
    // the order the computers were asked for. They answer from then on.
    std::vector<int> seat(const bool taken[7]);
    bool isSeated(int suspect) const { return seats_.count(suspect) != 0; }
    Style styleOf(int suspect) const;

    void giveCards(int suspect, const OwnCards& cards);
    void turnStarts(int suspect);
    void menuShown(int suspect, const MenuSeen& menu);
    void dieRolled(int suspect, int value);
    void suggestionMade(const SuggestionSeen& suggestion);
    // A player accused wrongly and plays no more.
    void playerOut(int suspect);

    // The line the computer on `suspect` types for a question put to it.
    std::string answer(int suspect, const Asked& asked);
    // Whether the computer on `suspect` is accusing on a guess.
    bool guesses(int suspect) const;

  private:
    struct Seat {
        explicit Seat(int suspect, Style style)
            : knows(suspect, style == Style::Sharp), rivals(suspect), strategy(style) {}
        Notebook knows;
        PlayerSight sight;
        Rivals rivals;
        Strategy strategy;
    };

    std::vector<Style> styles_;
    unsigned seed_;
    const Board& board_;
    Table& table_;
    Answerers& answerers_;
    std::map<int, Seat> seats_;
    int turns_ = 0;
};

// Told all the computer seats are told, after them, while a program that
// measures computers against each other plays some seats its own way (it
// sets their answerers itself, in the table's answerers it is handed). Unset
// in the game.
struct ComputersTap {
    void (*cards)(int suspect, const OwnCards& cards) = nullptr;
    void (*turnStarts)(int suspect, std::uint64_t seed, const Board& board,
                       Answerers& answerers) = nullptr;
    void (*menu)(int suspect, const MenuSeen& menu) = nullptr;
    void (*die)(int suspect, int value) = nullptr;
    void (*suggestion)(const SuggestionSeen& suggestion) = nullptr;
    void (*out)(int suspect) = nullptr;
};
// A seam for the computers' benchmark, unset in the game.
// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
extern ComputersTap computersTap;
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

// What game code calls: each tells the computers at the table, if any.
bool isComputerPlayer(const Table& table, int suspect);
// The style of the computer on a suspect; false when none plays it.
bool computerStyle(const Table& table, int suspect, Style& style);
void computersGetCards(const Table& table, int suspect, const OwnCards& cards);
void computersSeeTurnStart(const Table& table, int suspect);
void computersSeeMenu(const Table& table, int suspect, const MenuSeen& menu);
void computersSeeDie(const Table& table, int suspect, int value);
void computersSeeSuggestion(const Table& table, const SuggestionSeen& suggestion);
void computersSeeOut(const Table& table, int suspect);
// Whether the computer on a suspect is accusing without being sure: a guess
// among the solutions left, to win a race.
bool computerGuesses(const Table& table, int suspect);
