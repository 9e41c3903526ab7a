// A whole game with seats on three screens and no sockets: the test stands in
// for the host, with the seating hooks, a fan-out over three transcript
// screens and a keyboard on a pipe for each seat but the host's. Ann plays at
// the host's terminal, Bob alone at seat 2, Cy and Dee together at seat 3;
// each accuses a card of their own hand, so nobody wins and every seat takes
// a turn.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cards/card.h"
#include "console/fanout.h"
#include "console/keyboardbuffer.h"
#include "flow/game.h"
#include "platform/files.h"
#include "records/journalfile.h"
#include "support/datadir.h"
#include "support/errorcapture.h"
#include "support/livekeyboard.h"
#include "support/screenplayer.h"
#include "support/screentext.h"
#include "support/transcript.h"
#include "table/answers.h"
#include "table/reads.h"
#include "table/seating.h"
#include "table/table.h"

namespace {

// The places of the screens in the fan-out, as the host numbers them (1 is
// its public screen, left out here).
constexpr int kSeats[3] = {kHostSeat, 2, 3};

// What one seat types, reading its own screen: its players' names and
// suspects in turn, and at its turns a wrong accusation. A card somebody
// holds is in no solution: naming the first card of the first hand this seat
// was shown, code 1 for the other kinds, is an accusation that cannot be
// right, whoever makes it.
ScreenPlayer seatPlayer(std::vector<std::string> registration) {
    ScreenPlayer::Plan plan;
    plan.registration = std::move(registration);
    plan.atMenu = ScreenPlayer::AtMenu::Accuse;
    plan.accusation = ScreenPlayer::Accusation::OwnCardElseFirst;
    plan.accusersHand = {0};
    return ScreenPlayer(plan);
}

struct Ask {
    int seat;
    Asked asked;
};
std::vector<Ask> asks;

// One screen of the game's, a transcript, read as the seat's player reads it.
struct SeatScreen {
    std::string sink;
    ScreenBuffer screen{ScreenMode::Transcript, &sink};
    size_t seen = 0;

    std::string fresh() {
        screen.flushPending();
        const std::string part = sink.substr(seen);
        seen = sink.size();
        return part;
    }
    std::string all() {
        screen.flushPending();
        return sink;
    }
};

// Stands in for the host: the table's hooks, the fan-out behind std::cout, a
// pipe and a keyboard for seats 2 and 3, and the host's keyboard answering
// from the host's screen; all of it given back at the end.
class SeatedGame {
  public:
    SeatedGame()
        : players_{seatPlayer({"Ann", "5"}), seatPlayer({"Bob", "1"}),
                   seatPlayer({"Cy", "6", "Dee", "3"})},
          console_(screens_[0].screen),
          hostKeyboard_([this] { return screens_[0].all(); },
                        [this](const std::string& shown) { return players_[0].answer(shown); }) {
        for (int i = 0; i < 3; ++i) {
            fanOut_.setScreen(kSeats[i], &screens_[i].screen);
        }
        for (int i = 1; i < 3; ++i) {
            if (::pipe(pipes_[i]) != 0) {
                ADD_FAILURE() << "no pipe";
            }
            keyboards_[i] = std::make_unique<KeyboardBuffer>(pipes_[i][0], &screens_[i].screen);
        }
        asks.clear();
    }

    ~SeatedGame() {
        for (int i = 1; i < 3; ++i) {
            keyboards_[i].reset();
            ::close(pipes_[i][0]);
            ::close(pipes_[i][1]);
        }
    }

    int play(unsigned seed) {
        GameOptions options;
        options.seed = seed;
        return play(options);
    }
    int play(const GameOptions& options) {
        hostKeyboard_.install();
        int status = 0;
        {
            Table table(console_);
            table.showOn(&fanOut_);
            SeatingHooks hooks;
            hooks.registrationSeats = [] { return 3; };
            hooks.registrationSeat = [](int index) { return kSeats[index]; };
            hooks.seatName = [](int seat) {
                return seat == kHostSeat ? std::string("the host's terminal")
                                         : "seat " + std::to_string(seat - 1);
            };
            table.seating().setHooks(std::move(hooks));
            for (int i = 1; i < 3; ++i) {
                table.seatInput().setKeyboard(kSeats[i], keyboards_[i].get());
            }
            table.seatInput().setWait([this](int seat) { type(seat == 2 ? 1 : 2); });
            table.setAskListener([&table](const Asked& asked) {
                asks.push_back({table.seating().askedSeat(), asked});
            });
            table.routeAnswers(0);
            status = runGame(table, options);
        }
        hostKeyboard_.uninstall();
        return status;
    }

    // What the screen at index 0 (the host's), 1 (seat 2) or 2 (seat 3) showed.
    std::string shown(int index) { return screens_[index].all(); }

  private:
    // The seat's keyboard has no line: its player reads the screen and types.
    void type(int index) {
        const std::string line = players_[index].answer(screens_[index].fresh());
        if (line.empty()) {
            ADD_FAILURE() << "seat " << kSeats[index] << " was asked once too often";
            throw InputEnded();
        }
        if (::write(pipes_[index][1], line.data(), line.size()) !=
            static_cast<ssize_t>(line.size())) {
            throw InputEnded();
        }
    }

