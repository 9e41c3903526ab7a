// The suggestion: choosing, confirming, bringing the suspect and the weapon
// into the room, and the disproving card's code number.
#include "cards/suggestion.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "board/board.h"
#include "board/geometry.h"
#include "board/looks.h"
#include "board/placement.h"
#include "cards/card.h"
#include "cards/pickers.h"
#include "cards/random.h"
#include "console/console.h"
#include "console/fanout.h"
#include "console/screenbuffer.h"
#include "flow/player.h"
#include "support/datadir.h"
#include "support/dialogue.h"
#include "support/handboard.h"
#include "support/terminalscreen.h"
#include "support/transcript.h"
#include "table/reads.h"
#include "table/seating.h"
#include "table/table.h"

namespace {

constexpr int kLoft = 6;
constexpr int kGameRoom = 5;

// Raw draws on either side of 1/3 and 2/3 of 32767 (neither is a whole
// number), and the two ends.
const int kRaws[6] = {0, 10922, 10923, 21844, 21845, 32767};

// drawRaw is a plain function pointer and cannot carry state, so the script and its position are
// kept here, where scriptedDraw can reach them.
std::vector<int> script;
size_t drawsMade = 0;

// An unexpected draw fails the test but still returns 0, so the code under test can run on. Such a
// draw is not counted in drawsMade.
int scriptedDraw() {
    if (drawsMade >= script.size()) {
        ADD_FAILURE() << "more random draws than scripted";
        return 0;
    }
    return script[drawsMade++];
}

// Replaces the source of raw draws for its lifetime and puts the former one back at the end. The
// script is shared, so two of these must not be alive together: the second would overwrite the
// script of the first.
class ScriptedDraws {
  public:
    // old_ is set before the body runs, so it holds the earlier source and not scriptedDraw.
    explicit ScriptedDraws(std::vector<int> raws) : old_(drawRaw) {
        script = std::move(raws);
        drawsMade = 0;
        drawRaw = scriptedDraw;
    }
    ~ScriptedDraws() { drawRaw = old_; }
    size_t made() const { return drawsMade; }

  private:
    int (*old_)();
};

// All 21 cards in kind and item order.
std::vector<Card> allCards() {
    std::vector<Card> cards;
    for (int kind = Suspect; kind <= Room; ++kind) {
        for (int item = 1; item <= itemCount(kind); ++item) {
            cards.push_back({kind, item});
        }
    }
    return cards;
}

// A sheet that puts card i (in kind and item order) at position
// (i * step + 3) mod 21, so that different steps give different numbers.
CodeSheet sheet(int step) {
    CodeSheet result{};
    const std::vector<Card> cards = allCards();
    // The step must share no factor with 21, or two cards would land on one position and leave
    // others empty; the tests use 2 and 5. With step 5, suspect 3 is card i = 2 and goes to index
    // 13, code number 14. With step 2 it goes to index 7, number 8.
    for (int i = 0; i < kCardCount; ++i) {
        result[(i * step + 3) % kCardCount] = cards[i];
    }
    return result;
}

// Searches the sheet on its own instead of calling codeNumberOf, so the expected numbers do not
// depend on the look-up the game uses. The result counts from 1.
int positionOn(const CodeSheet& codes, int kind, int item) {
    for (int i = 0; i < kCardCount; ++i) {
        if (codes[i].kind == kind && codes[i].item == item) {
            return i + 1;
        }
    }
    ADD_FAILURE() << "card " << kind << "/" << item << " is not on the sheet";
    return 0;
}

// Takes the menu text from the function that prints it, so the expected questions follow changes
// to the menus. Tests also call this while their own Transcript is open, so the inner capture must
// not leak into the outer one.
std::string printed(void (*show)()) {
    Transcript screen;
    show();
    return screen.text();
}

// The seven slots with every token on its starting square, except Ann
// (suspect 5, Miss Fairfax), who stands in a room. Bob (suspect 1) plays;
// Cy (suspect 2) has been put out by a wrong accusation.
struct Table {
    Board board = handBoard();
    Player slots[kSlotCount];
    Player ann;  // the turn's working copy of slot 5

