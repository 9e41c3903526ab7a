#pragma once

// A singly linked list of int, which holds the item numbers of the cards of
// one kind in a player's hand. Nodes are owned by the list.
struct ListNode {
    int value;
    ListNode* next;
};

class LinkedList {
  public:
    LinkedList() = default;
    LinkedList(const LinkedList& source);
    LinkedList& operator=(const LinkedList& source);
    // A move takes the source's nodes and leaves the source empty.
    LinkedList(LinkedList&& source) noexcept;
    LinkedList& operator=(LinkedList&& source) noexcept;
    ~LinkedList();

    // Puts the value before the first node, so values read in the reverse
    // order of insertion.
    void insertFront(const int& value);
    bool contains(const int& value) const;
    void removeAll();

    int size() const { return count; }
    const ListNode* head() const { return first; }
    const ListNode* tail() const { return last; }

  private:
    void copyFrom(const LinkedList& source);
    void takeFrom(LinkedList& source);

    int count = 0;
    ListNode* first = nullptr;
    ListNode* last = nullptr;
};

// Where list nodes come from: nullptr when memory has run out, which stops the
// game.
// Seam for tests: the game keeps allocateListNodeFromHeap; a test replaces it
// with a source that runs out.
// A seam for tests (see the README), the one global of its kind.
// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
extern ListNode* (*allocateListNode)();
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)
ListNode* allocateListNodeFromHeap();
