/*
 * Keeps a list of ints whose nodes belong to exactly one list at a time. Copying builds new nodes,
 * while moving hands the existing ones over through takeFrom. Each operation leaves first, last
 * and count in step: an empty list has two null pointers and a count of 0.
 */
#include "cards/linkedlist.h"

#include <new>

#include "console/stop.h"

// Nodes are freed with delete in removeAll, so a replacement for this source must also hand out
// nodes made with new.
ListNode* allocateListNodeFromHeap() {
    return new (std::nothrow) ListNode{0, nullptr};
}

// A seam for tests (see the README), the one global of its kind.
// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
ListNode* (*allocateListNode)() = allocateListNodeFromHeap;
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

namespace {

// The code after the null check relies on stop not returning. `check` is only the text passed on
// to it.
ListNode* newNodeOrStop(int value, const char* check) {
    ListNode* node = allocateListNode();
    if (node == nullptr) {
        stop(check, "linkedlist", "out of memory for a list node");
    }
    node->value = value;
    node->next = nullptr;
    return node;
}

}  // namespace

LinkedList::LinkedList(const LinkedList& source) {
    copyFrom(source);
}

LinkedList& LinkedList::operator=(const LinkedList& source) {
    // Without this test, assigning a list to itself would free the nodes it is about to copy.
    if (this != &source) {
        removeAll();
        copyFrom(source);
    }
    return *this;
}

LinkedList::LinkedList(LinkedList&& source) noexcept {
    takeFrom(source);
}

LinkedList& LinkedList::operator=(LinkedList&& source) noexcept {
    if (this != &source) {
        removeAll();
        takeFrom(source);
    }
    return *this;
}

LinkedList::~LinkedList() {
    removeAll();
}

// Overwrites the pointers without freeing anything, so this list must already be empty or its
// nodes would leak.
void LinkedList::takeFrom(LinkedList& source) {
    count = source.count;
    first = source.first;
    last = source.last;
    source.count = 0;
    source.first = nullptr;
    source.last = nullptr;
}

void LinkedList::copyFrom(const LinkedList& source) {
    // Built apart and taken over whole: a stop halfway through unwinds with
    // the nodes made so far freed and this list still empty.
    LinkedList copy;
    for (const ListNode* from = source.first; from != nullptr; from = from->next) {
        ListNode* node =
            newNodeOrStop(from->value, from == source.first ? "first != NULL" : "newNode!= NULL");
        if (copy.last == nullptr) {
            copy.first = node;
        } else {
            copy.last->next = node;
        }
        copy.last = node;
        ++copy.count;
    }
    // This empties the local list, so its destructor frees none of the nodes handed over.
    takeFrom(copy);
}

void LinkedList::insertFront(const int& value) {
    ListNode* node = newNodeOrStop(value, "newNode != NULL");
    node->next = first;
    first = node;
    ++count;
    // Only the first insertion sets last: after inserting 3 and then 5, first is 5 and last is
    // still 3.
    if (last == nullptr) {
        last = node;
    }
}

bool LinkedList::contains(const int& value) const {
    for (const ListNode* node = first; node != nullptr; node = node->next) {
        if (node->value == value) {
            return true;
        }
    }
    return false;
}

void LinkedList::removeAll() {
    while (first != nullptr) {
        // The link is read before the delete, as the node cannot be used afterwards.
        ListNode* next = first->next;
        delete first;
        first = next;
    }
    last = nullptr;
    count = 0;
}