    explicit Table(int room = kLoft) {
        const char* names[7] = {"Computer", "Bob", "Cy", "Computer", "Computer", "Ann", "Computer"};
        for (int k = 0; k <= 6; ++k) {
            // Cy has a person's name but is not in play, which lets the tests tell a card held by
            // a player who is out from one held by Bob.
            slots[k].setCharacter(names[k], k, k == 1 || k == 5);
            // Ann's sheet differs from the others, so a number read from the wrong player's sheet
            // shows up: the Loft is number 5 on hers and 17 on theirs.
            slots[k].codeSheet = sheet(k == 5 ? 5 : 2);
            if (k == 5) {
                putInRoom(board, slots[k], room);
            } else if (k > 0) {
                putInCorridor(board, slots[k], slots[k].getX(), slots[k].getY());
            }
        }
        // Copied only after slot 5 has its sheet and its square. From here on the two are
        // separate, and a change to one does not reach the other.
        ann = slots[5];
        // All three flags start raised so that the tests can see makeSuggestion lower them.
        ann.canRoll = true;
        ann.canSuggest = true;
        ann.canUsePassage = true;
    }

    void deal(const std::vector<Card>& cards, int slot) {
        for (const Card& card : cards) {
            slots[slot].addCard(card.kind, card.item);
            // ann was copied when the table was built, so a card added to slot 5 alone would be
            // missing from the hand that makeSuggestion is given.
            if (slot == 5) {
                ann.addCard(card.kind, card.item);
            }
        }
    }

    void suggest(Transcript& screen) {
        makeSuggestion(ann, slots[0], board, screen.table(), slots);
    }

