// The fan-out behind std::cout while seats play on other terminals: text and
// clears reach only the screens addressed, colours reach every screen.
#include "console/fanout.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "console/screenbuffer.h"
#include "support/transcript.h"

namespace {

// Three transcript screens in places 0, 1 and 2 of one fan-out.
class FanOut : public testing::Test {
  protected:
    FanOut() {
        for (int place = 0; place < 3; ++place) {
            screens.push_back(
                std::make_unique<ScreenBuffer>(ScreenMode::Transcript, &sinks[place]));
            fanOut.setScreen(place, screens.back().get());
        }
    }

    std::string shown(int place) {
        screens[static_cast<size_t>(place)]->flushPending();
        return sinks[place];
    }

    std::string sinks[4];
    std::vector<std::unique_ptr<ScreenBuffer>> screens;
    ScreenFanOut fanOut;
    std::ostream out{&fanOut};
};

TEST_F(FanOut, TextAndClearsReachTheAddressedScreensOnly) {
    enum Address { Everyone, Only, AllBut };
    struct Case {
        Address address;
        int seat;
        bool reaches[3];
    };
    const Case cases[] = {
        {Everyone, 0, {true, true, true}}, {Only, 0, {true, false, false}},
        {Only, 2, {false, false, true}},   {Only, 7, {false, false, false}},
        {AllBut, 1, {true, false, true}},  {AllBut, 0, {false, true, true}},
        {AllBut, -1, {true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.address) + " " + std::to_string(c.seat));
        for (std::string& sink : sinks) {
            sink.clear();
        }
        if (c.address == Everyone) {
            fanOut.addressEveryone();
        } else if (c.address == Only) {
            fanOut.addressOnly(c.seat);
        } else {
            fanOut.addressAllBut(c.seat);
        }
        EXPECT_EQ(fanOut.everyoneAddressed(), c.address == Everyone);
        fanOut.clear();
        out << "text" << 'x' << std::flush;
        for (int place = 0; place < 3; ++place) {
            EXPECT_EQ(fanOut.addressed(place), c.reaches[place]) << place;
            EXPECT_EQ(shown(place), c.reaches[place] ? CLS + "textx" : "") << place;
        }
    }
}

// Whatever a screen was shown, it keeps the colours in force: the next text
// addressed to it shows in them.
TEST_F(FanOut, ColoursReachEveryScreen) {
    fanOut.addressOnly(1);
    fanOut.setColours(12);
    out << "a" << std::flush;
    fanOut.addressEveryone();
    out << "b" << std::flush;
    EXPECT_EQ(shown(0), A(12) + "b");
    EXPECT_EQ(shown(1), A(12) + "ab");
    EXPECT_EQ(shown(2), A(12) + "b");
    for (int place = 0; place < 3; ++place) {
        EXPECT_EQ(screens[static_cast<size_t>(place)]->attribute(), 12) << place;
    }
}

// The public screen is no seat's: it takes everything not addressed to one
// seat alone, and every colour.
TEST_F(FanOut, ThePublicScreenTakesWhatIsNotForOneSeatAlone) {
    std::string publicSink;
    ScreenBuffer shared(ScreenMode::Transcript, &publicSink);
    fanOut.setPublicScreen(&shared);
    out << "all" << std::flush;
    fanOut.addressOnly(1);
    fanOut.setColours(12);
    out << "-one" << std::flush;
    fanOut.addressAllBut(1);
    fanOut.clear();
    out << "-others" << std::flush;
    fanOut.addressOnly(0);
    out << "-host" << std::flush;
    fanOut.addressEveryone();
    out << "-all" << std::flush;
    shared.flushPending();
    EXPECT_EQ(publicSink, "all" + A(12) + CLS + "-others-all");
    EXPECT_EQ(shown(1), "all" + A(12) + "-one-all");
    EXPECT_EQ(fanOut.places(), 3);  // it takes no seat's place
}

// A screen put in place later is addressed as everyone is while everyone is,
// and not while one seat alone is; a place taken out gets nothing.
TEST_F(FanOut, AScreenAddedLater) {
    ScreenBuffer late(ScreenMode::Transcript, &sinks[3]);
    fanOut.setScreen(5, &late);
    EXPECT_EQ(fanOut.places(), 6);
    EXPECT_EQ(fanOut.screen(5), &late);
    EXPECT_EQ(fanOut.screen(4), nullptr);
    out << "all" << std::flush;
    fanOut.addressOnly(0);
    fanOut.setScreen(5, nullptr);
    fanOut.setScreen(5, &late);
    EXPECT_FALSE(fanOut.addressed(5));
    out << "-host" << std::flush;
    fanOut.addressAllBut(5);
    fanOut.setScreen(2, nullptr);
    out << "-notfive" << std::flush;
    late.flushPending();
    EXPECT_EQ(sinks[3], "all");
    EXPECT_EQ(shown(0), "all-host-notfive");
    EXPECT_EQ(shown(1), "all-notfive");
    EXPECT_EQ(shown(2), "all");
    EXPECT_EQ(fanOut.screen(-1), nullptr);
    EXPECT_FALSE(fanOut.addressed(-1));
}

// While silent nothing shows, on the screens there and on one added meanwhile;
// a transcript screen drops what it was written then.
TEST_F(FanOut, Silence) {
    fanOut.setSilent(true);
    ScreenBuffer late(ScreenMode::Transcript, &sinks[3]);
    fanOut.setScreen(3, &late);
    out << "hidden" << std::flush;
    fanOut.clear();
    fanOut.setSilent(false);
    out << "seen" << std::flush;
    late.flushPending();
    EXPECT_EQ(sinks[3], "seen");
    for (int place = 0; place < 3; ++place) {
        EXPECT_EQ(shown(place), "seen") << place;
    }
}

}  // namespace
