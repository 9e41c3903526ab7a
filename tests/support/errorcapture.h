/*
 * Points std::cerr at a string buffer and puts the earlier buffer back at the end, so nested
 * captures must end in reverse order.
 */
#pragma once

#include <iostream>
#include <sstream>
#include <streambuf>
#include <string>

// Everything written on std::cerr while the object lives.
class ErrorCapture {
  public:
    ErrorCapture() : old_(std::cerr.rdbuf(text_.rdbuf())) {}
    ~ErrorCapture() { std::cerr.rdbuf(old_); }

    ErrorCapture(const ErrorCapture&) = delete;
    ErrorCapture& operator=(const ErrorCapture&) = delete;

    std::string text() const { return text_.str(); }

  private:
    // Must stay declared before old_, whose initialiser already uses this buffer.
    std::ostringstream text_;
    std::streambuf* old_;
};
