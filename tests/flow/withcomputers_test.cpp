// One person against computers through a pipe and on a terminal, and such a
// game cut off and taken up from its journal.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/screenbuffer.h"
#include "flow/game.h"
#include "records/journalfile.h"
#include "support/datadir.h"
#include "support/livekeyboard.h"
#include "support/screenplayer.h"
#include "support/screentext.h"
#include "support/terminalscreen.h"
#include "support/transcript.h"
#include "table/table.h"

namespace {

// Ann registers on Miss Fairfax and ends every turn at once; the computers
// play the game out. With `menusBeforeCut`, the input ends at that many of
// her turn menus.
ScreenPlayer ann(int menusBeforeCut = -1) {
    ScreenPlayer::Plan plan;
    plan.registration = {"Ann", "5"};
    plan.atMenu = ScreenPlayer::AtMenu::EndTurn;
    plan.menusBeforeCut = menusBeforeCut;
    return ScreenPlayer(plan);
}

struct Played {
    std::string text;
    std::string winners;
    bool journalLeft = false;
};

Played play(const DataDir& dir, ScreenPlayer person, bool journal, unsigned seed = 31) {
    Transcript t;
    LiveKeyboard keyboard([&t] { return t.text(); },
                          [&person](const std::string& shown) { return person.answer(shown); });
    keyboard.install();
    GameOptions options;
    options.seed = seed;
    options.journal = journal;
    options.computers = "sharp,casual";
    EXPECT_EQ(runGame(t.console(), options), 0);
    keyboard.uninstall();
    return {t.text(), dir.read("winners.dat"), !journalNames().empty()};
}

TEST(AgainstComputers, OnlyThePersonsPrivateScreensAreShown) {
    DataDir dir;
    dir.write("winners.dat", "");
    const Played game = play(dir, ann(), false);
    EXPECT_EQ(count(game.text, " has correctly guessed the solution!"), 1u);
    // Ann never accuses: a computer wins, over two other players.
    EXPECT_EQ(game.winners.rfind("Bot-", 0), 0u) << game.winners;
    EXPECT_NE(game.winners.find(" defeated 2 players "), std::string::npos) << game.winners;
    // Her own three private screens, as a person's always are; none of a
    // computer's.
    EXPECT_EQ(count(game.text, "Will all players but "), 1u);
    EXPECT_EQ(count(game.text, "Will all players but Ann look away from the screen.\n"), 1u);
    EXPECT_EQ(count(game.text, "You were dealt the following cards:"), 1u);
    EXPECT_EQ(count(game.text, "Please copy the following code"), 1u);
    EXPECT_NE(game.text.find("        Ann:\n        Please choose one of the following:\n"),
              std::string::npos);
    EXPECT_NE(game.text.find("            Bot-"), std::string::npos);
}

TEST(AgainstComputers, ACutOffGameTakenUpEndsAsTheUninterruptedGame) {
    DataDir dir;
    dir.write("winners.dat", "");
    const Played whole = play(dir, ann(), true);
    ASSERT_FALSE(whole.journalLeft);
    const size_t won = whole.text.rfind("THE WINNER IS");
    ASSERT_NE(won, std::string::npos);
    for (int cut : {0, 1, 3}) {
        SCOPED_TRACE("cut at menu " + std::to_string(cut));
        DataDir again;
        again.write("winners.dat", "");
        const Played cutOff = play(again, ann(cut), true);
        ASSERT_TRUE(cutOff.journalLeft);
        EXPECT_EQ(cutOff.winners, "");
        // Another seed: the journal's must win.
        const Played takenUp = play(again, ann(), true, 77);
        EXPECT_FALSE(takenUp.journalLeft);
        EXPECT_EQ(takenUp.winners.substr(0, takenUp.winners.find(" players ")),
                  whole.winners.substr(0, whole.winners.find(" players ")));
        const size_t takenWon = takenUp.text.rfind("THE WINNER IS");
        ASSERT_NE(takenWon, std::string::npos);
        // The last turn and the winner screen, to the byte.
        const size_t wholeTurn = whole.text.rfind("Please choose one of the following:");
        const size_t takenTurn = takenUp.text.rfind("Please choose one of the following:");
        EXPECT_EQ(takenUp.text.substr(takenTurn, takenWon - takenTurn),
                  whole.text.substr(wholeTurn, won - wholeTurn));
    }
}

// A journal the game wrote before its sharp computer learnt to weigh a roll
// and to race (a game of Ann, a sharp and a casual computer, cut off at her
// seventh menu): its answers, the computers' among them, replay as they
// were, and the computers of today play on from its last mark.
TEST(AgainstComputers, AJournalOfEarlierComputersIsTakenUpAndPlayedOut) {
    std::ifstream in(std::string(MURK_SOURCE_DIR) + "/tests/computer/earlier_computers_journal.dat",
                     std::ios::binary);
    ASSERT_TRUE(in.good());
    std::ostringstream journal;
    journal << in.rdbuf();
    DataDir dir;
    dir.write("winners.dat", "");
    dir.write("unfinished-game-1.dat", journal.str());
    const Played takenUp = play(dir, ann(), true);
    EXPECT_FALSE(takenUp.journalLeft);
    EXPECT_EQ(count(takenUp.text, " has correctly guessed the solution!"), 1u);
    EXPECT_EQ(takenUp.winners.rfind("Bot-", 0), 0u) << takenUp.winners;
    EXPECT_EQ(takenUp.text.find("INVALID"), std::string::npos);
    // Taken up at her menu: the replay is silent up to it, and the first
    // screen shown is hers.
    const size_t first = takenUp.text.find(":\n        Please choose one of the following:");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(takenUp.text.substr(first - 11, 11), "        Ann");
}

// A game on a terminal at pace 0: `people` answer, except that "C" is typed
// at the first turn menu. Every wait's screen is kept, as the terminal shows
// it. `people` read the prompt's row, or with `wholeScreen` the screen up to
// the prompt. `atEveryAsk`, if given, keeps the screen at every question,
// the computers' too.
std::vector<std::string> playOnATerminal(ScreenPlayer people, const std::string& computers,
                                         bool classic, bool journal, bool wholeScreen = false,
                                         std::vector<std::string>* atEveryAsk = nullptr) {
    std::string sink;
    ScreenBuffer screen(ScreenMode::Model, &sink);
    screen.resize(100, 60);
    screen.assumeCleared(7);
    Console console(screen);
    console.assumeShown(7);
    TerminalScreen terminal(100, 60);
    std::vector<std::string> waits;
    bool cardsAsked = false;
    std::streambuf* oldOut = std::cout.rdbuf(&screen);
    LiveKeyboard keyboard(
        [&] {
            screen.flushPending();
            terminal.feed(sink);
            sink.clear();
            return std::string();
        },
        [&](const std::string&) {
            waits.push_back(terminal.text());
            // What the cursor follows: the prompt it waits at.
            std::istringstream rows(waits.back());
            std::string row;
            std::string above;  // the rows over the cursor's, with `wholeScreen`
            for (int r = 0; r <= terminal.cursorRow(); ++r) {
                if (r > 0 && wholeScreen) {
                    above += row + "\n";
                }
                std::getline(rows, row);
            }
            row.resize(static_cast<size_t>(terminal.cursorColumn()), ' ');
            if (!cardsAsked && row.size() >= 12 &&
                row.compare(row.size() - 12, 12, "Selection:  ") == 0) {
                cardsAsked = true;
                return std::string("C\n");
            }
            return people.answer(above + row);
        });
    keyboard.install();
    GameOptions options;
    options.seed = 31;
    options.computers = computers;
    options.classic = classic;
    options.journal = journal;
    options.pace = 0;
    {
        Table table(console);
        if (atEveryAsk != nullptr) {
            table.setAskListener([&](const Asked&) {
                screen.flushPending();
                terminal.feed(sink);
                sink.clear();
                atEveryAsk->push_back(terminal.text());
            });
        }
        EXPECT_EQ(runGame(table, options), 0);
    }
    keyboard.uninstall();
    std::cout.rdbuf(oldOut);
    return waits;
}

size_t firstWith(const std::vector<std::string>& waits, const std::string& text, size_t from = 0) {
    for (size_t i = from; i < waits.size(); ++i) {
        if (waits[i].find(text) != std::string::npos) {
            return i;
        }
    }
    return waits.size();
}

const std::string kCardsKey = "[C]ards and code sheet";
const std::string kLookAway = " look away from the screen.";
const std::string kHand = "You were dealt the following cards:";
const std::string kSheet = "Please copy the following code";
const std::string kNotebook = "Your notebook, from what you were shown:";

// Alone with computers nobody is there to look away: the hand and the code
// sheet come at once, after the deal and at the cards key, and the key
// leaves the turn where it was. --classic keeps the look-away screen and
// offers no key.
TEST(AgainstComputers, AloneOnATerminalTheCardsComeAtOnceAndAgainAtTheKey) {
    DataDir dir;
    dir.write("winners.dat", "");
    const std::vector<std::string> waits = playOnATerminal(ann(), "sharp,casual", false, false);
    EXPECT_EQ(firstWith(waits, kLookAway), waits.size());
    const size_t dealt = firstWith(waits, kHand);
    ASSERT_LT(dealt + 1, waits.size());
    EXPECT_NE(waits[dealt + 1].find(kSheet), std::string::npos);
    // After the deal the sheet is the last private screen.
    EXPECT_EQ(waits[dealt + 2].find(kNotebook), std::string::npos) << waits[dealt + 2];
    const size_t menu = firstWith(waits, "Selection:", dealt);
    ASSERT_LT(menu + 4, waits.size());
    EXPECT_NE(waits[menu].find(kCardsKey), std::string::npos) << waits[menu];
    // C: the hand, the sheet, the notebook, then Ann's menu again on the
    // same turn.
    EXPECT_NE(waits[menu + 1].find(kHand), std::string::npos) << waits[menu + 1];
    EXPECT_EQ(waits[menu + 1].find("Selection:"), std::string::npos);
    EXPECT_NE(waits[menu + 2].find(kSheet), std::string::npos) << waits[menu + 2];
    EXPECT_NE(waits[menu + 3].find(kNotebook), std::string::npos) << waits[menu + 3];
    EXPECT_NE(waits[menu + 4].find("        Ann:"), std::string::npos) << waits[menu + 4];
    EXPECT_NE(waits[menu + 4].find(kCardsKey), std::string::npos);
    EXPECT_EQ(firstWith(waits, "Invalid Choice"), waits.size());
    EXPECT_EQ(dir.read("winners.dat").rfind("Bot-", 0), 0u);

    DataDir classicDir;
    classicDir.write("winners.dat", "");
    const std::vector<std::string> classic = playOnATerminal(ann(), "sharp,casual", true, false);
    EXPECT_LT(firstWith(classic, "Will all players but Ann" + kLookAway), classic.size());
    EXPECT_EQ(firstWith(classic, kCardsKey), classic.size());
    // C names no option there; the hand is shown once, after the deal.
    EXPECT_LT(firstWith(classic, "Invalid Choice"), classic.size());
    EXPECT_EQ(firstWith(classic, kHand, firstWith(classic, kHand) + 1), classic.size());
}

// Two people at one keyboard: the key goes through the look-away screen.
TEST(AtOneKeyboard, TheCardsKeyGoesThroughTheLookAwayScreen) {
    DataDir dir;
    dir.write("winners.dat", "");
    ScreenPlayer::Plan plan;
    plan.registration = {"Ann", "5", "Bob", "1"};
    plan.atMenu = ScreenPlayer::AtMenu::EndTurn;
    plan.menusBeforeCut = 0;  // the input ends at the menu after the key
    const std::vector<std::string> waits = playOnATerminal(ScreenPlayer(plan), "", false, false);
    const size_t menu = firstWith(waits, "Selection:");
    ASSERT_EQ(menu + 6, waits.size());
    EXPECT_NE(waits[menu].find(kCardsKey), std::string::npos) << waits[menu];
    const size_t at = waits[menu].rfind(":\n        Please choose");
    ASSERT_NE(at, std::string::npos);
    const std::string name =
        waits[menu].substr(waits[menu].rfind(' ', at) + 1, at - waits[menu].rfind(' ', at) - 1);
    EXPECT_NE(waits[menu + 1].find("Will all players but " + name + kLookAway), std::string::npos)
        << waits[menu + 1];
    EXPECT_EQ(waits[menu + 1].find(kHand), std::string::npos);
    EXPECT_NE(waits[menu + 2].find(kHand), std::string::npos) << waits[menu + 2];
    EXPECT_NE(waits[menu + 3].find(kSheet), std::string::npos) << waits[menu + 3];
    EXPECT_NE(waits[menu + 4].find(kNotebook), std::string::npos) << waits[menu + 4];
}

// The key journalled and replayed: a game cut off after it and taken up
// under --classic ends as the uninterrupted game, with the aids it was
// played with.
TEST(AgainstComputers, AJournalWithTheCardsKeyIsTakenUpWithItsAids) {
    DataDir dir;
    dir.write("winners.dat", "");
    const std::vector<std::string> whole = playOnATerminal(ann(), "sharp,casual", false, true);
    ASSERT_FALSE(whole.empty());
    const std::string wholeWinners = dir.read("winners.dat");
    ASSERT_NE(wholeWinners, "");
    DataDir again;
    again.write("winners.dat", "");
    playOnATerminal(ann(2), "sharp,casual", false, true);
    ASSERT_EQ(journalNames().size(), 1u);
    ASSERT_EQ(again.read("winners.dat"), "");
    const std::vector<std::string> takenUp = playOnATerminal(ann(), "", true, true);
    EXPECT_TRUE(journalNames().empty());
    EXPECT_EQ(again.read("winners.dat").substr(0, wholeWinners.find(" players ")),
              wholeWinners.substr(0, wholeWinners.find(" players ")));
    EXPECT_LT(firstWith(takenUp, kCardsKey), takenUp.size());
    EXPECT_EQ(firstWith(takenUp, "INVALID"), takenUp.size());
    EXPECT_EQ(takenUp.back(), whole.back());
}

// A journal kept before the aids were recorded was played without them: on a
// terminal with the aids it is taken up without the key.
TEST(AgainstComputers, AnEarlierJournalIsTakenUpWithoutTheAids) {
    std::ifstream in(std::string(MURK_SOURCE_DIR) + "/tests/computer/earlier_computers_journal.dat",
                     std::ios::binary);
    ASSERT_TRUE(in.good());
    std::ostringstream journal;
    journal << in.rdbuf();
    DataDir dir;
    dir.write("winners.dat", "");
    dir.write("unfinished-game-1.dat", journal.str());
    const std::vector<std::string> takenUp = playOnATerminal(ann(), "", false, true);
    EXPECT_TRUE(journalNames().empty());
    EXPECT_LT(firstWith(takenUp, "Selection:"), takenUp.size());
    EXPECT_EQ(firstWith(takenUp, kCardsKey), takenUp.size());
    EXPECT_EQ(dir.read("winners.dat").rfind("Bot-", 0), 0u);
}

// Ann walks into the Parlor and suggests Prof. Vane with the Crossbow there.
// Alone with computers, the answer to her suggestion names the card beside
// its code number, as her own sheet decodes it; never a computer's, never
// where Bob shares her screen, and never under --classic.
TEST(AgainstComputers, AloneTheAnswerToYourSuggestionNamesTheCard) {
    const struct {
        const char* what;
        std::vector<std::string> registration;
        const char* computers;
        bool classic;
        bool named;
    } cases[] = {
        {"alone with computers", {"Ann", "5"}, "sharp,casual", false, true},
        {"alone, classic", {"Ann", "5"}, "sharp,casual", true, false},
        {"with Bob at the keyboard", {"Ann", "5", "Bob", "1"}, "sharp", false, false},
    };
    const std::regex answer(
        "Sorry, ([A-Za-z-]+), but I can disprove your suggestion by code "
        "number (\\d+)([^\\n]*)");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScreenPlayer::Plan plan;
        plan.registration = c.registration;
        plan.atMenu = ScreenPlayer::AtMenu::Walk;
        plan.walker = "Ann";
        plan.path = "ULLLLLLDDR";
        plan.suggestedSuspect = 2;
        plan.suggestedWeapon = 3;
        DataDir dir;
        dir.write("winners.dat", "");
        std::vector<std::string> asks;
        const std::vector<std::string> waits =
            playOnATerminal(ScreenPlayer(plan), c.computers, c.classic, false, true, &asks);
        std::map<std::string, std::string> seen;  // each line once, with its suggester
        for (const std::string& wait : asks) {
            for (std::sregex_iterator it(wait.begin(), wait.end(), answer), end; it != end; ++it) {
                seen[(*it)[0]] = (*it)[1];
            }
        }
        size_t anns = 0;
        for (const auto& [line, who] : seen) {
            if (who != "Ann") {
                EXPECT_EQ(line.find('('), std::string::npos) << line;
                continue;
            }
            ++anns;
            std::smatch parts;
            ASSERT_TRUE(std::regex_search(line, parts, answer));
            if (!c.named) {
                EXPECT_EQ(parts[3].str(), "") << line;
                continue;
            }
            // The card her sheet gives that number, named after it.
            const std::string code = "--  " + parts[2].str() + "\n";
            const size_t sheet = firstWith(waits, code);
            ASSERT_LT(sheet, waits.size());
            const std::string& text = waits[sheet];
            const size_t at = text.find(code);
            const size_t from = text.rfind('\n', at) + 1;
            std::string name = text.substr(from + 8, at - from - 8);
            name.erase(name.find_last_not_of(' ') + 1);
            EXPECT_EQ(parts[3].str(),
                      name == "Prof. Vane" ? " (Prof. Vane)" : " (the " + name + ")")
                << line;
        }
        EXPECT_EQ(anns, 1u) << "Ann's suggestion was disproven";
        EXPECT_GT(seen.size(), anns) << "so were some of the computers'";
    }
}

