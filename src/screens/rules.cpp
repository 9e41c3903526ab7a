/*
 * Prints the rules of the game as a run of screens, each made of the instructions picture and a
 * block of coloured text below it. The text is data: kPages holds the pages in reading order, each
 * a list of pieces with one attribute apiece, and showRules walks that table, setting the
 * attribute and writing the text piece by piece. A page also says how to wait for RETURN, and the
 * loop clears the screen between pages. Rewording a page therefore needs a change in the table
 * alone.
 */
#include "screens/rules.h"

#include <iostream>
#include <vector>

#include "screens/graphic.h"
#include "table/reads.h"
#include "table/table.h"

namespace {

constexpr int kHeading = 1;
// Marks a section inside a subject and has no rule line under it. The page on secret passages
// carries on GAME PLAY, so it opens with this and not with kHeading.
constexpr int kSubHeading = 4;
// The same 7 that showGraphic leaves set. Every page ends with a piece in it, so the wait for
// RETURN and the caller after the last page start from 7; nothing here resets the attribute after
// a page that ends in another.
constexpr int kBody = 7;
constexpr int kExample = 9;
constexpr int kRuleColour = 10;
// For the bracketed letter of a key. The next piece carries the rest of the word: "[R]" and "oll
// the die" read as "[R]oll the die". The letters R, P, S and A are also the ones turnMenu accepts,
// so a change of key there has to be made in the text here too.
constexpr int kKey = 13;

// Eight blanks bring the rule to the left edge of the body text, and its own line end starts the
// next piece on a fresh line.
const char* const kRuleLine =
    "        =============================================================\n";

// A run of text in one attribute.
struct Piece {
    int attribute;
    // Points at a string literal, which lasts for the whole run, so copying a piece copies no
    // text. Nothing wraps or indents it when it is printed: it has to bring its own blanks and
    // line ends, and without a final line end the next piece goes on in the same line.
    const char* text;
};

// One rules page below the instructions picture, and how many characters it
// reads before the next page.
struct Page {
    // Written one after another with nothing put between. A change of attribute needs a new piece
    // even in mid-sentence, hence the many short ones on the GAME PLAY page.
    std::vector<Piece> pieces;
    // A choice of wait and not a loop count: showRules asks whether it is above 0 and whether it
    // is 2, so a 3 would wait just as a 1 does.
    int reads;
};

// The last page alone has 0 reads. A page put after it would need that 0 changed to 1, or the
// former last page would be cleared as soon as it was printed.
const std::vector<Page> kPages = {
    // The first page's extra read takes the line end left by the answer to the
    // instructions question.
    {{{kHeading, "\n\n        THE STORY\n"},
      {kRuleColour, kRuleLine},
      {kBody,
       "        Mr. Lyman was a wealthy man who loved company, or at least he\n"
       "        loved an audience.  Time and again he invited his friends to\n"
       "        lavish dinner parties at his mansion by the river, kept them\n"
       "        at the table for hours, bored them with his endless stories\n"
       "        and insulted them between the courses.\n"
       "\n"
       "        One stormy night, when dinner was over at last, the guests\n"
       "        escaped up the stairs to the Attic while their host stayed\n"
       "        behind.  Not long afterwards the butler came up to tell them\n"
       "        that Mr. Lyman's body had been found somewhere in the mansion,\n"
       "        and that nobody was to leave the house until morning.\n"
       "\n"
       "        You are one of the six guests who were there that night.  Your\n"
       "        task is to find out who killed Mr. Lyman, with which weapon,\n"
       "        and in which room of the mansion the deed was done.\n"
       "\n"}},
     2},
    {{{kHeading, "\n\n        THE SETUP\n"},
      {kRuleColour, kRuleLine},
      {kBody,
       "        Before the game begins, each player in turn types a name and\n"
       "        then picks one of the six suspects to play.  The name is the\n"
       "        one that goes into the list of winners, so choose it with\n"
       "        care.  When everybody has a suspect, type \"x\" at the name\n"
       "        prompt to stop registering and start the game.\n"
       "\n"
       "        The computer then shuffles the cards of the six suspects, the\n"
       "        six weapons and the nine rooms.  It secretly sets aside one\n"
       "        card of each kind: who did it, with what, and where.  The rest\n"
       "        of the cards are dealt out among the players.  Each player\n"
       "        needs a blank notebook sheet to keep track of the game; print\n"
       "        one from the notebook.txt file that comes with the game, and\n"
       "        keep it out of sight of the others.  Next a screen names one\n"
       "        player and asks everyone else to look away.  That player alone\n"
       "        reads the cards he or she was dealt and writes them down, then\n"
       "        copies the code that will be used in disproving suggestions,\n"
       "        and presses [RETURN] when finished.  The same screens then\n"
       "        follow for the next player, and so on until every player has\n"
       "        seen his or her own cards and code.\n"
       "\n"
       "        Turns go round the suspects in a fixed order.  Miss Fairfax,\n"
       "        the red token, always plays first.  Play then passes to Col.\n"
       "        Bramley, Ms. Ashby, Mr. Tully and Mrs. Kendall, and finally to\n"
       "        Prof. Vane, after whom Miss Fairfax plays again.\n"
       "\n"}},
     1},
    {{{kHeading, "\n\n        GAME PLAY\n"},
      {kRuleColour, kRuleLine},
      {kBody,
       "        On each turn, try to reach a different room of the mansion.\n"
       "\n"
       "        To start your turn, choose from the presented menu either\n"
       "        to "},
      {kKey, "[R]"},
      {kBody, "oll the die, use the secret "},
      {kKey, "[P]"},
      {kBody,
       "assage, make a \n"
       "        "},
      {kKey, "[S]"},
      {kBody, "uggestion (if applicable), or make an "},
      {kKey, "[A]"},
      {kBody, "ccusation.\n\n"},
      {kSubHeading, "        ROLLING\n"},
      {kBody,
       "        When you roll the die, you can move any number of spaces from\n"
       "        1 to 6.  You may move "},
      {kKey, "[U]"},
      {kBody, "p, "},
      {kKey, "[D]"},
      {kBody, "own, "},
      {kKey, "[L]"},
      {kBody, "eft, and "},
      {kKey, "[R]"},
      {kBody,
       "ight, \n"
       "        as long as the spaces are free.  No two players may stand on\n"
       "        the same space, so a token in front of a door blocks that door\n"
       "        for everybody else.  Each door is shown as an arrow pointing\n"
       "        into its room.  To go in, stand on the space in front of the\n"
       "        door and step onto the arrow in the direction it points; your\n"
       "        token then goes straight to its place inside the room.\n"
       "\n"}},
     1},
    {{{kSubHeading, "\n\n        SECRET PASSAGES\n"},
      {kBody,
       "        Rooms in opposite corners of the mansion are joined by secret\n"
       "        passages.  A player whose token is in one of these corner\n"
       "        rooms at the start of a turn may take the passage instead of\n"
       "        rolling the die: choose Secret Passage from the menu, and your\n"
       "        token comes out at once in the room in the opposite corner of\n"
       "        the mansion, ready for a suggestion.\n"
       "\n"},
      {kSubHeading, "        ENTERING AND LEAVING A ROOM\n"},
      {kBody,
       "        You can enter or leave a room only by rolling the die and\n"
       "        moving through one of its doors, or by taking a secret\n"
       "        passage.  A room you have left cannot be entered again during\n"
       "        the same turn, so plan your way out before you roll.\n"
       "\n"}},
     1},
    {{{kHeading, "\n\n        MAKING A SUGGESTION\n"},
      {kRuleColour, kRuleLine},
      {kBody,
       "        Make a suggestion as soon as you enter a room.  Suggestions\n"
       "        are how you gather evidence: each one names a suspect, a\n"
       "        weapon and a room, and by elimination you work out which\n"
       "        three cards the computer holds as the solution.\n"
       "\n"
       "        The suspect and the weapon you suggest are moved into your\n"
       "        room, and the room in your suggestion is always the room you\n"
       "        are standing in.  So, for example:\n"
       "\n"},
      {kExample,
       "              if you are Miss Fairfax and have just entered the\n"
       "              Parlor, and you suggest Mr. Tully with the Hammer,\n"
       "              your suggestion also names the Parlor, and both\n"
       "              Mr. Tully and the Hammer are moved to the Parlor.\n"
       "\n"},
      {kBody,
       "        Keep every player, the suspects nobody plays and yourself\n"
       "        under suspicion: any of them may turn out to be the murderer.\n"
       "\n"
       "        A player whose token was moved into a room by someone else's\n"
       "        suggestion may, on the next turn, make a suggestion there\n"
       "        instead of rolling the die or using the secret passage.\n"}},
     1},
    {{{kHeading, "\n\n        PROVING A SUGGESTION TRUE OR FALSE\n"},
      {kRuleColour, kRuleLine},
      {kBody,
       "        After each suggestion the computer tries to disprove it.  If\n"
       "        any of the three suggested cards is not part of the solution,\n"
       "        it shows you the code number of one such card.  Only the code\n"
       "        on your own notebook sheet turns that number into a card, so\n"
       "        the other players learn nothing.  Look the number up and cross\n"
       "        that card off: it cannot be part of the solution.  But if none\n"
       "        of the three cards can disprove your suggestion, it tells you:\n"
       "        \"I cannot disprove your suggestion!\"\n"}},
     1},
    {{{kHeading, "\n\n        MAKING AN ACCUSATION\n"},
      {kRuleColour, kRuleLine},
      {kBody,
       "        When you think you know which three cards the computer holds,\n"
       "        you may make an accusation on your turn, naming any suspect,\n"
       "        any weapon and any room.  Choose Make an Accusation from the\n"
       "        menu and pick the three elements one after another.\n"
       "\n"
       "        In a suggestion the room must be the one your token stands in;\n"
       "        in an accusation you may name any room of the mansion.\n"
       "\n"
       "        But remember:  You may only make ONE Accusation during a game.\n\n"},
      {kSubHeading, "        IF YOUR ACCUSATION IS INCORRECT\n"},
      {kBody,
       "        If even one of the three cards you named is not among the\n"
       "        cards the computer chose, it tells you so, and you may make no\n"
       "        further moves for the rest of the game.\n"}},
     1},
    {{{kHeading, "\n\n        WINNING\n"},
      {kRuleColour, kRuleLine},
      {kBody,
       "        If your accusation is completely correct, you have solved the\n"
       "        murder of Mr. Lyman and you win the game.  Your name is then\n"
       "        saved to the list of winners, which is printed at the end of\n"
       "        every game, so that the players who come after you will know\n"
       "        who the best detective in the house was.\n"
       "\n"
       "\n"
       "\n"
       "\n"
       "        And now, gird up your loins and prepare to play...MURK!\n\n"}},
     0},
};

}  // namespace

// Expects a cleared screen and, still in the input, the line end of the answer that led here.
// Returns with the last page on the screen.
void showRules(Table& table) {
    for (size_t page = 0; page < kPages.size(); ++page) {
        // The picture is opened anew for every page, so the game can stop here even halfway
        // through the rules. Drawing starts with three line ends from wherever the cursor is,
        // which is why the previous page must be gone by now.
        showGraphic(table.console(), "graphic_instructions.dat");
        for (const Piece& piece : kPages[page].pieces) {
            // The attribute colours what is written after it, so it has to be set before the text.
            setTextAttribute(table.console(), piece.attribute);
            std::cout << piece.text;
        }
        if (kPages[page].reads > 0) {
            waitForReturn(table,
                          kPages[page].reads == 2 ? ReturnWait::AfterAnswer : ReturnWait::Fresh);
        }
        // Comes after the wait, or the text would vanish before it was read. With eight pages,
        // page 6 gives 7 < 8 and is cleared; page 7 gives 8 < 8 and stays.
        if (page + 1 < kPages.size()) {
            clearScreen(table.console());
        }
    }
}
