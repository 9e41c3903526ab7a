/*
 * Checks the linked list's order, copying, moving and behaviour when memory runs out. Contents are
 * read by walking the nodes from the head, while size and tail are checked separately because an
 * operation could keep the chain right and still leave them stale. Node addresses tell a deep copy
 * from a move, and a replaceable allocator makes node creation fail at a chosen point.
 */
#include "cards/linkedlist.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/stopmessage.h"

namespace {

std::vector<int> values(const LinkedList& list) {
    std::vector<int> out;
    for (const ListNode* node = list.head(); node != nullptr; node = node->next) {
        out.push_back(node->value);
    }
    return out;
}

TEST(LinkedList, InsertFrontReversesInsertionOrder) {
    LinkedList list;
    list.insertFront(3);
    list.insertFront(1);
    list.insertFront(2);
    EXPECT_EQ(values(list), (std::vector<int>{2, 1, 3}));
    EXPECT_EQ(list.size(), 3);
    // Fatal, unlike the checks around it, because the next lines dereference the tail.
    ASSERT_NE(list.tail(), nullptr);
    EXPECT_EQ(list.tail()->value, 3);
    EXPECT_EQ(list.tail()->next, nullptr);
}

TEST(LinkedList, Contains) {
    LinkedList list;
    EXPECT_FALSE(list.contains(0));
    // Duplicates are kept: inserting 4 twice gives size 2.
    list.insertFront(4);
    list.insertFront(4);
    EXPECT_TRUE(list.contains(4));
    EXPECT_FALSE(list.contains(5));
    EXPECT_EQ(list.size(), 2);
}

TEST(LinkedList, CopiesAreDeepAndKeepOrder) {
    LinkedList source;
    for (int v : {5, 6, 7}) {
        source.insertFront(v);
    }
    LinkedList copy(source);
    EXPECT_EQ(values(copy), values(source));
    EXPECT_EQ(copy.size(), 3);
    EXPECT_EQ(copy.tail()->value, 5);
    // Both lists are changed after the copy, so any shared node would show up in one of them.
    // Inserting 5, 6, 7 reads back as 7, 6, 5, and the 9 goes in front of the copy alone.
    copy.insertFront(9);
    source.removeAll();
    EXPECT_EQ(values(copy), (std::vector<int>{9, 7, 6, 5}));
    EXPECT_TRUE(values(source).empty());

    LinkedList assigned;
    assigned.insertFront(1);
    assigned = copy;
    EXPECT_EQ(values(assigned), values(copy));
    EXPECT_NE(assigned.head(), copy.head());
}

TEST(LinkedList, AssigningEmptyOrSelf) {
    LinkedList target;
    target.insertFront(1);
    target.insertFront(2);
    const LinkedList empty;
    target = empty;
    EXPECT_EQ(target.size(), 0);
    EXPECT_EQ(target.head(), nullptr);
    EXPECT_EQ(target.tail(), nullptr);

    target.insertFront(8);
    LinkedList& alias = target;
    // Self-assignment must keep the 8; freeing the target's nodes before copying from the source
    // would lose it.
    target = alias;
    EXPECT_EQ(values(target), (std::vector<int>{8}));
}

TEST(LinkedList, MovesTakeTheNodesAndLeaveTheSourceEmpty) {
    LinkedList source;
    for (int v : {4, 5, 6}) {
        source.insertFront(v);
    }
    // Noted before the move so that the addresses can be compared: equal pointers prove the nodes
    // were handed over, not copied.
    const ListNode* head = source.head();
    const ListNode* tail = source.tail();

    LinkedList moved(std::move(source));
    EXPECT_EQ(moved.head(), head);
    EXPECT_EQ(moved.tail(), tail);
    EXPECT_EQ(moved.size(), 3);
    EXPECT_EQ(source.size(), 0);
    EXPECT_EQ(source.head(), nullptr);
    EXPECT_EQ(source.tail(), nullptr);
    // The emptied source is a list like any other.
    source.insertFront(1);
    EXPECT_EQ(values(source), (std::vector<int>{1}));
    EXPECT_EQ(source.tail()->value, 1);

    // The target's own nodes go; the sanitizer build sees any that leak.
    LinkedList target;
    target.insertFront(9);
    target = std::move(moved);
    EXPECT_EQ(values(target), (std::vector<int>{6, 5, 4}));
    EXPECT_EQ(target.tail(), tail);
    EXPECT_EQ(moved.head(), nullptr);
    EXPECT_EQ(moved.size(), 0);

    LinkedList& alias = target;
    // Moving a list onto itself must neither free nor detach its own nodes.
    target = std::move(alias);
    EXPECT_EQ(values(target), (std::vector<int>{6, 5, 4}));
}

// A node source that runs out after a number of nodes.
int nodesLeft = 0;
ListNode* scarceNode() {
    // With nodesLeft at 1, the first call passes the test and leaves 0, and the second returns
    // null. The count drops on failed calls too, so each case sets it afresh.
    if (nodesLeft-- <= 0) {
        return nullptr;
    }
    return allocateListNodeFromHeap();
}

struct FailureCase {
    // Doubles as the selector: the text "insertFront" picks the insertion, and other texts pick
    // the copy.
    const char* what;
    int nodesAvailable;
    const char* diagnostic;
};

// A stop halfway through leaves the lists whole: the source as it was, a
// copy's nodes made so far freed (a leak shows under the sanitizers).
TEST(LinkedList, AllocationFailureStopsNamingTheCheck) {
    const FailureCase cases[] = {
        {"insertFront", 0, "check failed: newNode != NULL (in linkedlist)"},
        {"first node of a copy", 0, "check failed: first != NULL (in linkedlist)"},
        {"later node of a copy", 1, "check failed: newNode!= NULL (in linkedlist)"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Built while the normal allocator is in place, so its two nodes don't use up the scarce
        // supply. Copying it needs two nodes: with none available the first fails, with one the
        // second does.
        LinkedList source;
        source.insertFront(1);
        source.insertFront(2);
        nodesLeft = c.nodesAvailable;
        allocateListNode = scarceNode;
        const std::string message = stopMessage([&] {
            if (std::string(c.what) == "insertFront") {
                source.insertFront(3);
            } else {
                LinkedList copy(source);
            }
        });
        // Put back before the next case, whose source list needs real nodes again.
        allocateListNode = allocateListNodeFromHeap;
        EXPECT_EQ(message, std::string(c.diagnostic) + ": out of memory for a list node");
        EXPECT_EQ(values(source), (std::vector<int>{2, 1}));
        EXPECT_EQ(source.size(), 2);
    }
}

}  // namespace
