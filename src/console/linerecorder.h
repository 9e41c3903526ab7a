#pragma once

#include <deque>
#include <functional>
#include <streambuf>
#include <string>
#include <string_view>

// A stream buffer put in front of another (the keyboard's, behind std::cin):
// it hands the game one whole line at a time and reports each line at the
// moment the game begins to read it, before the game acts on any of it. Lines
// given with `replay` are served first, from memory, and are not reported;
// once they are used up, `usedUp` is called before the first line is read
// from the source.
class LineRecorder : public std::streambuf {
  public:
    using Listener = std::function<void(std::string_view line)>;

    LineRecorder(std::streambuf* source, Listener listener);

    LineRecorder(const LineRecorder&) = delete;
    LineRecorder& operator=(const LineRecorder&) = delete;

    void replay(std::deque<std::string> lines, std::function<void()> usedUp = {}) {
        replay_ = std::move(lines);
        usedUp_ = std::move(usedUp);
    }

  protected:
    int_type underflow() override;

  private:
    std::streambuf* source_;
    Listener listener_;
    std::deque<std::string> replay_;
    std::function<void()> usedUp_;
    std::string line_;
};
