#include "table/linerecorder.h"

LineRecorder::LineRecorder(std::streambuf* source, Listener listener)
    : source_(source), listener_(std::move(listener)) {
    setg(nullptr, nullptr, nullptr);
}

LineRecorder::int_type LineRecorder::underflow() {
    if (gptr() < egptr()) {
        return traits_type::to_int_type(*gptr());
    }
    line_.clear();
    if (!replay_.empty()) {
        line_ = std::move(replay_.front());
        replay_.pop_front();
    } else {
        if (beforeFetch_) {
            beforeFetch_();
        }
        // Up to and including the line end; a last line without one, at the
        // end of the input, is a line all the same.
        for (int_type c = source_->sbumpc(); !traits_type::eq_int_type(c, traits_type::eof());
             c = source_->sbumpc()) {
            line_ += traits_type::to_char_type(c);
            if (c == '\n') {
                break;
            }
        }
        if (!line_.empty() && listener_) {
            listener_(line_);
        }
    }
    if (line_.empty()) {
        return traits_type::eof();
    }
    char* begin = &line_[0];
    setg(begin, begin, begin + line_.size());
    return traits_type::to_int_type(*gptr());
}
