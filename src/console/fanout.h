#pragma once

#include <streambuf>
#include <string_view>
#include <vector>

class ScreenBuffer;

// The stream buffer behind std::cout while a game has seats on other
// terminals: every seat has a screen of its own (a ScreenBuffer), and what
// the game writes goes to the screens it addresses. Colours go to every
// screen, so that each keeps the colours in force whatever it was shown;
// text and clears go only to the screens addressed.
class ScreenFanOut : public std::streambuf {
  public:
    ScreenFanOut() = default;
    ScreenFanOut(const ScreenFanOut&) = delete;
    ScreenFanOut& operator=(const ScreenFanOut&) = delete;

    // Puts a screen in place `seat` (0 and up); nullptr takes it out. A new
    // screen is addressed as everyone is, while everyone is.
    void setScreen(int seat, ScreenBuffer* screen);
    ScreenBuffer* screen(int seat) const;
    int places() const { return static_cast<int>(screens_.size()); }
    // A screen of no seat's, which takes everything not addressed to one
    // seat alone: the public screen as a newcomer is to see it. nullptr for
    // none.
    void setPublicScreen(ScreenBuffer* screen);

    // Who the following output is for: everyone, one seat, or every seat
    // but one.
    void addressEveryone();
    void addressOnly(int seat);
    void addressAllBut(int seat);
    bool everyoneAddressed() const { return everyone_; }
    bool addressed(int seat) const;

    void setColours(int attribute);
    void clear();
    // Shows the warning on every screen addressed (see
    // ScreenBuffer::showWarning); true when each took it into its picture.
    bool showWarning(std::string_view line);
    void setSilent(bool silent);

  protected:
    int_type overflow(int_type ch) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override { return 0; }

  private:
    // Every screen addressed, the public one included.
    template <typename Call>
    void forAddressed(Call call);

    std::vector<ScreenBuffer*> screens_;
    std::vector<bool> addressed_;
    ScreenBuffer* public_ = nullptr;
    bool publicAddressed_ = true;
    bool everyone_ = true;
    bool silent_ = false;
};
