// The list of winners: reading, showing and rewriting winners.dat.
#include "records/winners.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <locale>
#include <sstream>
#include <stdexcept>
#include <string>

#include "console/console.h"
#include "console/screenbuffer.h"
#include "console/stop.h"
#include "flow/player.h"
#include "support/datadir.h"
#include "support/errorcapture.h"
#include "support/stopmessage.h"
#include "support/transcript.h"

namespace {

namespace fs = std::filesystem;

// Goes in front of each line on screen only; the expected file contents never carry it.
const std::string kIndent(15, ' ');

// Takes a calendar year and a month counted from 1 and shifts both to what std::tm stores: 2004,
// 3, 7 becomes tm_year 104, tm_mon 2, tm_mday 7. The weekday and day of the year stay zero, so
// expected texts can't depend on them.
std::tm dateOf(int year, int month, int day) {
    std::tm when{};
    when.tm_year = year - 1900;
    when.tm_mon = month - 1;
    when.tm_mday = day;
    when.tm_hour = 21;
    when.tm_min = 30;
    return when;
}

// A one-digit day, so each expectation built on it also checks the leading zero in "07".
const std::tm kMarch7 = dateOf(2004, 3, 7);

Player named(const std::string& name) {
    Player player;
    player.setCharacter(name, 1, true);
    return player;
}

// Runs recordWinner on a file holding `before`; returns the screen and leaves
// the rewritten file in the directory.
std::string record(const DataDir& dir, const std::string& before, const std::string& name,
                   int defeated, const std::tm& when = kMarch7) {
    // The roll has to exist before recordWinner runs, even when empty: a missing file stops the
    // game instead of counting as an empty list. This write also replaces whatever roll an earlier
    // call left in the same directory.
    dir.write("winners.dat", before);
    Transcript t;
    recordWinner(t.console(), named(name), defeated, when);
    return t.text();
}

TEST(Winners, ShowsPastWinnersThenTheNewOneAndAppendsIt) {
    struct Case {
        const char* what;
        std::string before;
        int defeated;
        std::string screen;
        // Kept apart from the screen text because the two differ: the file has no indent and says
        // "1 players" where the screen says "1 player" for the new winner.
        std::string after;
    };
    const std::string sam = "Sam defeated 2 players March 07, 2004.\n";
    // The blank-line case shows the trimming rule: "   Ann won  " loses its three leading spaces
    // but keeps the two trailing ones, while lines holding only a tab or spaces vanish from both
    // screen and file.
    const Case cases[] = {
        {"an empty file is an empty list", "", 2, kIndent + sam, sam},
        {"one defeated player: singular on screen only", "", 1,
         kIndent + "Sam defeated 1 player March 07, 2004.\n",
         "Sam defeated 1 players March 07, 2004.\n"},
        {"a lone player defeated nobody", "", 0,
         kIndent + "Sam defeated 0 players March 07, 2004.\n",
         "Sam defeated 0 players March 07, 2004.\n"},
        {"records are kept as they stand, oldest first",
         "Ann defeated 3 players May 01, 2003.\nBob won a game\n", 2,
         kIndent + "Ann defeated 3 players May 01, 2003.\n" + kIndent + "Bob won a game\n" +
             kIndent + sam,
         "Ann defeated 3 players May 01, 2003.\nBob won a game\n" + sam},
        {"leading blanks and empty lines go, trailing blanks stay",
         "\n\n   Ann won  \n\t\n  \n\tBob won\n\n", 2,
         kIndent + "Ann won  \n" + kIndent + "Bob won\n" + kIndent + sam,
         "Ann won  \nBob won\n" + sam},
        {"a last line without a line end is a record", "Ann won\nBob won", 2,
         kIndent + "Ann won\n" + kIndent + "Bob won\n" + kIndent + sam, "Ann won\nBob won\n" + sam},
        {"carriage returns count as line ends", "Ann won\r\n\r\nBob won\r\n", 2,
         kIndent + "Ann won\n" + kIndent + "Bob won\n" + kIndent + sam, "Ann won\nBob won\n" + sam},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh directory for each case, so no roll or temporary file carries over from the one
        // before.
        DataDir dir;
        EXPECT_EQ(record(dir, c.before, "Sam", c.defeated), c.screen);
        EXPECT_EQ(dir.read("winners.dat"), c.after);
        // The temporary file used for the rewrite must be gone once the new roll is in place.
        EXPECT_FALSE(fs::exists(dir.file("winners.dat.tmp")));
    }
}

TEST(Winners, NextGameListsTheStoredWording) {
    DataDir dir;
    // Only the file this leaves behind matters, so the returned screen text is dropped.
    record(dir, "", "Ann", 1);
    Transcript t;
    // Called directly because record() would overwrite the roll that the first game just stored.
    recordWinner(t.console(), named("Bob"), 1, dateOf(2004, 3, 8));
    // Ann's line comes from the file and keeps its stored "1 players"; Bob's is new and gets the
    // singular.
    EXPECT_EQ(t.text(), kIndent + "Ann defeated 1 players March 07, 2004.\n" + kIndent +
                            "Bob defeated 1 player March 08, 2004.\n");
    EXPECT_EQ(dir.read("winners.dat"),
              "Ann defeated 1 players March 07, 2004.\nBob defeated 1 players March 08, 2004.\n");
}

TEST(Winners, DateIsEnglishWithATwoDigitDay) {
    const struct {
        std::tm when;
        const char* date;
    } cases[] = {
        {dateOf(2004, 3, 7), "March 07, 2004."},
        {dateOf(1999, 12, 31), "December 31, 1999."},
        {dateOf(2024, 1, 1), "January 01, 2024."},
        {dateOf(2031, 9, 9), "September 09, 2031."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date);
        DataDir dir;
        EXPECT_EQ(record(dir, "", "Sam", 3, c.when),
                  kIndent + "Sam defeated 3 players " + c.date + "\n");
    }
}

// Guards against a fixed limit on the number of records: all 150 must come back in order, with the
// new one last.
TEST(Winners, KeepsMoreThanAHundredRecordsInOrder) {
    std::string before;
    std::string screen;
    for (int i = 1; i <= 150; ++i) {
        before += "Winner" + std::to_string(i) + " defeated 1 players March 07, 2004.\n";
        screen += kIndent + "Winner" + std::to_string(i) + " defeated 1 players March 07, 2004.\n";
    }
    DataDir dir;
    EXPECT_EQ(record(dir, before, "Sam", 2),
              screen + kIndent + "Sam defeated 2 players March 07, 2004.\n");
    EXPECT_EQ(dir.read("winners.dat"), before + "Sam defeated 2 players March 07, 2004.\n");
}

TEST(Winners, MonthIsEnglishUnderAnotherLocale) {
    const char* const candidates[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8",
                                      "es_ES.UTF-8", "es_ES.utf8", "de_DE",       "fr_FR"};
    std::locale other;
    std::string found;
    for (const char* name : candidates) {
        // std::locale throws runtime_error for a name the system doesn't have, so a failure just
        // moves on to the next candidate.
        try {
            other = std::locale(name);
            found = name;
            break;
        } catch (const std::runtime_error&) {
        }
    }
    // With none installed, build the German one from the system's locale
    // sources into a scratch folder.
    std::string built;
    if (found.empty() && std::system("command -v localedef >/dev/null 2>&1") == 0) {
        // The process id in the folder name keeps test runs going on at the same time from sharing
        // a folder.
        built = (fs::temp_directory_path() / ("murk-locale-" + std::to_string(getpid()))).string();
        fs::create_directories(built);
        const std::string make =
            "localedef -i de_DE -f UTF-8 " + built + "/de_DE.UTF-8 >/dev/null 2>&1";
        // The exit status is only checked for a failure to launch; whether the locale folder
        // exists decides if the build worked.
        if (std::system(make.c_str()) >= 0 && fs::exists(built + "/de_DE.UTF-8")) {
            // Makes the C library look in the scratch folder, so it must be set before the locale
            // is opened by name.
            setenv("LOCPATH", built.c_str(), 1);
            try {
                other = std::locale("de_DE.UTF-8");
                found = "de_DE.UTF-8 (built)";
            } catch (const std::runtime_error&) {
            }
        }
    }
    if (found.empty()) {
        GTEST_SKIP() << "no German, French or Spanish locale is installed or can be built";
    }
    // Installing a named locale globally also switches the C library's locale, so month names from
    // either library would now be foreign, such as "März".
    const std::locale old = std::locale::global(other);
    DataDir dir;
    const std::string screen = record(dir, "", "Sam", 2);
    // Put back before any expectation runs, so a failing check can't leave later tests under the
    // foreign locale.
    std::locale::global(old);
    std::setlocale(LC_ALL, "C");
    if (!built.empty()) {
        unsetenv("LOCPATH");
        fs::remove_all(built);
    }
    EXPECT_EQ(screen, kIndent + "Sam defeated 2 players March 07, 2004.\n") << "under " << found;
    EXPECT_EQ(dir.read("winners.dat"), "Sam defeated 2 players March 07, 2004.\n");
}

// On a pipe, as a player sees it: the console shows each code page 437 byte
// as its glyph in UTF-8, and the file holds the same UTF-8.
std::string recordOnAPipe(const std::string& name) {
    std::string sink;
    ScreenBuffer screen(ScreenMode::Stream, &sink);
    Console console(screen);
    // Sends std::cout through the same buffer as the console, so text written either way lands in
    // sink in order.
    std::streambuf* old = std::cout.rdbuf(&screen);
    recordWinner(console, named(name), 1, kMarch7);
    // Pushes out what the buffer still holds, so that sink is complete before it is read.
    screen.flushPending();
    std::cout.rdbuf(old);
    // Each write is framed as one synchronised update; only the text inside
    // matters here.
    for (const std::string frame : {"\x1B[?2026h", "\x1B[?2026l"}) {
        for (size_t at = sink.find(frame); at != std::string::npos; at = sink.find(frame)) {
            sink.erase(at, frame.size());
        }
    }
    return sink;
}

TEST(Winners, NamesAreStoredInUtf8AndShownRightInTheNextGame) {
    const struct {
        const char* what;
        std::string before;  // the roll before the win
        std::string name;    // as typed, in code page 437
        std::string stored;  // the name in the file
        std::string listed;  // the old record on screen, in UTF-8
    } cases[] = {
        {"a name with an accent", "", "Zo\x89", "Zo\xC3\xAB", ""},
        {"an escape sequence typed into a name", "", "A\x1B[2J", "A\xE2\x86\x90[2J", ""},
        {"an older roll in code page 437 reads as before", "Zo\x89 defeated 1 players\n", "Sam",
         "Sam", "Zo\xC3\xAB defeated 1 players"},
        {"a character code page 437 lacks", "\xE6\x97\xA5 won\n", "Sam", "Sam", "? won"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DataDir dir;
        dir.write("winners.dat", c.before);
        const std::string line = " defeated 1 player March 07, 2004.\n";
        const std::string first = recordOnAPipe(c.name);
        // Old bytes are converted for display only: a stored 0x89 shows as ë but stays 0x89 in the
        // file, and a character shown as "?" keeps its original three bytes.
        EXPECT_EQ(dir.read("winners.dat"),
                  c.before + c.stored + " defeated 1 players March 07, 2004.\n")
            << "older records are kept byte for byte";
        // With an empty roll there is no old record, so not even an indented blank line is
        // expected.
        const std::string listedBefore = c.before.empty() ? "" : kIndent + c.listed + "\n";
        EXPECT_EQ(first, listedBefore + kIndent + c.stored + line);
        // The next game lists the new record as it was typed.
        EXPECT_EQ(recordOnAPipe("Bob"), listedBefore + kIndent + c.stored +
                                            " defeated 1 players March 07, 2004.\n" + kIndent +
                                            "Bob" + line);
    }
}

TEST(Winners, MissingFileStopsAndCreatesNothing) {
    DataDir dir;
    dir.remove("winners.dat");
    std::string written;
    ScreenBuffer screen(ScreenMode::Transcript, &written);
    Console console(screen);
    std::streambuf* old = std::cout.rdbuf(&screen);
    // Captures the message with which recordWinner stops, so the test can go on to inspect the
    // screen and the directory.
    const std::string message =
        stopMessage([&] { recordWinner(console, named("Sam"), 2, kMarch7); });
    std::cout.rdbuf(old);
    screen.flushPending();
    // The check comes before any output, so not even the new winner's line appears.
    EXPECT_EQ(written, "");
    EXPECT_THAT(message, testing::StartsWith("check failed: !receive.fail() (in murkfcts)"));
    EXPECT_FALSE(fs::exists(dir.file("winners.dat")));
    EXPECT_FALSE(fs::exists(dir.file("winners.dat.tmp")));
}

}  // namespace

namespace {

// Makes winners.dat a link to another file and checks that the rewrite changes the target's
// contents while the link and the target's permissions survive.
TEST(Winners, RewriteFollowsALinkAndKeepsThePermissions) {
    DataDir dir;
    const std::string shared = dir.file("shared-roll.dat");
    {
        // The inner block closes the stream, so the record is on disk before recordWinner reads
        // it.
        std::ofstream roll(shared);
        roll << "Ann defeated 3 players May 01, 2003.\n";
    }
    // Group write is the telling bit: under the common umask 022 a newly created file would lack
    // it, so a rewrite that didn't copy the permissions would show.
    fs::permissions(shared, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                fs::perms::group_write | fs::perms::others_read);
    // create_symlink fails if the name is already taken.
    fs::remove(dir.file("winners.dat"));
    fs::create_symlink(shared, dir.file("winners.dat"));
    {
        Transcript t;
        Player winner;
        winner.setCharacter("Sam", 1, true);
        std::tm when{};
        when.tm_year = 104;
        when.tm_mon = 2;
        when.tm_mday = 7;
        recordWinner(t.console(), winner, 2, when);
    }
    // Renaming a new file over the link itself would leave a plain file here and the shared roll
    // unchanged.
    EXPECT_TRUE(fs::is_symlink(dir.file("winners.dat")));
    EXPECT_EQ(dir.read("shared-roll.dat"),
              "Ann defeated 3 players May 01, 2003.\nSam defeated 2 players March 07, 2004.\n");
    // status() follows links, and the mask keeps just the nine read, write and execute bits.
    EXPECT_EQ(fs::status(shared).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                  fs::perms::group_write | fs::perms::others_read);
    // Looks beside the link's target, where a rewrite that follows the link would put its
    // temporary file.
    EXPECT_FALSE(fs::exists(shared + ".tmp"));
}

}  // namespace
