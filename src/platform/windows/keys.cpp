/*
 * Turns one key event at a time into terminal input bytes, appended to the caller's string. A key
 * in the sequence table is written at once as an escape sequence; other keys go by their UTF-16
 * unit, which is joined with its other half if need be and written as UTF-8. The only state kept
 * between events is a waiting first half, so events must be translated in the order they came, by
 * the same translator.
 */
#include "platform/windows/keys.h"

namespace platform {

namespace {

// The virtual-key codes of the keys that send escape sequences.
enum : unsigned short {
    kVkBack = 0x08,
    kVkPrior = 0x21,
    kVkNext = 0x22,
    kVkEnd = 0x23,
    kVkHome = 0x24,
    kVkLeft = 0x25,
    kVkUp = 0x26,
    kVkRight = 0x27,
    kVkDown = 0x28,
    kVkInsert = 0x2d,
    kVkDelete = 0x2e,
};

constexpr char kEscape = 0x1b;
constexpr char32_t kReplacement = 0xfffd;

// A key an xterm sends as ESC [ and a final letter, or ESC [ a number and ~.
struct SequenceKey {
    // Matched against the event's key code, never its character.
    unsigned short virtualKey;
    char letter;  // 0 for a key of the ~ form
    int number;
};

constexpr SequenceKey kSequenceKeys[] = {
    {kVkUp, 'A', 1},  {kVkDown, 'B', 1}, {kVkRight, 'C', 1}, {kVkLeft, 'D', 1}, {kVkHome, 'H', 1},
    {kVkEnd, 'F', 1}, {kVkInsert, 0, 2}, {kVkDelete, 0, 3},  {kVkPrior, 0, 5},  {kVkNext, 0, 6},
};

bool altOnly(unsigned long keys) {
    const bool alt = (keys & (kLeftAlt | kRightAlt)) != 0;
    // AltGr comes as Right Alt with Left Ctrl: the characters typed with it
    // are plain characters.
    const bool ctrl = (keys & (kLeftCtrl | kRightCtrl)) != 0;
    return alt && !ctrl;
}

// The modifiers as an xterm numbers them: 1 and Shift 1, Alt 2, Ctrl 4.
int modifierNumber(unsigned long keys) {
    int number = 1;
    if ((keys & kShift) != 0) {
        number += 1;
    }
    if ((keys & (kLeftAlt | kRightAlt)) != 0) {
        number += 2;
    }
    if ((keys & (kLeftCtrl | kRightCtrl)) != 0) {
        number += 4;
    }
    return number;
}

// Modifiers are written only when one is held. Up alone gives ESC [ A; with Ctrl and Shift the
// number is 1 + 1 + 4, so ESC [ 1 ; 6 A. Ctrl-Delete gives ESC [ 3 ; 5 ~.
void appendSequence(const SequenceKey& key, unsigned long controlKeys, std::string& bytes) {
    const int modifiers = modifierNumber(controlKeys);
    bytes += kEscape;
    bytes += '[';
    if (key.letter != 0) {
        if (modifiers > 1) {
            bytes += "1;";
            bytes += std::to_string(modifiers);
        }
        bytes += key.letter;
        return;
    }
    bytes += std::to_string(key.number);
    if (modifiers > 1) {
        bytes += ';';
        bytes += std::to_string(modifiers);
    }
    bytes += '~';
}

bool isHighHalf(wchar_t unit) {
    return unit >= 0xd800 && unit <= 0xdbff;
}

bool isLowHalf(wchar_t unit) {
    return unit >= 0xdc00 && unit <= 0xdfff;
}

}  // namespace

// The first byte tells the length and each later one carries six bits: 0x20ac becomes e2 82 ac.
// Halves of split characters are not checked for here; addCharacter replaces stray ones first.
void appendUtf8(char32_t code, std::string& bytes) {
    if (code < 0x80) {
        bytes += static_cast<char>(code);
    } else if (code < 0x800) {
        bytes += static_cast<char>(0xc0 | (code >> 6));
        bytes += static_cast<char>(0x80 | (code & 0x3f));
    } else if (code < 0x10000) {
        bytes += static_cast<char>(0xe0 | (code >> 12));
        bytes += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
        bytes += static_cast<char>(0x80 | (code & 0x3f));
    } else {
        bytes += static_cast<char>(0xf0 | (code >> 18));
        bytes += static_cast<char>(0x80 | ((code >> 12) & 0x3f));
        bytes += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
        bytes += static_cast<char>(0x80 | (code & 0x3f));
    }
}

void KeyTranslator::addCharacter(wchar_t unit, std::string& bytes) {
    if (highHalf_ != 0) {
        const wchar_t high = highHalf_;
        // Cleared before the test, so that a unit that does not complete the pair is then handled
        // afresh below, even as a new first half.
        highHalf_ = 0;
        if (isLowHalf(unit)) {
            // For example, 0xd83d and 0xde00 give 0x10000 + 0xf400 + 0x200 = 0x1f600.
            const char32_t code =
                0x10000 + ((static_cast<char32_t>(high) - 0xd800) << 10) + (unit - 0xdc00);
            appendUtf8(code, bytes);
            return;
        }
        appendUtf8(kReplacement, bytes);  // a first half with no second
    }
    if (isHighHalf(unit)) {
        highHalf_ = unit;
    } else if (isLowHalf(unit)) {
        appendUtf8(kReplacement, bytes);  // a second half with no first
    } else {
        appendUtf8(static_cast<char32_t>(unit), bytes);
    }
}

void KeyTranslator::translate(const KeyEvent& event, std::string& bytes) {
    if (!event.down) {
        return;
    }
    // A count of 0 still stands for one press.
    const unsigned repeat = event.repeat > 0 ? event.repeat : 1;
    for (const SequenceKey& key : kSequenceKeys) {
        if (key.virtualKey == event.virtualKey) {
            for (unsigned i = 0; i < repeat; ++i) {
                appendSequence(key, event.controlKeys, bytes);
            }
            return;
        }
    }
    // Tested after the table, since arrows and the like carry no character and would be dropped
    // here.
    if (event.character == 0) {
        return;
    }
    for (unsigned i = 0; i < repeat; ++i) {
        if (event.virtualKey == kVkBack) {
            bytes += '\x7f';
            continue;
        }
        // The ESC goes before the whole character: one written at the second half would come
        // twice.
        if (altOnly(event.controlKeys) && !midCharacter()) {
            bytes += kEscape;
        }
        addCharacter(event.character, bytes);
    }
}

}  // namespace platform
