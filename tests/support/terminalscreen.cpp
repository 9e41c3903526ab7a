#include "support/terminalscreen.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "console/cp437.h"

TerminalScreen::TerminalScreen(int width, int height)
    : width_(width), height_(height), rows_(static_cast<size_t>(height), std::string(width, ' ')) {}

void TerminalScreen::put(unsigned char glyph) {
    if (wrapPending_) {
        wrapPending_ = false;
        column_ = 0;
        row_ = std::min(row_ + 1, height_ - 1);
    }
    rows_[static_cast<size_t>(row_)][static_cast<size_t>(column_)] = static_cast<char>(glyph);
    if (column_ == width_ - 1) {
        wrapPending_ = true;
    } else {
        ++column_;
    }
}

void TerminalScreen::sequence(const std::string& parameters, char final) {
    const auto number = [&](size_t index, int otherwise) {
        size_t at = 0;
        for (size_t i = 0; i < index; ++i) {
            at = parameters.find(';', at);
            if (at == std::string::npos) {
                return otherwise;
            }
            ++at;
        }
        const std::string field = parameters.substr(at, parameters.find(';', at) - at);
        return field.empty() ? otherwise : std::stoi(field);
    };
    wrapPending_ = false;
    if (final == 'H') {
        row_ = std::clamp(number(0, 1) - 1, 0, height_ - 1);
        column_ = std::clamp(number(1, 1) - 1, 0, width_ - 1);
    } else if (final == 'C') {
        column_ = std::min(column_ + number(0, 1), width_ - 1);
    } else if (final == 'K' && parameters.empty()) {
        std::fill(rows_[static_cast<size_t>(row_)].begin() + column_,
                  rows_[static_cast<size_t>(row_)].end(), ' ');
    } else if (final == 'J' && (parameters == "2" || parameters == "3")) {
        if (parameters == "2") {
            rows_.assign(static_cast<size_t>(height_), std::string(width_, ' '));
        }
    } else if (final != 'm' && parameters.rfind('?', 0) != 0) {
        ADD_FAILURE() << "unknown sequence ESC [" << parameters << final;
    }
}

void TerminalScreen::feed(const std::string& bytes) {
    const std::string all = partial_ + bytes;
    partial_.clear();
    size_t i = 0;
    while (i < all.size()) {
        const unsigned char byte = static_cast<unsigned char>(all[i]);
        if (byte == '\x1b') {
            size_t end = i + 2;
            while (end < all.size() && (all[end] < 0x40 || all[end] > 0x7E)) {
                ++end;
            }
            if (end >= all.size()) {
                partial_ = all.substr(i);
                return;
            }
            EXPECT_EQ(all[i + 1], '[') << "only control sequences are expected";
            sequence(all.substr(i + 2, end - i - 2), all[end]);
            i = end + 1;
        } else if (byte == '\r') {
            wrapPending_ = false;
            column_ = 0;
            ++i;
        } else if (byte < 0x20) {
            ADD_FAILURE() << "control byte " << int(byte) << " reached the screen";
            ++i;
        } else {
            const size_t length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
            if (i + length > all.size()) {
                partial_ = all.substr(i);
                return;
            }
            Utf8ToCp437 decoder;
            std::string glyph;
            for (size_t k = 0; k < length; ++k) {
                decoder.feed(static_cast<unsigned char>(all[i + k]), glyph);
            }
            for (char c : glyph) {
                put(static_cast<unsigned char>(c));
            }
            i += length;
        }
    }
}

std::string TerminalScreen::row(int y) const {
    return rows_[static_cast<size_t>(y)];
}

std::string TerminalScreen::text() const {
    std::string out;
    for (const std::string& row : rows_) {
        out += row.substr(0, row.find_last_not_of(' ') + 1);
        out += '\n';
    }
    return out;
}
