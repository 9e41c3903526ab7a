#pragma once

#include <map>

#include "computer/notebook.h"
#include "computer/sights.h"

class Table;

// The notebooks of the people at a table, one for each person's suspect, kept
// for them as a computer's is: each takes in the player's own deal when their
// private screens show it, and every suggestion with its answer as the screen
// shows it to everyone. So each holds only what its player was shown, and a
// game played again from its journal fills them again alike.
class PersonNotebooks {
  public:
    // The table holds them for as long as they live.
    explicit PersonNotebooks(Table& table);
    ~PersonNotebooks();

    PersonNotebooks(const PersonNotebooks&) = delete;
    PersonNotebooks& operator=(const PersonNotebooks&) = delete;

    void takeDeal(int suspect, const OwnCards& cards);
    void see(const SuggestionSeen& suggestion);
    // The notebook of the person on `suspect`; nullptr before their deal.
    const Notebook* of(int suspect) const;

  private:
    Table& table_;
    std::map<int, Notebook> books_;
};

// What game code calls: each tells the people's notebooks at the table, if
// any.
void peopleGetCards(const Table& table, int suspect, const OwnCards& cards);
void peopleSeeSuggestion(const Table& table, const SuggestionSeen& suggestion);
const Notebook* notebookOf(const Table& table, int suspect);