    // Draws the board as it is at the moment of the call. Tests that need the picture from before
    // the placement must store the result first.
    std::string redraw() const { return CLS + drawn(board); }
};

std::string heading() {
    return A(10) + "\n        SUGGESTION:\n\n" + A(7);
}

std::string suspectQuestion() {
    return heading() + "        Suspects:\n" + printed(showSuspectMenu) +
           "\n        Enter suspect code:  ";
}

std::string weaponQuestion() {
    return heading() + "        Weapons:\n" + printed(showWeaponMenu) +
           "\n        Enter weapon code:  ";
}

// The sentence uses the announced names, which can differ from those in the listings: "Gameroom"
// here, but "Game Room" in a hand.
std::string announcement(const std::string& suggested) {
    return heading() + "\n        Ann suggests that:\n        " + suggested + "\n" +
           "        Is this correct? (y/n)  ";
}

std::string disprovedBy(int number) {
    return "\n        Sorry, Ann, but I can disprove your suggestion by code number " +
           std::to_string(number) + "\n";
}

const std::string kCannotDisprove =
    "\n        Congrats, Ann!  Your suggestion cannot be disproven!\n";

// The length is compared first, because for a shorter text the subtraction would wrap round to a
// huge position.
bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST(Suggestion, AsksConfirmsPlacesAndAnswersUnderFreshBoards) {
    Table table(kGameRoom);
    table.deal({{Weapon, 5}}, 5);
    table.slots[0].addCard(Suspect, 6);
    table.slots[0].addCard(Weapon, 1);
    table.slots[0].addCard(Room, 9);
    const Board before = table.board;
    const std::string redrawBefore = table.redraw();
    // The expected board comes from running placeSuggested on copies of the board and the slots,
    // so the real table is untouched until the suggestion itself is made.
    Board expected = table.board;
    Player expectedSlots[7];
    for (int k = 0; k <= 6; ++k) {
        expectedSlots[k] = table.slots[k];
    }
    placeSuggested(kGameRoom, 6, 5, expectedSlots, expected);

    ScriptedDraws draws({0});
    Transcript screen;
    // Each pair holds the text printed up to a wait for input and the keys then given; rest()
    // returns what was printed after the last one. The first question comes without a redraw, the
    // later ones each under a fresh board.
    Dialogue dialogue(
        screen,
        {
            {suspectQuestion(), "6\n"},
            {redrawBefore + weaponQuestion(), "5\n"},
            {redrawBefore + announcement("Ms Ashby used the Fire Iron in the Gameroom."), "y\n"},
        });
    table.suggest(screen);

    // Ms. Ashby is in play for nobody, the solution holds room 9 and Ann the
    // Fire Iron: only the Game Room is left to disprove.
    EXPECT_EQ(dialogue.rest(), CLS + drawn(expected) +
                                   disprovedBy(positionOn(table.ann.codeSheet, Room, kGameRoom)));
    // One draw is made even though only one card is left to choose from.
    EXPECT_EQ(draws.made(), 1u);
    EXPECT_TRUE(sameBoard(table.board, expected));

    // Ms. Ashby's token and the Fire Iron stand in the Game Room; her corridor
    // square is free again.
    const Square token = suspectSquare(kGameRoom, 6);
    const Square fireIron = weaponSquare(kGameRoom, 5);
    EXPECT_EQ(table.slots[6].getX(), token.x);
    EXPECT_EQ(table.slots[6].getY(), token.y);
    EXPECT_TRUE(table.slots[6].movedBySuggestion);
    EXPECT_FALSE(table.slots[5].movedBySuggestion);
    EXPECT_EQ(lookOf(table.board[token.x][token.y]),
              look(showTokenPlaced, table.slots[6].getSuspect(), false));
    EXPECT_EQ(lookOf(table.board[fireIron.x][fireIron.y]), look(showWeapon, 5));
    // Her slot already holds the new position, so the square she left is written out as
    // coordinates.
    EXPECT_EQ(lookOf(table.board[2][16]), look(showEmptyCorridor));
    // Makes sure the suggestion changed the board at all, since the comparison with expected would
    // also pass if neither had changed.
    EXPECT_FALSE(sameBoard(table.board, before));

    EXPECT_FALSE(table.ann.canRoll);
    EXPECT_FALSE(table.ann.canSuggest);
    EXPECT_FALSE(table.ann.canUsePassage);
}

// The 3 answers the suspect question and the 4 left in the line answers the weapon question. That
// question is still printed, but the next wait comes only at the confirmation, so the second
// exchange holds two redraws and two texts.
TEST(Suggestion, DigitsTypedAheadAnswerTheNextQuestionWithoutWaiting) {
    Table table;
    const std::string redraw = table.redraw();
    ScriptedDraws draws({0});
    Transcript screen;
    Dialogue dialogue(screen, {
                                  {suspectQuestion(), "34\n"},
                                  {redraw + weaponQuestion() + redraw +
                                       announcement("Mr. Tully used the Cord in the Loft."),
                                   "y\n"},
                              });
    table.suggest(screen);
    // Nobody holds Mr. Tully, tried first.
    EXPECT_TRUE(
        endsWith(dialogue.rest(), disprovedBy(positionOn(table.ann.codeSheet, Suspect, 3))));
}

// A wrong weapon repeats only the weapon question and keeps the suspect already chosen. The
// answers 7 and 0 lie just outside the valid range of 1 to 6 on either side.
TEST(Suggestion, WrongAnswerWaitsForReturnThenAsksAgainUnderAFreshBoard) {
    Table table;
    const std::string redraw = table.redraw();
    ScriptedDraws draws({0});
    Transcript screen;
    Dialogue dialogue(screen,
                      {
                          {suspectQuestion(), "a\n"},
                          {"       INVALID SUSPECT!  Press [return] to restart.\n", "\n"},
                          {redraw + suspectQuestion(), "3\n"},
                          {redraw + weaponQuestion(), "7\n"},
                          {"        INVALID WEAPON!  Press [return] to restart.\n", "\n"},
                          {redraw + weaponQuestion(), "0\n"},
                          {"        INVALID WEAPON!  Press [return] to restart.\n", "\n"},
                          {redraw + weaponQuestion(), "4\n"},
                          {redraw + announcement("Mr. Tully used the Cord in the Loft."), "y\n"},
                      });
    table.suggest(screen);
    dialogue.rest();  // checks that every exchange was played
}

// "N" and "x" both start over at the suspect question, without a redraw, while a capital "Y" is
// accepted like "y".
TEST(Suggestion, AnythingButYesStartsOverUnderTheQuestionKeepingNothing) {
    Table table;
    // The solution equals the last choice exactly. If suspect 3 or weapon 2 were kept from a
    // refused round, that card could be disproved and the ending would differ.
    table.slots[0].addCard(Suspect, 1);
    table.slots[0].addCard(Weapon, 4);
    table.slots[0].addCard(Room, kLoft);
    const std::string redraw = table.redraw();
    ScriptedDraws draws({0});
    Transcript screen;
    Dialogue dialogue(
        screen,
        {
            {suspectQuestion(), "3\n"},
            {redraw + weaponQuestion(), "4\n"},
            {redraw + announcement("Mr. Tully used the Cord in the Loft."), "N\n"},
            {suspectQuestion(), "1\n"},
            {redraw + weaponQuestion(), "2\n"},
            {redraw + announcement("Col. Bramley used the Paperweight in the Loft."), "x\n"},
            {suspectQuestion(), "1\n"},
            {redraw + weaponQuestion(), "4\n"},
            {redraw + announcement("Col. Bramley used the Cord in the Loft."), "Y\n"},
        });
    // The flags are down from the first question on, also after a restart,
    // and nothing is drawn at random before the confirmation.
    dialogue.atEachWait([&] {
        EXPECT_FALSE(table.ann.canRoll);
        EXPECT_FALSE(table.ann.canSuggest);
        EXPECT_FALSE(table.ann.canUsePassage);
        EXPECT_EQ(draws.made(), 0u);
    });
    table.suggest(screen);

    // Only the last choice counts: exactly the solution, and only Col.
    // Bramley was brought into the Loft.
    EXPECT_TRUE(endsWith(dialogue.rest(), kCannotDisprove));
    EXPECT_EQ(draws.made(), 1u);
    EXPECT_TRUE(table.slots[1].movedBySuggestion);
    EXPECT_FALSE(table.slots[3].movedBySuggestion);
    const Square cord = weaponSquare(kLoft, 4);
    const Square paperweight = weaponSquare(kLoft, 2);
    EXPECT_EQ(lookOf(table.board[cord.x][cord.y]), look(showWeapon, 4));
    // The refused Paperweight must leave its square as it is on a new board, which shows that
    // nothing is placed before the confirmation.
    EXPECT_EQ(lookOf(table.board[paperweight.x][paperweight.y]),
              lookOf(handBoard()[paperweight.x][paperweight.y]));
    EXPECT_EQ(table.slots[3].getX(), startingSquare(3).x);
    EXPECT_EQ(table.slots[3].getY(), startingSquare(3).y);
}

// Cards written "S3 W4 R6": kind letter and item number.
std::vector<Card> cards(const std::string& text) {
    std::vector<Card> result;
    // Each card takes three characters: letter, digit, blank. The test on at + 1 lets the last
    // card do without its blank and makes an empty text give no cards. One digit is enough, as
    // item numbers end at 9.
    for (size_t at = 0; at + 1 < text.size(); at += 3) {
        const int kind = text[at] == 'S' ? Suspect : (text[at] == 'W' ? Weapon : Room);
        result.push_back({kind, text[at + 1] - '0'});
    }
    return result;
}

// Ann suggests Mr. Tully with the Cord in the Loft (S3 W4 R6). Each case
// tells where the cards lie and, for each raw draw of kRaws, which card's
// number is shown: S the suspect's, W the weapon's, R the room's, - none.
struct DisprovalCase {
    const char* what;
    const char* solution;
    const char* ann;
    const char* bob;    // in play
    const char* cy;     // out of play
    // The bars in the raw values mark the thirds: letters 1 and 2 belong to the lowest third of
    // the range, 3 and 4 to the middle, 5 and 6 to the highest.
    const char* shown;  // per raw: 0, 10922 | 10923, 21844 | 21845, 32767
};

// The draw picks a starting card by thirds: suspect, weapon, room. If that card cannot disprove,
// the next in this order is tried, going round from the room to the suspect. With suspect and
// weapon available, 21845 starts at the room, finds it in the solution and goes on to the suspect,
// hence "SSWWSS". With suspect and room, 10923 starts at the weapon, which Ann holds, and moves on
// to the room, hence "SSRRRR".
const DisprovalCase kDisprovalCases[] = {
    {"only the suspect, held by Bob", "S1 W1 R6", "W4", "S3", "", "SSSSSS"},
    {"only the weapon, held by Bob", "S3 W1 R6", "", "W4", "", "WWWWWW"},
    {"only the room, held by Bob", "S3 W4 R1", "", "R6", "", "RRRRRR"},
    {"only a card dealt to nobody", "S1 W1 R6", "W4", "S2", "", "SSSSSS"},
    {"only a card of a player out of play", "S3 W1 R6", "", "", "W4", "WWWWWW"},
    {"suspect or weapon, the room in the solution", "S1 W1 R6", "", "S3", "W4", "SSWWSS"},
    {"weapon or room, the suspect in the solution", "S3 W1 R1", "", "", "", "WWWWRR"},
    {"suspect or room, Ann holds the weapon", "S1 W1 R1", "W4", "", "", "SSRRRR"},
    {"any of the three", "S1 W1 R1", "", "", "", "SSWWRR"},
    {"all three in Ann's hand", "S1 W1 R1", "S3 W4 R6", "", "", "------"},
    {"exactly the solution", "S3 W4 R6", "", "S1 W1", "", "------"},
    {"the solution's suspect, Ann's weapon and room", "S3 W1 R1", "W4 R6", "", "", "------"},
};

TEST(Suggestion, ShowsTheDisprovingCardsNumberFromTheSuggestersOwnSheet) {
    // Indexed by kind, like items below. Position 0 belongs to no kind, so "-" never matches in
    // the loop and the expected text stays the one for a suggestion that cannot be disproved.
    const char kinds[] = "-SWR";
    {
        // The cases tell the three cards apart only by their numbers.
        const Table table;
        const int suspect = positionOn(table.ann.codeSheet, Suspect, 3);
        const int weapon = positionOn(table.ann.codeSheet, Weapon, 4);
        const int room = positionOn(table.ann.codeSheet, Room, kLoft);
        // On Ann's sheet the numbers are 14, 7 and 5. If two were equal, a wrong card could pass
        // unnoticed.
        ASSERT_TRUE(suspect != weapon && weapon != room && room != suspect);
    }
    for (const DisprovalCase& c : kDisprovalCases) {
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(std::string(c.what) + ", raw draw " + std::to_string(kRaws[i]));
            // Built anew for each draw, because a suggestion moves tokens and lowers Ann's flags.
            Table table;
            table.deal(cards(c.solution), 0);
            table.deal(cards(c.ann), 5);
            table.deal(cards(c.bob), 1);
            table.deal(cards(c.cy), 2);
            const int items[4] = {0, 3, 4, kLoft};

            ScriptedDraws draws({kRaws[i]});
            Transcript screen("3\n4\ny\n");
            table.suggest(screen);

            std::string expected = kCannotDisprove;
            for (int kind = Suspect; kind <= Room; ++kind) {
                if (c.shown[i] == kinds[kind]) {
                    expected = disprovedBy(positionOn(table.ann.codeSheet, kind, items[kind]));
                }
            }
            const std::string text = screen.text();
            // The redraw is taken after the suggestion, so it must show the suspect and the weapon
            // already in the room when the answer appears.
            EXPECT_TRUE(endsWith(text, table.redraw() + expected))
                << text.substr(text.size() > 120 ? text.size() - 120 : 0);
            // The number of draws stays at one in all cases, including those where no card can
            // disprove, so the outcome does not shift the later random sequence.
            EXPECT_EQ(draws.made(), 1u);
        }
    }
}