// Taken up, the game offers Ann her cards again at her first turn, on the
// cards key's line, until she presses it (the terminal types C at the first
// menu); no other menu offers it, nor any menu of a game never cut off. The
// key and its screens are journalled: cut off again after them and taken up
// once more, the game ends as the one never cut off.
TEST(AgainstComputers, ATakenUpGameOffersTheCardsAgainAtTheFirstTurn) {
    const std::string offer = "[C]ards and code sheet: yours again, now the game is taken up";
    DataDir dir;
    dir.write("winners.dat", "");
    const std::vector<std::string> whole = playOnATerminal(ann(), "sharp,casual", false, true);
    EXPECT_EQ(firstWith(whole, offer), whole.size());
    const std::string wholeWinners = dir.read("winners.dat");
    ASSERT_NE(wholeWinners, "");

    DataDir again;
    again.write("winners.dat", "");
    playOnATerminal(ann(2), "sharp,casual", false, true);
    ASSERT_EQ(journalNames().size(), 1u);
    const std::vector<std::string> takenUp = playOnATerminal(ann(2), "", false, true);
    ASSERT_EQ(journalNames().size(), 1u);
    const size_t menu = firstWith(takenUp, "Selection:");
    ASSERT_LT(menu + 4, takenUp.size());
    EXPECT_NE(takenUp[menu].find(offer), std::string::npos) << takenUp[menu];
    EXPECT_NE(takenUp[menu + 1].find(kHand), std::string::npos) << takenUp[menu + 1];
    EXPECT_NE(takenUp[menu + 3].find(kNotebook), std::string::npos) << takenUp[menu + 3];
    EXPECT_NE(takenUp[menu + 4].find(kCardsKey + "\n"), std::string::npos) << takenUp[menu + 4];
    EXPECT_EQ(firstWith(takenUp, offer, menu + 1), takenUp.size());

    const std::vector<std::string> last = playOnATerminal(ann(), "", false, true);
    EXPECT_TRUE(journalNames().empty());
    EXPECT_EQ(firstWith(last, "INVALID"), last.size());
    EXPECT_EQ(again.read("winners.dat").substr(0, wholeWinners.find(" players ")),
              wholeWinners.substr(0, wholeWinners.find(" players ")));
    EXPECT_EQ(last.back(), whole.back());
}

}  // namespace
