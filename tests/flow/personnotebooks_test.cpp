// The people's notebooks over a whole game in-process: each keeps what its
// own player was shown, and nothing else.
#include "computer/personnotebooks.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>

#include "flow/game.h"
#include "flow/player.h"
#include "flow/turnloop.h"
#include "support/datadir.h"
#include "support/livekeyboard.h"
#include "support/screenplayer.h"
#include "support/transcript.h"
#include "table/table.h"

namespace {

// The slots after the last turn, copied by the turn loop's seam.
Player lastSlots[kSlotCount];

void copySlots(const Player slots[], const Board&) {
    for (int s = 0; s < kSlotCount; ++s) {
        lastSlots[s] = slots[s];
    }
}

// Ann on Miss Fairfax walks into the Parlor and suggests Prof. Vane with the
// Crossbow there, then accuses the cards nobody holds; Bob and Cy end every
// turn at once.
TEST(PersonNotebooks, EachKeepsWhatItsPlayerWasShown) {
    DataDir dir;
    dir.write("winners.dat", "");
    ScreenPlayer::Plan plan;
    plan.registration = {"Ann", "5", "Bob", "1", "Cy", "6"};
    plan.atMenu = ScreenPlayer::AtMenu::Walk;
    plan.walker = "Ann";
    plan.path = "ULLLLLLDDR";
    plan.suggestedSuspect = 2;
    plan.suggestedWeapon = 3;
    ScreenPlayer people(plan);
    Transcript t;
    LiveKeyboard keyboard([&t] { return t.text(); },
                          [&people](const std::string& shown) { return people.answer(shown); });
    keyboard.install();
    std::map<int, Notebook> books;
    afterTurn = copySlots;
    {
        Table table(t.console());
        // The notebooks as they stand at every question, the last kept.
        table.setAskListener([&table, &books](const Asked&) {
            for (int suspect : {1, 5, 6}) {
                if (const Notebook* book = notebookOf(table, suspect)) {
                    books.insert_or_assign(suspect, *book);
                }
            }
        });
        GameOptions options;
        options.seed = 3;
        EXPECT_EQ(runGame(table, options), 0);
        EXPECT_EQ(table.notebooks(), nullptr);  // gone with the game
    }
    afterTurn = nullptr;
    keyboard.uninstall();
    const std::string text = t.text();
    ASSERT_NE(text.find("Ann has correctly guessed the solution!"), std::string::npos);

    std::smatch code;
    ASSERT_TRUE(std::regex_search(text, code, std::regex("by code number (\\d+)")));
    const int shownCode = std::stoi(code[1]);
    const Player& ann = lastSlots[5];
    const Card shownCard = ann.codeSheet[static_cast<size_t>(shownCode - 1)];
    // The card shown is one Ann named: Vane, the Crossbow or the Parlor.
    const bool named = shownCard.kind == Suspect  ? shownCard.item == 2
                       : shownCard.kind == Weapon ? shownCard.item == 3
                                                  : shownCard.item == 9;
    EXPECT_TRUE(named) << shownCode;

    ASSERT_EQ(books.size(), 3u);
    for (const auto& [suspect, book] : books) {
        SCOPED_TRACE("the notebook of suspect " + std::to_string(suspect));
        const Player& owner = lastSlots[suspect];
        int marked = 0;
        for (int kind = Suspect; kind <= Room; ++kind) {
            for (int item = 1; item <= itemCount(kind); ++item) {
                const Card card{kind, item};
                const Notebook::Mark mark = book.mark(card);
                marked += mark != Notebook::Mark::Possible ? 1 : 0;
                EXPECT_EQ(book.codeOf(card), owner.codeNumberOf(kind, item, 0));
                if (owner.holdsCard(kind, item)) {
                    EXPECT_EQ(mark, Notebook::Mark::Held) << kind << " " << item;
                } else if (suspect == 5 && kind == shownCard.kind && item == shownCard.item) {
                    EXPECT_EQ(mark, Notebook::Mark::Shown) << kind << " " << item;
                } else {
                    // Only Ann was shown a card, and one answer that was
                    // disproven tells nobody anything more.
                    EXPECT_EQ(mark, Notebook::Mark::Possible) << kind << " " << item;
                }
            }
        }
        EXPECT_EQ(marked, 6 + (suspect == 5 ? 1 : 0));
    }
}

}  // namespace
