#pragma once

#include <streambuf>
#include <string>

#include "console/charset.h"

class ScreenBuffer;

// The stream buffer behind std::cin: reads the keyboard with read(2), turns
// typed bytes into code page 437 bytes, and flushes the screen when, and only
// when, the next read would have to wait for the player.
class KeyboardBuffer : public std::streambuf {
  public:
    KeyboardBuffer(int fd, ScreenBuffer* screen);

    KeyboardBuffer(const KeyboardBuffer&) = delete;
    KeyboardBuffer& operator=(const KeyboardBuffer&) = delete;

  protected:
    int_type underflow() override;

  private:
    bool inputWaiting() const;

    int fd_;
    ScreenBuffer* screen_;
    TypedInput decoder_;
    std::string decoded_;
    bool ended_ = false;
};
