#pragma once

#include <memory>
#include <sstream>
#include <streambuf>
#include <string>

#include "console/console.h"
#include "console/screenbuffer.h"
#include "table/table.h"

// Puts a transcript screen behind std::cout and a scripted keyboard behind
// std::cin for the life of the object, with a table over them, and gives both
// streams back after.
class Transcript {
  public:
    explicit Transcript(const std::string& keys = std::string());
    ~Transcript();

    Transcript(const Transcript&) = delete;
    Transcript& operator=(const Transcript&) = delete;

    Console& console() { return console_; }
    // The table over the streams as they stand at the first call.
    Table& table();

    // Everything written so far.
    std::string text();
    // Everything written since the last take.
    std::string take();
    // What the keyboard still holds.
    std::string keysLeft();

  private:
    std::string sink_;
    ScreenBuffer screen_;
    Console console_;
    std::istringstream keys_;
    std::streambuf* oldOut_;
    std::streambuf* oldIn_;
    std::unique_ptr<Table> table_;
    size_t taken_ = 0;
};

// Marker helpers for expected transcripts.
std::string A(int attribute);
extern const std::string CLS;