    DataDir dir_;
    ScreenPlayer players_[3];
    SeatScreen screens_[3];
    Console console_;
    ScreenFanOut fanOut_;
    int pipes_[3][2] = {};
    std::unique_ptr<KeyboardBuffer> keyboards_[3];
    LiveKeyboard hostKeyboard_;
};

// The questions each seat answered, by name.
std::vector<std::string> askedAt(int seat) {
    std::vector<std::string> names;
    for (const Ask& ask : asks) {
        if (ask.seat == seat) {
            names.push_back(std::string(questionName(ask.asked.question)) + " " +
                            std::to_string(ask.asked.player));
        }
    }
    return names;
}

// The private screens of one player as its seat showed them: from the hand to
// the code sheet's prompt.
std::string privateScreens(const std::string& shown, const std::string& after) {
    const size_t from = shown.find("You were dealt the following cards:", shown.find(after));
    const std::string end = "When you are finished, please press [RETURN]";
    const size_t to = shown.find(end, from);
    return from == std::string::npos || to == std::string::npos
               ? std::string()
               : shown.substr(from, to + end.size() - from);
}

TEST(SeatedGame, EachSeatAnswersItsOwnAndSeesOnlyItsOwnCards) {
    SeatedGame game;
    EXPECT_EQ(game.play(7), 0);

    // Registration at the registering seat, the rest at the seat of the
    // player asked, the title and the goodbye at the host's. Players alone
    // at their terminal (Ann, Bob) have no look-away screen; Dee and Cy,
    // who share one, do, in slot order.
    const std::vector<std::string> turn = {"Menu",     "SuspectCode",  "WeaponCode",
                                           "RoomCode", "Confirmation", "Return"};
    auto turnOf = [&](int player) {
        std::vector<std::string> asked;
        for (const std::string& q : turn) {
            asked.push_back(q + " " + std::to_string(player));
        }
        return asked;
    };
    auto join = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const std::vector<std::string> register1 = {"Name 0", "Character 0", "Name 0"};
    EXPECT_EQ(askedAt(kHostSeat),
              join(join(join({"Return 0", "Instructions 0"}, register1), {"Return 5", "Return 5"}),
                   join(turnOf(5), {"Return 0"})));
    EXPECT_EQ(askedAt(2), join(join(register1, {"Return 1", "Return 1"}), turnOf(1)));
    EXPECT_EQ(askedAt(3),
              join(join({"Name 0", "Character 0", "Name 0", "Character 0", "Name 0", "Return 3",
                         "Return 3", "Return 3", "Return 6", "Return 6", "Return 6"},
                        turnOf(6)),
                   turnOf(3)));

    const std::string host = game.shown(0);
    const std::string two = game.shown(1);
    const std::string three = game.shown(2);
    // Public screens reach every seat: the registration of each seat, the
    // four wrong accusations, the solution.
    for (const std::string* screen : {&host, &two, &three}) {
        EXPECT_EQ(count(*screen, "Registering the players at the host's terminal."), 2u);
        EXPECT_EQ(count(*screen, "Registering the players at seat 1."), 2u);
        EXPECT_EQ(count(*screen, "Registering the players at seat 2."), 3u);
        EXPECT_EQ(count(*screen, "accusation was incorrect"), 4u);
        EXPECT_NE(screen->find("Nobody won!  The solution was:"), std::string::npos);
    }

    // Each hand and code sheet reach the owner's screen and no other; the
    // others are told who reads.
    struct Private {
        const char* name;
        const std::string* owner;
        bool lookAway;
    };
    const Private players[] = {
        {"Ann", &host, false}, {"Bob", &two, false}, {"Dee", &three, true}, {"Cy", &three, true}};
    EXPECT_EQ(count(host, "You were dealt"), 1u);
    EXPECT_EQ(count(two, "You were dealt"), 1u);
    EXPECT_EQ(count(three, "You were dealt"), 2u);
    EXPECT_EQ(count(host + two + three, "Please copy the following code"), 4u);
    for (const Private& p : players) {
        SCOPED_TRACE(p.name);
        const std::string name = p.name;
        const std::string lookAway = "Will all players but " + name + " look away";
        const std::string reading = name + " is reading their cards.";
        const std::string own = privateScreens(*p.owner, p.lookAway ? lookAway : std::string());
        ASSERT_FALSE(own.empty());
        EXPECT_NE(own.find("Please copy the following code"), std::string::npos);
        for (const std::string* screen : {&host, &two, &three}) {
            const bool owner = screen == p.owner;
            EXPECT_EQ(screen->find(own) != std::string::npos, owner);
            EXPECT_EQ(count(*screen, lookAway), owner && p.lookAway ? 1u : 0u);
            EXPECT_EQ(count(*screen, reading), owner ? 0u : 1u);
        }
    }
}

// A journal whose flush fails from the first menu's answer on: the next
// question, the accusation's suspect, is on a public screen.
bool menuAsked() {
    for (const Ask& ask : asks) {
        if (ask.asked.question == Question::Menu) {
            return true;
        }
    }
    return false;
}
bool syncFailingAfterTheFirstMenu(platform::FileHandle file) {
    if (menuAsked()) {
        errno = EIO;
        return false;
    }
    return platform::syncData(file);
}

// The journal's notice goes where the question it came at does: to every
// seat's screen, once, and never to the error stream; the game plays on.
TEST(SeatedGame, AJournalThatFailsSaysSoOnEveryScreenOfItsQuestion) {
    const JournalCalls saved = journalCalls;
    journalCalls.syncData = syncFailingAfterTheFirstMenu;
    SeatedGame game;
    GameOptions options;
    options.seed = 7;
    options.journal = true;
    ErrorCapture errors;
    EXPECT_EQ(game.play(options), 0);
    journalCalls = saved;
    EXPECT_EQ(errors.text(), "");
    for (int index = 0; index < 3; ++index) {
        SCOPED_TRACE(index);
        const std::string shown = game.shown(index);
        EXPECT_EQ(count(shown, kJournalNotice), 1u);
        EXPECT_NE(shown.find("Enter suspect code:  " + kJournalNotice), std::string::npos);
        EXPECT_NE(shown.find("Nobody won!  The solution was:"), std::string::npos);
    }
}

}  // namespace
