#pragma once

#include <functional>
#include <streambuf>
#include <string>

// A keyboard that answers what is on the screen: whenever the game has read
// everything typed so far, `answer` is asked for the next keys, given all the
// output since the previous answer. An empty answer ends the input.
class LiveKeyboard : public std::streambuf {
  public:
    using Answer = std::function<std::string(const std::string& newOutput)>;

    LiveKeyboard(std::function<std::string()> output, Answer answer);

    LiveKeyboard(const LiveKeyboard&) = delete;
    LiveKeyboard& operator=(const LiveKeyboard&) = delete;

    // Installs itself behind std::cin for its lifetime.
    void install();
    void uninstall();
    ~LiveKeyboard() override;

    long long reads() const { return reads_; }

  protected:
    int_type underflow() override;

  private:
    std::function<std::string()> output_;
    Answer answer_;
    std::string typed_;
    size_t seen_ = 0;
    long long reads_ = 0;
    std::streambuf* old_ = nullptr;
};
