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

// The terminal a game is played on: its size, how its screen is written,
// and the key typed at one of the turn menus in place of the people's answer.
struct TerminalPlay {
    int width = 100;
    int height = 60;
    ScreenMode mode = ScreenMode::Model;
    std::string menuKey = "C";     // none when empty
    int keyAtMenu = 0;             // counted from 0
    std::string* bytes = nullptr;  // if given, every byte written to the screen
};

// A game on a terminal at pace 0: `people` answer, except that the play's key
// ("C" unless told) is typed at one turn menu (the first unless told). Every
// wait's screen is kept, as the terminal shows it. `people` read the
// prompt's row, or with `wholeScreen` the screen up to the prompt.
// `atEveryAsk`, if given, keeps the screen at every question, the
// computers' too.
std::vector<std::string> playOnATerminal(ScreenPlayer people, const std::string& computers,
                                         bool classic, bool journal, bool wholeScreen = false,
                                         std::vector<std::string>* atEveryAsk = nullptr,
                                         const TerminalPlay& play = {}) {
    std::string sink;
    ScreenBuffer screen(play.mode, &sink);
    screen.resize(play.width, play.height);
    screen.assumeCleared(7);
    Console console(screen);
    console.assumeShown(7);
    TerminalScreen terminal(play.width, play.height);
    std::vector<std::string> waits;
    int menus = 0;
    std::string streamed;  // all a stream was sent
    std::streambuf* oldOut = std::cout.rdbuf(&screen);
    LiveKeyboard keyboard(
        [&] {
            screen.flushPending();
            if (play.bytes != nullptr) {
                *play.bytes += sink;
            }
            // A stream is read as it was written.
            if (play.mode == ScreenMode::Model) {
                terminal.feed(sink);
            } else {
                streamed += sink;
            }
            sink.clear();
            return streamed;
        },
        [&](const std::string& since) {
            if (play.mode != ScreenMode::Model) {
                // The text without the stream's colours and clears.
                static const std::regex kSequence("\x1b\\[[0-9;?]*[A-Za-z]");
                waits.push_back(std::regex_replace(since, kSequence, ""));
                return people.answer(waits.back());
            }
            waits.push_back(terminal.text());
            // What the cursor follows: the prompt it waits at.
            std::istringstream rows(waits.back());
            std::string row;
            std::string above;  // the rows over the cursor's, with `wholeScreen`
            size_t joined = 0;  // the row's columns on the rows above the cursor's
            for (int r = 0; r <= terminal.cursorRow(); ++r) {
                std::string next;
                std::getline(rows, next);
                // A prompt wider than the terminal goes on from the row above.
                if (row.size() == static_cast<size_t>(play.width)) {
                    joined = row.size();
                    row += next;
                    continue;
                }
                if (r > 0 && wholeScreen) {
                    above += row + "\n";
                }
                joined = 0;
                row = next;
            }
            row.resize(joined + static_cast<size_t>(terminal.cursorColumn()), ' ');
            if (row.size() >= 12 && row.compare(row.size() - 12, 12, "Selection:  ") == 0 &&
                menus++ == play.keyAtMenu && !play.menuKey.empty()) {
                return play.menuKey + "\n";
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

namespace {

const std::string kSince = "\n        Since your last turn:";
const std::string kLogKey = "[L]og of the game";
const std::string kFiveComputers = "sharp,casual,sharp,casual,sharp";

// Ann against five computers on a terminal of this size, ending every turn;
// `key` typed at her menu `atMenu`, if any.
std::vector<std::string> annAgainstFive(int width, int height, const std::string& key = "",
                                        int atMenu = 0, bool classic = false,
                                        ScreenMode mode = ScreenMode::Model) {
    DataDir dir;
    dir.write("winners.dat", "");
    TerminalPlay play;
    play.width = width;
    play.height = height;
    play.mode = mode;
    play.menuKey = key;
    play.keyAtMenu = atMenu;
    return playOnATerminal(ann(), kFiveComputers, classic, false, true, nullptr, play);
}

// The waits at Ann's turn menus.
std::vector<std::string> annsMenus(const std::vector<std::string>& waits) {
    std::vector<std::string> menus;
    for (const std::string& wait : waits) {
        const size_t prompt = wait.rfind("        Selection:");
        if (prompt != std::string::npos &&
            wait.rfind("        Ann:\n", prompt) != std::string::npos) {
            menus.push_back(wait);
        }
    }
    return menus;
}

// What a menu's screen says happened since the last turn: the heading's
// line, and the events' lines under it up to the menu.
struct Since {
    std::string heading;
    std::vector<std::string> lines;
    size_t events = 0;  // lines that begin an event
};

Since sinceOn(const std::string& wait) {
    Since since;
    const size_t at = wait.find(kSince);
    if (at == std::string::npos) {
        return since;
    }
    std::istringstream rows(wait.substr(at + 1));
    std::getline(rows, since.heading);
    for (std::string row; std::getline(rows, row) && row.rfind("        Please choose", 0) != 0;) {
        since.lines.push_back(row);
        since.events += row.rfind("               ", 0) == 0 ? 0 : 1;
    }
    return since;
}

// At 80 x 24, between Ann's turn line and her menu, what happened since her
// last turn: the newest events that leave the menu and its prompt in view,
// the tail of what a taller terminal lists, with how many earlier ones were
// left out; nothing at her first turn, before anything happened.
TEST(AgainstComputers, AtEightyColumnsWhatHappenedIsListedAboveTheMenu) {
    const std::vector<std::string> small = annsMenus(annAgainstFive(80, 24));
    const std::vector<std::string> tall = annsMenus(annAgainstFive(80, 60));
    ASSERT_EQ(small.size(), tall.size());
    ASSERT_GT(small.size(), 3U);
    EXPECT_EQ(small[0].find(kSince), std::string::npos) << small[0];
    size_t capped = 0;
    for (size_t turn = 1; turn < small.size(); ++turn) {
        SCOPED_TRACE("Ann's turn " + std::to_string(turn));
        const Since cut = sinceOn(small[turn]);
        const Since whole = sinceOn(tall[turn]);
        ASSERT_FALSE(whole.lines.empty()) << tall[turn];
        EXPECT_EQ(whole.heading, "        Since your last turn:");
        ASSERT_LE(cut.lines.size(), whole.lines.size());
        EXPECT_TRUE(std::equal(cut.lines.begin(), cut.lines.end(),
                               whole.lines.end() - static_cast<std::ptrdiff_t>(cut.lines.size())));
        if (cut.events < whole.events) {
            ++capped;
            EXPECT_EQ(cut.heading, "        Since your last turn: (" +
                                       std::to_string(whole.events - cut.events) +
                                       " earlier: [L]og)");
        } else {
            EXPECT_EQ(cut.heading, whole.heading);
        }
        // The turn line, the events and the menu up to its prompt are in
        // view, over the hint's row.
        std::istringstream rows(small[turn]);
        std::vector<std::string> shown;
        for (std::string row; std::getline(rows, row);) {
            shown.push_back(row);
        }
        ASSERT_EQ(shown.size(), 24U);
        EXPECT_EQ(shown[22], "        Selection:");
        EXPECT_NE(small[turn].find("        Ann:" + kSince), std::string::npos) << small[turn];
    }
    EXPECT_GT(capped, 0U) << "some turn had more than the rows hold";
}

// Nowhere else: at 100 columns the panel has them, and --classic shows the
// menu as it always was, and so does a pipe.
TEST(AgainstComputers, NoListAboveTheMenuBesideThePanelUnderClassicOrInAPipe) {
    for (const bool classic : {false, true}) {
        SCOPED_TRACE(classic ? "classic" : "100 columns");
        const std::vector<std::string> menus =
            annsMenus(annAgainstFive(classic ? 80 : 100, 24, "", 0, classic));
        ASSERT_GT(menus.size(), 3U);
        for (const std::string& menu : menus) {
            EXPECT_EQ(menu.find(kSince), std::string::npos) << menu;
            EXPECT_NE(menu.find("        Ann:\n        Please choose"), std::string::npos) << menu;
        }
        EXPECT_EQ(menus[2].find("Since your last turn:") != std::string::npos, !classic)
            << menus[2];
    }

    DataDir dir;
    dir.write("winners.dat", "");
    std::string bytes;
    TerminalPlay pipe;
    pipe.width = 80;
    pipe.mode = ScreenMode::Stream;
    pipe.menuKey.clear();
    pipe.bytes = &bytes;
    playOnATerminal(ann(), kFiveComputers, false, false, true, nullptr, pipe);
    EXPECT_GT(count(bytes, "        Ann:\n        Please choose one of the following:\n"), 3U);
    EXPECT_EQ(bytes.find("Since your last turn"), std::string::npos);
}

// The log at the L key: a screen of every event so far, with a line where
// Ann's last turn began, and under it what the menu listed since then;
// RETURN brings back the same menu of the same turn. At 80 x 24 the newest
// that fit, and how many earlier ones are not shown; taller, all of it.
TEST(AgainstComputers, TheLogKeyShowsTheGameSoFarAndComesBackToTheTurn) {
    const std::string prompt = "        When you are finished, please press [RETURN]";
    const std::string mark = "        -- your last turn --";
    constexpr int kTurn = 4;
    const std::vector<std::string> plain = annsMenus(annAgainstFive(80, 60));
    ASSERT_GT(plain.size(), 3U);
    const Since since = sinceOn(plain[kTurn]);
    for (const int height : {60, 24}) {
        SCOPED_TRACE(std::to_string(height) + " rows");
        const std::vector<std::string> waits = annAgainstFive(80, height, "L", kTurn);
        const std::vector<std::string> menus = annsMenus(waits);
        ASSERT_EQ(menus.size(), plain.size() + 1);
        const size_t key = firstWith(waits, menus[kTurn]);
        ASSERT_LT(key + 2, waits.size());
        const std::string& log = waits[key + 1];
        EXPECT_EQ(log.rfind("\n        The game so far:\n", 0), 0U) << log;
        EXPECT_EQ(log.find(kLookAway), std::string::npos);
        // Under the mark, the events listed since, then the prompt (Ann's fifth turn).
        const size_t at = log.find("\n" + mark + "\n");
        ASSERT_NE(at, std::string::npos) << log;
        std::string under;
        for (const std::string& line : since.lines) {
            under += line + "\n";
        }
        EXPECT_EQ(log.substr(at + mark.size() + 2, under.size() + 1 + prompt.size()),
                  under + "\n" + prompt)
            << log;
        const bool cut = log.find(" earlier not shown)\n") != std::string::npos;
        EXPECT_EQ(cut, height == 24) << log;
        if (height == 24) {
            std::istringstream rows(log);
            std::string row;
            for (int r = 0; r < 24; ++r) {
                std::getline(rows, row);
            }
            EXPECT_EQ(row, prompt) << "the prompt on the last row";
        }
        // Back at the same turn's menu, as it was before the key.
        EXPECT_EQ(waits[key + 2], menus[kTurn]);
        EXPECT_EQ(menus[kTurn + 1], menus[kTurn]);
    }
}

// The key journalled and replayed: cut off after it, the game taken up
// replays it to the same turns, and its log holds every event replayed.
TEST(AgainstComputers, ATakenUpGameReplaysTheLogKeyAndKeepsTheEvents) {
    constexpr int kThirdTurn = 2;
    TerminalPlay play;
    play.width = 80;
    play.height = 24;
    play.menuKey = "L";
    play.keyAtMenu = kThirdTurn;
    DataDir dir;
    dir.write("winners.dat", "");
    const std::vector<std::string> whole =
        playOnATerminal(ann(), kFiveComputers, false, true, true, nullptr, play);
    const std::string wholeWinners = dir.read("winners.dat");
    ASSERT_NE(wholeWinners, "");
    const size_t wholeLog = firstWith(whole, "        The game so far:");
    ASSERT_LT(wholeLog, whole.size());

    // Ann's log at her second turn, then the input ends at her third.
    DataDir again;
    again.write("winners.dat", "");
    play.keyAtMenu = 1;
    playOnATerminal(ann(2), kFiveComputers, false, true, true, nullptr, play);
    ASSERT_EQ(journalNames().size(), 1U);
    play.keyAtMenu = 0;  // her third turn, taken up
    const std::vector<std::string> takenUp =
        playOnATerminal(ann(), kFiveComputers, false, true, true, nullptr, play);
    EXPECT_TRUE(journalNames().empty());
    EXPECT_EQ(firstWith(takenUp, "INVALID"), takenUp.size());
    const size_t takenLog = firstWith(takenUp, "        The game so far:");
    ASSERT_LT(takenLog, takenUp.size());
    EXPECT_EQ(takenUp[takenLog], whole[wholeLog]);
    EXPECT_EQ(again.read("winners.dat").substr(0, wholeWinners.find(" players ")),
              wholeWinners.substr(0, wholeWinners.find(" players ")));
}

}  // namespace
