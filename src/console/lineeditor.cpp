/*
 * Turns typed bytes into lines with two switches in feed: the first follows an escape sequence and
 * either swallows the byte or lets it through, the second treats it as an ordinary key. The escape
 * state outlives the call, so a sequence may arrive split over several reads. line_ and widths_
 * grow and shrink together, which lets eraseLast take back exactly the cells a byte's echo used.
 */
#include "console/lineeditor.h"

#include "console/linelength.h"

namespace {

constexpr unsigned char kEscape = 0x1b;
constexpr unsigned char kEndOfInput = 0x04;  // Ctrl-D
constexpr unsigned char kBackspace = 0x08;
constexpr unsigned char kDelete = 0x7f;
constexpr unsigned char kEraseWord = 0x17;  // Ctrl-W
constexpr unsigned char kEraseLine = 0x15;  // Ctrl-U
constexpr int kTabStop = 8;

// Longer parameters than any view key has are not kept.
constexpr size_t kMaxCsi = 8;

struct ViewKey {
    const char* sequence;  // after ESC [ or ESC O, the final byte included
    ViewMove move;
};

// Terminals differ in what Home and End send, hence three spellings for each.
constexpr ViewKey kCsiViewKeys[] = {
    {"5~", ViewMove::PageUp},    {"6~", ViewMove::PageDown}, {"1;2A", ViewMove::RowUp},
    {"1;2B", ViewMove::RowDown}, {"H", ViewMove::Top},       {"1~", ViewMove::Top},
    {"7~", ViewMove::Top},       {"F", ViewMove::Bottom},    {"4~", ViewMove::Bottom},
    {"8~", ViewMove::Bottom},
};

}  // namespace

void LineEditor::add(unsigned char byte, ScreenModel* echo) {
    // Room is kept for the line end; a byte past the bound is not echoed.
    if (handedOn_ + line_.size() + 1 >= kMaxLineLength) {
        return;
    }
    unsigned char width = 1;
    if (byte == '\t') {
        // From column 13 a tab takes 8 - 5 = 3 cells. With no echo the width does not matter,
        // since eraseLast uses it only for the echo.
        width = static_cast<unsigned char>(kTabStop - (echo ? echo->column() % kTabStop : 0));
        for (int i = 0; echo && i < width; ++i) {
            echo->echo(' ');
        }
    } else if (byte < 0x20) {
        width = 2;
        if (echo) {
            echo->echo('^');
            // Byte 0x01 becomes 0x41, so it shows as ^A in two cells.
            echo->echo(static_cast<unsigned char>(byte + 0x40));
        }
    } else if (echo) {
        echo->echo(byte);
    }
    line_ += static_cast<char>(byte);
    widths_.push_back(width);
}

void LineEditor::eraseLast(ScreenModel* echo) {
    if (line_.empty()) {
        return;
    }
    if (echo) {
        echo->erase(widths_.back());
    }
    line_.pop_back();
    widths_.pop_back();
}

LineEditor::Fed LineEditor::feed(unsigned char byte, ScreenModel* echo, std::string& lines) {
    switch (escape_) {
        case Escape::Start:
            if (byte == '[') {
                escape_ = Escape::Csi;
                csi_.clear();
                return Fed::Nothing;
            }
            if (byte == 'O') {
                escape_ = Escape::Ss3;
                return Fed::Nothing;
            }
            escape_ = Escape::None;
            if (byte >= 0x20) {
                return Fed::Nothing;  // Alt and a key: both dropped
            }
            break;  // a control code after a lone escape counts as itself
        case Escape::Csi:
            if (byte >= 0x20 && byte < 0x40) {
                // Bytes past the ninth are swallowed but not kept. Nine are already more than any
                // table entry has, so a shortened sequence cannot match a view key.
                if (csi_.size() <= kMaxCsi) {
                    csi_ += static_cast<char>(byte);  // parameters and intermediates
                }
                return Fed::Nothing;
            }
            escape_ = Escape::None;
            if (byte >= 0x40) {
                // The final byte.
                csi_ += static_cast<char>(byte);
                for (const ViewKey& key : kCsiViewKeys) {
                    if (csi_ == key.sequence) {
                        viewMove_ = key.move;
                        return Fed::View;
                    }
                }
                return Fed::Nothing;
            }
            // A control code breaks off the sequence and acts as itself: RETURN after ESC [ still
            // ends the line, and a new ESC starts afresh.
            break;
        case Escape::Ss3:
            escape_ = Escape::None;
            if (byte == 'H' || byte == 'F') {
                viewMove_ = byte == 'H' ? ViewMove::Top : ViewMove::Bottom;
                return Fed::View;
            }
            if (byte >= 0x20) {
                return Fed::Nothing;
            }
            break;
        case Escape::None:
            break;
    }
    switch (byte) {
        case kEscape:
            escape_ = Escape::Start;
            return Fed::Nothing;
        case '\r':
        case '\n':
            if (echo) {
                echo->lineEnd();
            }
            lines += line_;
            lines += '\n';
            line_.clear();
            widths_.clear();
            // The next byte begins a new line with the full length to use.
            handedOn_ = 0;
            return Fed::Line;
        case kEndOfInput:
            // Only line_ is looked at: after "ab" and Ctrl-D it is empty, so a second Ctrl-D is
            // the end of input.
            if (line_.empty()) {
                return Fed::End;
            }
            lines += line_;
            // Counted so that the length bound spans the whole line. The text handed on has left
            // line_, so Backspace no longer reaches it.
            handedOn_ += line_.size();
            line_.clear();
            widths_.clear();
            return Fed::Line;
        case kBackspace:
        case kDelete:
            eraseLast(echo);
            return Fed::Nothing;
        case kEraseLine:
            while (!line_.empty()) {
                eraseLast(echo);
            }
            return Fed::Nothing;
        case kEraseWord:
            // Blanks at the end go first, then the word before them: "go north " becomes "go ".
            while (!line_.empty() && (line_.back() == ' ' || line_.back() == '\t')) {
                eraseLast(echo);
            }
            while (!line_.empty() && line_.back() != ' ' && line_.back() != '\t') {
                eraseLast(echo);
            }
            return Fed::Nothing;
        default:
            add(byte, echo);
            return Fed::Nothing;
    }
}

void echoLine(const std::string& line, ScreenModel& model) {
    // A separate editor leaves any line being typed alone; what it puts into `lines` is thrown
    // away, as only the echo is wanted.
    LineEditor editor;
    std::string lines;
    for (char c : line) {
        editor.feed(static_cast<unsigned char>(c), &model, lines);
    }
}
