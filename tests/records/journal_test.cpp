// The journal's records on their own: what survives a torn write, that any
// byte of a line survives, and the stream buffer that reports each line as
// the game begins to read it.
#include "records/journal.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "table/linerecorder.h"

namespace {

// Gives the tests a header that parseJournal accepts, so that each can change one thing in it. The
// seed is above 2147483647, the largest signed 32-bit value, so a reader that went through a
// signed int would not give it back.
JournalHeader someHeader() {
    JournalHeader header;
    header.format = kJournalFormat;
    header.seed = 4000000000u;
    header.started = 1798037909;
    header.gameVersion = "1.0.0";
    header.boardDigest = "dbe7c130d7db0a71";
    header.seats = 2;
    return header;
}

// The suspect is all that varies, so a test can tell which mark was read: where both are used,
// turnOf(5) is the mark that must count and turnOf(1) the one that must not.
JournalMark turnOf(int suspect) {
    JournalMark mark;
    mark.kind = MarkKind::TurnStart;
    mark.suspect = suspect;
    mark.players = {{1, "Bob"}, {5, "Ann"}};
    return mark;
}

TEST(Journal, ReadsBackHeaderLinesAndTheLastMark) {
    // The length 5 is passed because the bytes begin with a NUL: built from the literal alone, the
    // string would end there and be empty.
    std::string all = std::string("\0\x01\xff\x1b\r", 5) + "\n";
    const std::string lines[] = {"\n", "Ann\n", all, "no line end"};
    JournalMark look;
    look.kind = MarkKind::LookAway;
    look.suspect = 1;
    look.players = {{1, "B\xe9la"}, {5, "Ann"}};
    const std::string bytes = encodeHeader(someHeader()) + encodeLine(lines[0]) +
                              encodeMark(turnOf(5)) + encodeLine(lines[1]) + encodeLine(lines[2]) +
                              encodeLine(lines[3]) + encodeMark(look) +
                              encodeLine("after the last mark\n");
    const JournalContents read = parseJournal(bytes);
    ASSERT_TRUE(read.headerRead);
    EXPECT_EQ(read.header.seed, 4000000000u);
    EXPECT_EQ(read.header.started, 1798037909);
    EXPECT_EQ(read.header.gameVersion, "1.0.0");
    EXPECT_EQ(read.header.boardDigest, "dbe7c130d7db0a71");
    EXPECT_EQ(read.marks, 2);
    EXPECT_EQ(read.lastMark.kind, MarkKind::LookAway);
    EXPECT_EQ(read.lastMark.suspect, 1);
    EXPECT_EQ(read.lastMark.players, look.players);
    // Lines after the last mark are not part of what is taken up.
    EXPECT_EQ(read.lines, std::vector<std::string>(std::begin(lines), std::end(lines)));
    // The offset just past the last mark: here the whole length less the one line record after it.
    // A journal taken up again is cut back to this offset, so one byte off would leave a torn
    // record.
    EXPECT_EQ(read.lastMarkEnd, bytes.size() - encodeLine("after the last mark\n").size());
}

TEST(Journal, ATornLastRecordIsIgnored) {
    const std::string head = encodeHeader(someHeader()) + encodeLine("R\n") + encodeMark(turnOf(5));
    for (const std::string& last : {encodeLine("L\n"), encodeMark(turnOf(1))}) {
        // Tries every proper prefix of the record, from none of its bytes to all but the last. The
        // mark in head must stay the last one each time, with lastMarkEnd at the end of head, so
        // that the torn part can be cut away.
        for (size_t cut = 0; cut < last.size(); ++cut) {
            const JournalContents read = parseJournal(head + last.substr(0, cut));
            EXPECT_EQ(read.marks, 1) << "cut at " << cut;
            EXPECT_EQ(read.lastMark.suspect, 5);
            EXPECT_EQ(read.lines, std::vector<std::string>{"R\n"});
            EXPECT_EQ(read.lastMarkEnd, head.size());
        }
        // A record whose bytes were not all written as they should be (here
        // its checksum's last byte) counts as torn, and so does what follows.
        std::string damaged = last;
        // Flipping one bit is sure to change the byte. The whole mark put after it must not count
        // either: the reading stops at the first bad record and does not look for a later good
        // one.
        damaged.back() ^= 0x20;
        EXPECT_EQ(parseJournal(head + damaged + encodeMark(turnOf(1))).marks, 1);
    }
}

TEST(Journal, ADamagedHeaderIsNotRead) {
    const std::string header = encodeHeader(someHeader());
    const std::string rest = encodeMark(turnOf(5));
    std::string flipped = header;
    flipped[12] ^= 1;
    // All but the empty case have a good mark behind the missing or spoiled header, and it must
    // not make up for it. Where the header is one byte short, the mark's first byte stands in that
    // byte's place.
    const std::string cases[] = {"", header.substr(0, header.size() - 1) + rest, flipped + rest,
                                 rest, encodeLine("seed 1\n") + rest};
    for (const std::string& bytes : cases) {
        EXPECT_FALSE(parseJournal(bytes).headerRead);
    }
}

TEST(Journal, AWinEndsTheReadingWithEveryLineBeforeIt) {
    PendingWin win;
    win.date = "March 07, 2004.";
    win.roll = {true, 2049, 123456789012ull};
    const std::string bytes = encodeHeader(someHeader()) + encodeLine("a\n") +
                              encodeMark(turnOf(5)) + encodeLine("A\n") + encodeLine("y\n") +
                              encodeWin(win);
    // The line and the mark after the win must have no effect. Without a win, "A" and "y" would be
    // dropped as lines after the last mark; with one they are kept, and lastMarkEnd moves on to
    // the end of the win.
    const JournalContents read = parseJournal(bytes + encodeLine("\n") + encodeMark(turnOf(1)));
    ASSERT_TRUE(read.winPending);
    EXPECT_EQ(read.win.date, win.date);
    EXPECT_TRUE(read.win.roll.known);
    EXPECT_EQ(read.win.roll.device, 2049u);
    EXPECT_EQ(read.win.roll.inode, 123456789012ull);
    EXPECT_EQ(read.marks, 1);
    EXPECT_EQ(read.lines, (std::vector<std::string>{"a\n", "A\n", "y\n"}));
    EXPECT_EQ(read.lastMarkEnd, bytes.size());
}

TEST(Journal, HeaderValuesOutOfRangeAreDamage) {
    struct Case {
        const char* what;
        void (*change)(JournalHeader& header);
        bool read;
    };
    // Bounds are tried from both sides: 253402300799 is the last second of the year 9999 in UTC
    // and is read, one more is refused. No seats are refused in the current format but accepted in
    // format 2.
    const Case cases[] = {
        {"as written", [](JournalHeader&) {}, true},
        {"format 1, before the computers and the rule", [](JournalHeader& h) { h.format = 1; },
         true},
        {"format 2, a game at one terminal",
         [](JournalHeader& h) {
             h.format = 2;
             h.seats = 0;
         },
         true},
        {"played with the aids", [](JournalHeader& h) { h.aids = true; }, true},
        {"format 1 knows no aids",
         [](JournalHeader& h) {
             h.format = 1;
             h.aids = true;
         },
         true},
        {"no seats in a hosted game", [](JournalHeader& h) { h.seats = 0; }, false},
        {"seven seats", [](JournalHeader& h) { h.seats = 7; }, false},
        {"a start in the year 9999", [](JournalHeader& h) { h.started = 253402300799LL; }, true},
        {"a start past the year 9999", [](JournalHeader& h) { h.started = 253402300800LL; }, false},
        {"a start of 9e18", [](JournalHeader& h) { h.started = 9000000000000000000LL; }, false},
        {"a start before 1970", [](JournalHeader& h) { h.started = -1; }, false},
        {"a format to come", [](JournalHeader& h) { h.format = kJournalFormat + 1; }, false},
        {"format 0", [](JournalHeader& h) { h.format = 0; }, false},
        {"a control byte in the version", [](JournalHeader& h) { h.gameVersion = "1\x1b[2J"; },
         false},
        {"a blank in the computers", [](JournalHeader& h) { h.computers = "sharp, casual"; },
         false},
        {"a version of 300 bytes", [](JournalHeader& h) { h.gameVersion.assign(300, '1'); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        JournalHeader header = someHeader();
        c.change(header);
        const JournalContents read = parseJournal(encodeHeader(header) + encodeMark(turnOf(5)));
        EXPECT_EQ(read.headerRead, c.read);
        // The mark after the header is good in every row, so a count of 0 shows that a refused
        // header stops the reading of the rest.
        EXPECT_EQ(read.marks, c.read ? 1 : 0);
        if (c.read) {
            EXPECT_EQ(read.header.started, header.started);
            // What a format does not carry comes back unset. For the row of format 1 with aids
            // that means ruleKnown false, seats 0 although the header had 2, and aids false.
            EXPECT_EQ(read.header.ruleKnown, header.format >= 2);
            EXPECT_EQ(read.header.seats, header.format >= 3 ? header.seats : 0);
            EXPECT_EQ(read.header.aids, header.format >= 2 && header.aids);
        }
    }
}

// A journal written before the aids were recorded ends its header at the
// rule: it reads as played without them.
TEST(Journal, AHeaderWithoutTheAidsReadsAsPlayedWithout) {
    std::ifstream in(std::string(MURK_SOURCE_DIR) + "/tests/computer/earlier_computers_journal.dat",
                     std::ios::binary);
    ASSERT_TRUE(in.good());
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const JournalContents earlier = parseJournal(bytes.str());
    ASSERT_TRUE(earlier.headerRead);
    EXPECT_EQ(earlier.header.format, 2);
    EXPECT_FALSE(earlier.header.aids);
    EXPECT_GT(earlier.marks, 0);
}

TEST(Journal, ComputersRuleAndSeatsReadBack) {
    JournalHeader header = someHeader();
    header.computers = "sharp,casual";
    header.rule = ReturnRule::Terminal;
    header.seats = 6;
    const JournalContents read = parseJournal(encodeHeader(header));
    ASSERT_TRUE(read.headerRead);
    EXPECT_EQ(read.header.computers, "sharp,casual");
    EXPECT_TRUE(read.header.ruleKnown);
    EXPECT_EQ(read.header.rule, ReturnRule::Terminal);
    EXPECT_EQ(read.header.seats, 6);
}

// The seats' users and take-overs: the last record of them counts, after
// the last mark too, and takes no line's place.
TEST(Journal, TheSeatsLastRecordedAreReadWhereverTheyStand) {
    SeatRecord ada{1, true, 1000, "ada", false};
    SeatRecord bob{2, true, 1001, "bob", true};
    SeatRecord unknown{3, false, 0, "", true};
    // The later record replaces the earlier one whole: ada, who is in both, comes back once. It
    // stands after the mark, where the line "after" is dropped, so the last mark does not bound
    // the seats as it does the lines.
    const std::string bytes = encodeHeader(someHeader()) + encodeSeats({ada}) +
                              encodeLine("Ann\n") + encodeMark(turnOf(5)) +
                              encodeSeats({ada, bob, unknown}) + encodeLine("after\n");
    const JournalContents read = parseJournal(bytes);
    EXPECT_EQ(read.seats, (std::vector<SeatRecord>{ada, bob, unknown}));
    EXPECT_EQ(read.lines, std::vector<std::string>{"Ann\n"});
    EXPECT_EQ(read.marks, 1);
    // A journal without them has none.
    EXPECT_TRUE(parseJournal(encodeHeader(someHeader()) + encodeMark(turnOf(5))).seats.empty());
}

// A record framed as the journal frames its own (kind, length, payload,
// FNV-1a sum), around any payload.
std::string framed(char kind, const std::string& payload) {
    std::string record(1, kind);
    const auto append = [&record](uint32_t value) {
        // Least significant byte first: a payload of 21 bytes is written as 0x15 and three zero
        // bytes.
        for (int i = 0; i < 4; ++i) {
            record += static_cast<char>((value >> (8 * i)) & 0xFF);
        }
    };
    append(static_cast<uint32_t>(payload.size()));
    record += payload;
    uint32_t hash = 2166136261u;
    // The sum covers the kind and the length as well as the payload, and relies on uint32_t
    // wrapping around. The bytes are taken as unsigned char, because a negative char would be
    // widened with ones and disturb the upper bits of the hash.
    for (const unsigned char byte : record) {
        hash = (hash ^ byte) * 16777619u;
    }
    append(hash);
    return record;
}

TEST(Journal, ADamagedSeatsRecordEndsTheReading) {
    const SeatRecord ada{1, true, 1000, "ada", false};
    // The framing is right: the same payload reads.
    ASSERT_EQ(framed('S', "seat 1 here 1000 ada\n"), encodeSeats({ada}));
    // framed gives each of these a right length and sum, so it is the reading of the payload
    // itself that has to refuse them.
    const char* const damaged[] = {
        "seat 1 here 1000\n",      // no name field
        "seat 0 here 1000 ada\n",  // no such place
        "seat 6 here 1000 ada\n",
        "seat 1 there 1000 ada\n",      // neither here nor host
        "seat 1 here x ada\n",          // no uid
        "seat 1 here 1000 a\x1b[2J\n",  // a control in the name
        "seat 1 here 1000 ada",         // no line end
    };
    for (const char* payload : damaged) {
        const JournalContents read =
            parseJournal(encodeHeader(someHeader()) + encodeSeats({ada}) + encodeMark(turnOf(5)) +
                         framed('S', payload) + encodeMark(turnOf(1)));
        EXPECT_EQ(read.marks, 1) << payload;
        EXPECT_EQ(read.seats, std::vector<SeatRecord>{ada}) << payload;
    }
}

// Every line the keyboard takes is journalled whole; a longer one as the
// keyboard cuts it.
TEST(Journal, LinesUpToTheBoundAreKeptAndLongerOnesCut) {
    const std::string atBound = std::string(kMaxLineLength - 1, 'n') + "\n";
    // The bound counts the line end. With a bound of 10, ten n's are kept as they are, while ten
    // n's and a line end are 11 bytes and become nine n's and the line end. A line that is cut
    // keeps nine n's even without a line end, one fewer than the longest left alone.
    const struct {
        const char* what;
        std::string line;
        std::string journalled;
    } cases[] = {
        {"at the bound", atBound, atBound},
        {"at the bound without a line end", std::string(kMaxLineLength, 'n'),
         std::string(kMaxLineLength, 'n')},
        {"one past it", std::string(kMaxLineLength, 'n') + "\n", atBound},
        {"16 MiB", std::string(size_t{16} << 20, 'n') + "\n", atBound},
        {"16 MiB without a line end", std::string(size_t{16} << 20, 'n'),
         std::string(kMaxLineLength - 1, 'n')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string bytes =
            encodeHeader(someHeader()) + encodeLine(c.line) + encodeMark(turnOf(5));
        const JournalContents read = parseJournal(bytes);
        ASSERT_EQ(read.marks, 1);
        EXPECT_EQ(read.lines, std::vector<std::string>{c.journalled});
    }
}

TEST(LineRecorder, ReportsEachLineWhenItsFirstByteIsRead) {
    std::istringstream keys("y junk\n\nlast");
    std::vector<std::string> reported;
    LineRecorder recorder(keys.rdbuf(),
                          [&](std::string_view line) { reported.emplace_back(line); });
    // The replayed lines are handed out before anything from keys. The second has no line end, so
    // the change from memory to keyboard falls in the middle of what the reader sees as one line:
    // x, then y.
    recorder.replay({"old\n", "x"});
    std::istream in(&recorder);
    std::string word;
    in >> word;
    EXPECT_EQ(word, "old");
    EXPECT_EQ(in.get(), '\n');
    EXPECT_EQ(in.get(), 'x');
    // Served from memory: nothing reported yet.
    EXPECT_TRUE(reported.empty());
    // The first read that reaches keys. By the time y is handed out, its whole line must have been
    // reported, line end included.
    char key = 0;
    in >> key;
    EXPECT_EQ(key, 'y');
    EXPECT_EQ(reported, std::vector<std::string>{"y junk\n"});
    in >> word;
    EXPECT_EQ(word, "junk");
    EXPECT_EQ(reported.size(), 1u);  // the rest of a taken line is no new line
    in >> word;                      // skips the empty line; the last comes without a line end
    EXPECT_EQ(word, "last");
    EXPECT_EQ(reported, (std::vector<std::string>{"y junk\n", "\n", "last"}));
    EXPECT_EQ(in.get(), std::char_traits<char>::eof());
}

}  // namespace
