#pragma once

#include <deque>
#include <functional>
#include <streambuf>
#include <string>
#include <string_view>

// A stream buffer put in front of another (the keyboard's, behind std::cin):
// it hands the game one whole line at a time and reports each line at the
// moment the game begins to read it, before the game acts on any of it. Lines
// given with `replay` are served first, from memory, and are not reported.
class LineRecorder : public std::streambuf {
  public:
    using Listener = std::function<void(std::string_view line)>;

    LineRecorder(std::streambuf* source, Listener listener);

    LineRecorder(const LineRecorder&) = delete;
    LineRecorder& operator=(const LineRecorder&) = delete;

    // The buffer the lines come from, from the next fetch on.
    void setSource(std::streambuf* source) { source_ = source; }

    void replay(std::deque<std::string> lines) { replay_ = std::move(lines); }

    // Called each time a line is about to be fetched from the source (not
    // from the replay), before the wait for it: the last moment to add to
    // the screen the player sees while typing it.
    void beforeFetch(std::function<void()> call) { beforeFetch_ = std::move(call); }

  protected:
    int_type underflow() override;

  private:
    std::streambuf* source_;
    Listener listener_;
    std::function<void()> beforeFetch_;
    std::deque<std::string> replay_;
    std::string line_;
};
