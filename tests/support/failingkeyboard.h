#pragma once

#include <new>
#include <streambuf>
#include <string>

// A keyboard that hands on `keys` and then, where it would wait for more,
// fails to allocate: std::bad_alloc from underflow, as a stream buffer
// growing its lines would throw it.
class FailingKeyboard : public std::streambuf {
  public:
    explicit FailingKeyboard(std::string keys) : keys_(std::move(keys)) {
        char* begin = keys_.empty() ? nullptr : &keys_[0];
        setg(begin, begin, begin + keys_.size());
    }

  protected:
    int_type underflow() override { throw std::bad_alloc(); }

  private:
    std::string keys_;
};
