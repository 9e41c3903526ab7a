/*
 * Keeps one notebook per person and feeds it what the screens show. The object registers itself
 * with the table, and the free functions reach it there, doing nothing or returning nullptr when
 * none is registered.
 */
#include "computer/personnotebooks.h"

#include "table/table.h"

PersonNotebooks::PersonNotebooks(Table& table) : table_(table) {
    table_.setNotebooks(this);
}

PersonNotebooks::~PersonNotebooks() {
    // Another object may have registered since; its registration must stay.
    if (table_.notebooks() == this) {
        table_.setNotebooks(nullptr);
    }
}

void PersonNotebooks::takeDeal(int suspect, const OwnCards& cards) {
    // Shown again at the cards key, the deal is already in.
    if (books_.count(suspect) == 0) {
        // emplace returns the entry's iterator first, so the new notebook takes its deal in place.
        books_.emplace(suspect, Notebook(suspect)).first->second.takeDeal(cards);
    }
}

void PersonNotebooks::see(const SuggestionSeen& suggestion) {
    for (auto& book : books_) {
        // Reaches only notebooks already dealt; one made later does not get earlier suggestions.
        book.second.see(suggestion);
    }
}

const Notebook* PersonNotebooks::of(int suspect) const {
    auto book = books_.find(suspect);
    return book != books_.end() ? &book->second : nullptr;
}

void peopleGetCards(const Table& table, int suspect, const OwnCards& cards) {
    if (PersonNotebooks* notebooks = table.notebooks()) {
        notebooks->takeDeal(suspect, cards);
    }
}

void peopleSeeSuggestion(const Table& table, const SuggestionSeen& suggestion) {
    if (PersonNotebooks* notebooks = table.notebooks()) {
        notebooks->see(suggestion);
    }
}

const Notebook* notebookOf(const Table& table, int suspect) {
    const PersonNotebooks* notebooks = table.notebooks();
    return notebooks != nullptr ? notebooks->of(suspect) : nullptr;
}
