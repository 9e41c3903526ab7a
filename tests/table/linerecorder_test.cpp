// Lines replayed from memory, then read from the source and reported.
#include "table/linerecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A source that notes in a shared log when it is first read.
class LoggingSource : public std::streambuf {
  public:
    LoggingSource(std::string text, std::vector<std::string>& log)
        : text_(std::move(text)), log_(log) {
        // The get area starts out empty, so the first read has to go through underflow, where it
        // is logged.
        setg(nullptr, nullptr, nullptr);
    }

  protected:
    // Hands over the whole text at once, so a second call means end of input and "source read" is
    // logged once however many lines the text holds. The text must not be empty, since its first
    // character is returned unchecked.
    int_type underflow() override {
        if (served_) {
            return traits_type::eof();
        }
        served_ = true;
        log_.push_back("source read");
        setg(&text_[0], &text_[0], &text_[0] + text_.size());
        return traits_type::to_int_type(*gptr());
    }

  private:
    std::string text_;
    std::vector<std::string>& log_;
    bool served_ = false;
};

TEST(LineRecorder, TheReplayIsUsedUpBeforeTheSourceIsReadAndEachFetchIsAnnounced) {
    std::vector<std::string> log;
    LoggingSource source("live\nmore\n", log);
    LineRecorder recorder(
        &source, [&](std::string_view line) { log.push_back("reported " + std::string(line)); });
    recorder.replay({"one\n", "two\n"});
    recorder.beforeFetch([&] { log.push_back("before fetch"); });
    std::istream in(&recorder);
    std::string line;
    while (std::getline(in, line)) {
        log.push_back("game got " + line);
    }
    // Replayed lines are not reported. Reported lines keep their line end, which getline strips
    // from the game's. The last "before fetch" belongs to the fetch that meets the end of input.
    const std::vector<std::string> expected = {
        "game got one",  "game got two", "before fetch",    "source read",   "reported live\n",
        "game got live", "before fetch", "reported more\n", "game got more", "before fetch",
    };
    EXPECT_EQ(log, expected);
}

}  // namespace
