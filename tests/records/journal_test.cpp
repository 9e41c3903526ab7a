// The journal's records on their own: what survives a torn write, that any
// byte of a line survives, and the stream buffer that reports each line as
// the game begins to read it.
#include "records/journal.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "console/linerecorder.h"
#include "support/datadir.h"

namespace {

JournalHeader someHeader() {
    JournalHeader header;
    header.format = kJournalFormat;
    header.seed = 4000000000u;
    header.started = 1798037909;
    header.gameVersion = "1.0.0";
    header.boardDigest = "dbe7c130d7db0a71";
    return header;
}

JournalMark turnOf(int suspect) {
    JournalMark mark;
    mark.kind = MarkKind::TurnStart;
    mark.suspect = suspect;
    mark.players = {{1, "Bob"}, {5, "Ann"}};
    return mark;
}

TEST(Journal, ReadsBackHeaderLinesAndTheLastMark) {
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
    EXPECT_EQ(read.lastMarkEnd, bytes.size() - encodeLine("after the last mark\n").size());
}

TEST(Journal, ATornLastRecordIsIgnored) {
    const std::string head = encodeHeader(someHeader()) + encodeLine("R\n") + encodeMark(turnOf(5));
    for (const std::string& last : {encodeLine("L\n"), encodeMark(turnOf(1))}) {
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
        damaged.back() ^= 0x20;
        EXPECT_EQ(parseJournal(head + damaged + encodeMark(turnOf(1))).marks, 1);
    }
}

TEST(Journal, ADamagedHeaderIsNotRead) {
    const std::string header = encodeHeader(someHeader());
    const std::string rest = encodeMark(turnOf(5));
    std::string flipped = header;
    flipped[12] ^= 1;
    const std::string cases[] = {"", header.substr(0, header.size() - 1) + rest, flipped + rest,
                                 rest, encodeLine("seed 1\n") + rest};
    for (const std::string& bytes : cases) {
        EXPECT_FALSE(parseJournal(bytes).headerRead);
    }
}

TEST(Journal, FileIsTheOwnersOnlyAndCutBackOnReopening) {
    DataDir dir;
    const mode_t oldMask = ::umask(022);
    {
        JournalFile file;
        file.create(kJournalFile, someHeader());
        file.append(encodeLine("a\n"));
        file.append(encodeMark(turnOf(5)));
        file.append(encodeLine("b\n"));
    }
    struct stat info;
    ASSERT_EQ(::stat(kJournalFile, &info), 0);
    ::umask(oldMask);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    const JournalContents first = readJournal(kJournalFile);
    ASSERT_EQ(first.marks, 1);
    {
        JournalFile file;
        file.reopen(kJournalFile, first.lastMarkEnd);
        file.append(encodeLine("c\n"));
        file.append(encodeMark(turnOf(1)));
    }
    const JournalContents second = readJournal(kJournalFile);
    EXPECT_EQ(second.lines, (std::vector<std::string>{"a\n", "c\n"}));
    EXPECT_EQ(second.marks, 2);
    JournalFile file;
    file.reopen(kJournalFile, second.lastMarkEnd);
    file.remove();
    EXPECT_FALSE(journalExists(kJournalFile));
}

TEST(Journal, AFolderInPlaceOfAFileIsUnreadable) {
    DataDir dir;
    ASSERT_EQ(::mkdir("folder", 0700), 0);
    EXPECT_EQ(fileDigest("folder"), "");
    EXPECT_FALSE(readJournal("folder").headerRead);
    EXPECT_NE(fileDigest("boardinfo.dat"), "");
    EXPECT_NE(fileDigest("boardinfo.dat"), fileDigest("winners.dat"));
}

TEST(LineRecorder, ReportsEachLineWhenItsFirstByteIsRead) {
    std::istringstream keys("y junk\n\nlast");
    std::vector<std::string> reported;
    LineRecorder recorder(keys.rdbuf(),
                          [&](std::string_view line) { reported.emplace_back(line); });
    recorder.replay({"old\n", "x"});
    std::istream in(&recorder);
    std::string word;
    in >> word;
    EXPECT_EQ(word, "old");
    EXPECT_EQ(in.get(), '\n');
    EXPECT_EQ(in.get(), 'x');
    // Served from memory: nothing reported yet.
    EXPECT_TRUE(reported.empty());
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
