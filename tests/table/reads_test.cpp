// The game's keyboard reads on std::cin: the two rules of a wait for RETURN,
// with and without a recorder in front of the keyboard, and failures beneath
// a read.
#include "table/reads.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <iostream>
#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/keyboardbuffer.h"
#include "console/screenbuffer.h"
#include "support/failingkeyboard.h"
#include "table/table.h"

namespace {

// std::cin reads the given keyboard, through the table's line recorder when
// asked, under `rule`, for the life of the object.
class Keys {
  public:
    Keys(std::streambuf* keyboard, bool recorded, ReturnRule rule)
        : screen_(ScreenMode::Transcript, &sink_),
          console_(screen_),
          old_(std::cin.rdbuf(keyboard)),
          table_(std::make_unique<Table>(console_)) {
        std::cin.clear();
        table_->setReturnRule(rule);
        if (recorded) {
            table_->recordLines([](std::string_view) {});
        }
    }
    ~Keys() {
        table_.reset();
        std::cin.rdbuf(old_);
        std::cin.clear();
    }
    Table& table() { return *table_; }

  private:
    std::string sink_;
    ScreenBuffer screen_;
    Console console_;
    std::streambuf* old_;
    std::unique_ptr<Table> table_;
};

// Keys typed into a pipe and read by the game's keyboard, which from a
// terminal hands on one line at a time (its line editor reads the pipe as it
// would a terminal's keys).
class Typed {
  public:
    Typed(const std::string& keys, bool terminal) {
        int ends[2];
        EXPECT_EQ(::pipe(ends), 0);
        EXPECT_EQ(::write(ends[1], keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
        ::close(ends[1]);
        fd_ = ends[0];
        keyboard_ = std::make_unique<KeyboardBuffer>(fd_, nullptr, terminal);
    }
    ~Typed() { ::close(fd_); }
    std::streambuf* keyboard() { return keyboard_.get(); }

  private:
    int fd_ = -1;
    std::unique_ptr<KeyboardBuffer> keyboard_;
};

// Every key the game reads after the wait, each with readRawChar.
std::string rest() {
    std::string left;
    try {
        for (;;) {
            left += readRawChar();
        }
    } catch (const InputEnded&) {
    }
    return left;
}

TEST(WaitForReturn, StreamReadsRawCharactersTerminalDropsTheRestAndTakesOneLine) {
    struct Case {
        const char* what;
        std::string keys;
        bool answerFirst;  // a formatted read before the wait
        ReturnWait wait;
        std::string afterStream;    // what is left under the Stream rule
        std::string afterTerminal;  // and under the Terminal rule
    };
    const Case cases[] = {
        {"the line end an answer left, then RETURN", "5\n\nnext\n", true, ReturnWait::AfterAnswer,
         "next\n", "next\n"},
        {"the rest of a yes", "yes\nnext\n", true, ReturnWait::AfterAnswer, "\nnext\n", ""},
        {"nothing left: one RETURN", "\nnext\n", false, ReturnWait::AfterAnswer, "ext\n", "next\n"},
        {"a fresh wait after an answer", "y\n\nnext\n", true, ReturnWait::Fresh, "\nnext\n",
         "next\n"},
        {"a fresh wait takes a whole line", "typed\nnext\n", false, ReturnWait::Fresh,
         "yped\nnext\n", "next\n"},
    };
    for (const Case& c : cases) {
        for (bool terminal : {false, true}) {
            for (bool recorded : {false, true}) {
                for (ReturnRule rule : {ReturnRule::Stream, ReturnRule::Terminal}) {
                    // A pipe's keyboard hands on what it has read, many lines
                    // at once; the Terminal rule meets it only through the
                    // recorder of a journal taken up.
                    if (!terminal && !recorded && rule == ReturnRule::Terminal) {
                        continue;
                    }
                    SCOPED_TRACE(
                        std::string(c.what) + (terminal ? ", terminal" : ", pipe") +
                        (recorded ? ", recorded" : "") +
                        (rule == ReturnRule::Terminal ? ", Terminal rule" : ", Stream rule"));
                    Typed typed(c.keys, terminal);
                    Keys keys(typed.keyboard(), recorded, rule);
                    if (c.answerFirst) {
                        readKey(keys.table(), {Question::Menu, kNobody});
                    }
                    waitForReturn(keys.table(), c.wait);
                    EXPECT_EQ(rest(),
                              rule == ReturnRule::Terminal ? c.afterTerminal : c.afterStream);
                }
            }
        }
    }
}

TEST(WaitForReturn, UnderTheTerminalRuleTheEndOfInputBeforeALineEndIsTheEnd) {
    for (const char* keys : {"", "5\n", "5\npartial"}) {
        SCOPED_TRACE(keys);
        Typed typed(keys, true);
        Keys in(typed.keyboard(), false, ReturnRule::Terminal);
        if (*keys != '\0') {
            readKey(in.table(), {Question::Menu, kNobody});
        }
        EXPECT_THROW(waitForReturn(in.table(), ReturnWait::AfterAnswer), InputEnded);
    }
}

// An allocation failure in the keyboard's buffer is thrown from every read,
// never taken for the end of input.
TEST(KeyboardReads, AFailureBeneathAReadIsThrownAsItIs) {
    const struct {
        const char* what;
        void (*read)(Table& table);
    } reads[] = {
        {"key",
         [](Table& table) {
             readKey(table, {Question::Menu, kNobody});
         }},
        {"word",
         [](Table& table) {
             readWord(table, {Question::Name, kNobody});
         }},
        {"raw", [](Table&) { readRawChar(); }},
        {"fresh wait", [](Table& table) { waitForReturn(table, ReturnWait::Fresh); }},
        {"wait after an answer",
         [](Table& table) { waitForReturn(table, ReturnWait::AfterAnswer); }},
    };
    for (const auto& r : reads) {
        for (bool recorded : {false, true}) {
            for (ReturnRule rule : {ReturnRule::Stream, ReturnRule::Terminal}) {
                SCOPED_TRACE(std::string(r.what) + (recorded ? ", recorded" : "") +
                             (rule == ReturnRule::Terminal ? ", terminal" : ", stream"));
                FailingKeyboard keyboard("");
                Keys keys(&keyboard, recorded, rule);
                EXPECT_THROW(r.read(keys.table()), std::bad_alloc);
            }
        }
    }
}

}  // namespace