TEST(Suggestion, OutsideARoomAsksNothing) {
    Table table;
    // Only the working copy is moved; the board still shows her token in the Loft. The suggestion
    // must therefore go by the player's coordinates.
    table.ann.setPosition(12, 12);  // a corridor square
    const Board before = table.board;
    // With an empty script, even a single draw would fail the test.
    ScriptedDraws draws({});
    Transcript screen("3\n4\ny\n");
    table.suggest(screen);
    EXPECT_EQ(screen.text(), "");
    EXPECT_EQ(screen.keysLeft(), "3\n4\ny\n");
    EXPECT_EQ(draws.made(), 0u);
    EXPECT_TRUE(sameBoard(table.board, before));
    // The flags go down even though no question was asked.
    EXPECT_FALSE(table.ann.canRoll);
    EXPECT_FALSE(table.ann.canSuggest);
    EXPECT_FALSE(table.ann.canUsePassage);
}

TEST(Suggestion, NamesTheRoomOfTheSquareOnTheShippedBoard) {
    DataDir dir;
    Board board;
    loadBoard(board);
    Player slots[kSlotCount];
    for (int k = 0; k <= 6; ++k) {
        slots[k].setCharacter(k == 5 ? "Ann" : "Computer", k, k == 5);
    }
    for (int room = 1; room <= kRoomCount; ++room) {
        SCOPED_TRACE(room);
        const Square square = suspectSquare(room, 5);
        Player ann = slots[5];
        ann.setPosition(square.x, square.y);
        ScriptedDraws draws({0});
        // The "n" refuses the suggestion and leads back to the suspect question, where the keys
        // run out and InputEnded is thrown. Nothing is confirmed, so no token is placed and one
        // board can serve all nine rooms.
        Transcript screen("1\n1\nn\n");
        EXPECT_THROW(makeSuggestion(ann, slots[0], board, screen.table(), slots), InputEnded);
        const std::string named = std::string(" in the ") + announcedName(Room, room) + ".\n";
        EXPECT_NE(screen.text().find(named), std::string::npos);
    }
}

}  // namespace

