#pragma once

#include <string>

// The console's key events turned into the bytes an xterm sends for the same
// keys, which is what the keyboard's readers take on every system. Plain
// data in and bytes out, so that it is tested without a console.

namespace platform {

// What a console key event holds that the bytes depend on (the fields of
// KEY_EVENT_RECORD, under the same meanings).
struct KeyEvent {
    bool down = true;
    unsigned repeat = 1;            // the key held down: one event for several
    unsigned short virtualKey = 0;  // VK_*
    wchar_t character = 0;          // a UTF-16 unit, 0 for a key with none
    unsigned long controlKeys = 0;  // *_PRESSED, as dwControlKeyState
};

// The modifier flags of dwControlKeyState that the translation looks at.
enum : unsigned long {
    kRightAlt = 0x0001,
    kLeftAlt = 0x0002,
    kRightCtrl = 0x0004,
    kLeftCtrl = 0x0008,
    kShift = 0x0010,
};

// Keeps the first half of a character that UTF-16 splits into two units,
// which come as two events.
class KeyTranslator {
  public:
    // Appends the bytes of `event` to `bytes`: text as UTF-8; the arrows,
    // Home, End, Insert, Delete, PgUp and PgDn as their escape sequences
    // (ESC [ 1 ; 2 A for Shift-Up); Backspace as DEL; a control character as
    // itself (Ctrl-D 0x04); a character typed with Alt after an ESC. Key
    // releases and keys of no character (Shift alone) add nothing.
    void translate(const KeyEvent& event, std::string& bytes);

    // Whether the first half of a character is waiting for its second.
    bool midCharacter() const { return highHalf_ != 0; }

  private:
    void addCharacter(wchar_t unit, std::string& bytes);
    wchar_t highHalf_ = 0;
};

// `code` as UTF-8.
void appendUtf8(char32_t code, std::string& bytes);

}  // namespace platform
