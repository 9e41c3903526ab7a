// The console's key events as the bytes an xterm sends: the keys the line
// editor knows, modifiers, repeats, releases, and characters UTF-16 splits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/windows/keys.h"

namespace {

using platform::KeyEvent;
using platform::KeyTranslator;

// Only the three values given are set; the other fields keep the defaults of KeyEvent, which the
// cases below rely on to mean one press of the key.
KeyEvent key(unsigned short virtualKey, wchar_t character, unsigned long controlKeys = 0) {
    KeyEvent event;
    event.virtualKey = virtualKey;
    event.character = character;
    event.controlKeys = controlKeys;
    return event;
}

// One translator takes the whole list, since the first half of a split character must be
// remembered until the next event. Each call starts a new one, so no half carries over from one
// check to the next. The translator appends to the bytes, so the result is the whole list's output
// in order.
std::string bytesOf(const std::vector<KeyEvent>& events) {
    KeyTranslator translator;
    std::string bytes;
    for (const KeyEvent& event : events) {
        translator.translate(event, bytes);
    }
    return bytes;
}

TEST(KeyTranslator, EachKeyAsAnXtermSendsIt) {
    struct Case {
        const char* what;
        KeyEvent event;
        std::string bytes;
    };
    // The number before a sequence's last byte is 1 plus 1 for Shift or 4 for Ctrl: Shift-Up gives
    // 2 and Ctrl-Home gives 5. Alt puts an ESC before the character, but Right Alt with Left Ctrl
    // is how AltGr arrives, so its character must come with neither an ESC nor a control code.
    const Case cases[] = {
        {"a letter", key(0x41, L'a'), "a"},
        {"a capital", key(0x41, L'A', platform::kShift), "A"},
        {"Return", key(0x0d, L'\r'), "\r"},
        {"Backspace", key(0x08, 0x08), "\x7f"},
        {"Escape", key(0x1b, 0x1b), "\x1b"},
        {"Ctrl-C", key(0x43, 0x03, platform::kLeftCtrl), "\x03"},
        {"Ctrl-D", key(0x44, 0x04, platform::kRightCtrl), "\x04"},
        {"Ctrl-Z", key(0x5a, 0x1a, platform::kLeftCtrl), "\x1a"},
        {"PgUp", key(0x21, 0), "\x1b[5~"},
        {"PgDn", key(0x22, 0), "\x1b[6~"},
        {"Home", key(0x24, 0), "\x1b[H"},
        {"End", key(0x23, 0), "\x1b[F"},
        {"Up", key(0x26, 0), "\x1b[A"},
        {"Down", key(0x28, 0), "\x1b[B"},
        {"Right", key(0x27, 0), "\x1b[C"},
        {"Left", key(0x25, 0), "\x1b[D"},
        {"Shift-Up", key(0x26, 0, platform::kShift), "\x1b[1;2A"},
        {"Shift-Down", key(0x28, 0, platform::kShift), "\x1b[1;2B"},
        {"Ctrl-Home", key(0x24, 0, platform::kLeftCtrl), "\x1b[1;5H"},
        {"Shift-PgUp", key(0x21, 0, platform::kShift), "\x1b[5;2~"},
        {"Delete", key(0x2e, 0), "\x1b[3~"},
        {"Alt and a letter", key(0x58, L'x', platform::kLeftAlt), "\x1bx"},
        {"AltGr's character, Right Alt with Left Ctrl",
         key(0x51, L'@', platform::kRightAlt | platform::kLeftCtrl), "@"},
        {"a Latin letter", key(0xde, L'\u00e9'), "\xc3\xa9"},
        {"a box-drawing glyph", key(0, L'\u2592'), "\xe2\x96\x92"},
        {"Shift alone", key(0x10, 0, platform::kShift), ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bytesOf({c.event}), c.bytes) << c.what;
    }
}

TEST(KeyTranslator, ReleasesGiveNothingAndAHeldKeyRepeats) {
    KeyEvent released = key(0x41, L'a');
    released.down = false;
    KeyEvent held = key(0x41, L'a');
    held.repeat = 3;
    // A repeat count applies to the whole sequence, so two repeats give all six bytes twice, not
    // the last byte twice.
    KeyEvent heldArrow = key(0x26, 0, platform::kShift);
    heldArrow.repeat = 2;
    KeyEvent noCount = key(0x42, L'b');
    noCount.repeat = 0;  // taken as one press
    EXPECT_EQ(bytesOf({released}), "");
    EXPECT_EQ(bytesOf({held}), "aaa");
    EXPECT_EQ(bytesOf({heldArrow}), "\x1b[1;2A\x1b[1;2A");
    EXPECT_EQ(bytesOf({noCount}), "b");
}

TEST(KeyTranslator, ACharacterInTwoHalvesComesWholeAndAHalfAloneAsAReplacement) {
    const std::string replacement = "\xef\xbf\xbd";
    // The halves are cast from numbers because C++ does not accept a surrogate as an escape in a
    // character literal. Together they make 0x10000 + (0x3d << 10) + 0x200 = 0x1f600.
    const KeyEvent high = key(0, static_cast<wchar_t>(0xd83d));
    const KeyEvent low = key(0, static_cast<wchar_t>(0xde00));
    KeyEvent highReleased = high;
    highReleased.down = false;

    // The events are fed by hand here, not through bytesOf, so that the state between the two
    // halves can be seen.
    KeyTranslator translator;
    std::string bytes;
    translator.translate(high, bytes);
    EXPECT_EQ(bytes, "");
    EXPECT_TRUE(translator.midCharacter());
    translator.translate(highReleased, bytes);  // a release between the halves changes nothing
    translator.translate(low, bytes);
    EXPECT_EQ(bytes, "\xf0\x9f\x98\x80");  // U+1F600
    EXPECT_FALSE(translator.midCharacter());

    // A first half followed by anything but a second half is given up as U+FFFD, and the key that
    // broke the pair still comes after it. A second half with nothing before it is replaced at
    // once.
    EXPECT_EQ(bytesOf({high, key(0x41, L'a')}), replacement + "a");
    EXPECT_EQ(bytesOf({low}), replacement);
    // Alt with a character in two halves: one ESC, before its first half.
    EXPECT_EQ(bytesOf({key(0, static_cast<wchar_t>(0xd83d), platform::kLeftAlt),
                       key(0, static_cast<wchar_t>(0xde00), platform::kLeftAlt)}),
              "\x1b\xf0\x9f\x98\x80");
}

}  // namespace