namespace {

// Told that nobody else sees Ann's screen, the answer names the card beside
// its code number: at a hosted table, on her seat's screen alone (Bob's at
// the host's terminal, and the public one, read the plain line); in a
// transcript, which shows no aids, nowhere.
TEST(Suggestion, TheCardNamedBesideItsNumberGoesToTheSuggestersSeatAlone) {
    // One viewer's screen: the buffer writes its output into sink, and the terminal turns that
    // output into readable text. sink is declared before the buffer that is given its address, so
    // it is built first and destroyed last.
    struct Screen {
        std::string sink;
        ScreenBuffer buffer{ScreenMode::Model, &sink};
        TerminalScreen terminal{100, 50};
        std::string shown() {
            // Pending output has to reach sink before it is fed to the terminal. sink is then
            // emptied, so a second call would not feed the same output twice.
            buffer.flushPending();
            terminal.feed(sink);
            sink.clear();
            return terminal.text();
        }
    };
    const auto setUp = [](Table& cards) {
        cards.deal({{Weapon, 5}}, 5);
        cards.slots[0].addCard(Suspect, 6);
        cards.slots[0].addCard(Weapon, 1);
        cards.slots[0].addCard(Room, 9);
    };
    Table cards(kGameRoom);
    setUp(cards);
    const std::string line =
        "by code number " + std::to_string(positionOn(cards.ann.codeSheet, Room, kGameRoom));
    {
        // Screen 0 is the host's, screen 1 belongs to seat 2, where Ann sits, and screen 2 is the
        // public one.
        Screen screens[3];
        ScreenFanOut fanOut;
        fanOut.setScreen(kHostSeat, &screens[0].buffer);
        fanOut.setScreen(2, &screens[1].buffer);
        fanOut.setPublicScreen(&screens[2].buffer);
        for (Screen& screen : screens) {
            // The size matches the terminal model above, so lines break at the same places in
            // both.
            screen.buffer.resize(100, 50);
            screen.buffer.assumeCleared(7);
        }
        Console console(screens[0].buffer);
        std::istringstream keys("6\n5\ny\n");
        // std::cin reads the scripted keys from here on. It must get its own buffer back before
        // keys is destroyed, or it would be left pointing at a buffer that no longer exists.
        std::streambuf* in = std::cin.rdbuf(keys.rdbuf());
        std::streambuf* out = std::cout.rdbuf();
        {
            ::Table table(console);
            // This table is the console's global Table class, written with :: because the fixture
            // of the same name hides it here.
            table.showOn(&fanOut);
            SeatingHooks hooks;
            hooks.registrationSeats = [] { return 2; };
            table.seating().setHooks(std::move(hooks));
            table.seating().seatPlayer(1, kHostSeat);
            table.seating().seatPlayer(5, 2);
            ScriptedDraws draws({0});
            makeSuggestion(cards.ann, cards.slots[0], cards.board, table, cards.slots, true);
            // The named card goes to one seat only, so the fan-out must be back to addressing
            // everybody afterwards, or later output would miss the other screens.
            EXPECT_TRUE(fanOut.everyoneAddressed());
            // Detaches the fan-out while both it and the table still exist.
            table.showOn(nullptr);
        }
        std::cout.rdbuf(out);
        std::cin.rdbuf(in);
        for (int i = 0; i < 3; ++i) {
            const std::string text = screens[i].shown();
            SCOPED_TRACE("screen " + std::to_string(i));
            // The line break is part of the search: on screens 0 and 2 it must follow the number
            // directly, so a card name shown there would fail the test. Only screen 1 has " (the
            // Game Room)" in between.
            EXPECT_NE(text.find(line + (i == 1 ? " (the Game Room)\n" : "\n")), std::string::npos)
                << text;
        }
    }
    // A second table, because the first suggestion has already moved the token and the weapon and
    // lowered Ann's flags. The last argument is true again, so the missing name is due to the
    // transcript alone.
    Table plain(kGameRoom);
    setUp(plain);
    ScriptedDraws draws({0});
    Transcript screen("6\n5\ny\n");
    makeSuggestion(plain.ann, plain.slots[0], plain.board, screen.table(), plain.slots, true);
    EXPECT_TRUE(endsWith(screen.text(),
                         "\n        Sorry, Ann, but I can disprove your suggestion " + line + "\n"))
        << screen.text();
}

}  // namespace
