#pragma once

#include <functional>
#include <string>
#include <vector>

#include "console/charset.h"
#include "console/painter.h"
#include "console/screenmodel.h"

// The output to a terminal kept as a screen model: game bytes, colours and
// clears go into the model as they come, and a paint writes only what differs
// from what the terminal was last sent (the painter keeps that, and the
// colours the terminal shows).
//
// A screen taller than the terminal can be looked at whole: the view moves
// over it, and while the screen is taller the last row says where more is and
// which keys bring it (the screen's own rows then take one row fewer).
//
// With the aids shown (see setAids), a line the game keeps in sight
// (ScreenModel::keepInView) is where the view rests: any key but the view
// keys brings it back there rather than to the bottom (see followedRowsBack),
// and the last row names Shift-Up and Shift-Down as well. Without them the
// view rests at the bottom, and the last row reads as it always did.
class ModelWriter {
  public:
    explicit ModelWriter(Charset charset);

    void text(const char* begin, const char* end, std::string& out);
    void colours(int attribute, std::string& out);
    // Also brings the view back to the bottom.
    void clear(int attribute, std::string& out, const std::function<void()>& between = {});
    void silenceEnded() {}

    // The terminal's size (clamped, see ScreenModel::clampView); the next
    // paint writes every cell.
    void resize(int width, int height);
    // The terminal's width, as last resized (clamped).
    int width() const { return painter_.width(); }
    // Its height, likewise.
    int height() const { return painter_.height(); }
    // The terminal was just cleared in these colours: so is the model.
    void assumeCleared(int attribute);
    // Appends what turns the terminal's screen into the model's view.
    void paint(std::string& out);

    void moveView(ViewMove move);
    // The line of the screen since the last clear to keep in sight (see
    // ScreenModel::keepInView); the view goes back to rest on it.
    void keepInView(size_t line);
    void setAids(bool shown) { aids_ = shown; }
    // A line kept on the last row, in the hint's colours, whatever the game
    // writes (the screen's own rows then take one row fewer); empty for none.
    // While the screen is taller than the view it stands at the left of the
    // row and the hint at the right, as much of the hint as the width leaves
    // room for.
    void setStatus(const std::string& line) { status_ = line; }
    // A line shown under what the game wrote last (on the cursor's row when
    // that is empty so far, else the row below), over blank cells only and
    // only while that row is in view; the next clear takes it away. Empty for
    // none.
    void setNote(const std::string& line) { note_ = line; }
    void setCapabilities(const TerminalCaps& caps) { painter_.setCapabilities(caps); }
    ScreenModel& model() { return model_; }

    // The attribute the last row's line shows in.
    static constexpr unsigned char kHintAttribute = 0x70;

  private:
    // Rows of the screen in view, and how far back the view can go.
    int screenRows(size_t rows) const;
    size_t mostBack(size_t rows) const;
    // How far back the view ends where it rests.
    size_t restingBack(size_t rows) const;

    ScreenModel model_;
    Painter painter_;
    std::vector<Cell> grid_;
    size_t rowsBack_ = 0;  // how far the view ends above the screen's last row
    bool resting_ = true;  // the view is where the screen keeps it, not moved by a key
    bool aids_ = true;
    std::string status_;
    std::string note_;
};

// The last row's line when the screen is taller than the view: what is out of
// view above and below, and the keys that bring it; `rowKeys` names the keys
// that move a row as well.
std::string viewHint(bool above, bool below, bool rowKeys = false);

// The last row of a `width` wide terminal with a status line: the status at
// the left and the first of `hints` that fits beside it at the right; the
// status alone when none does.
std::string lastRowLine(const std::string& status, const std::vector<std::string>& hints,
                        size_t width);

// Rows above a view's edge that a kept row has where it can.
constexpr size_t kKeptRowMargin = 3;

// Where a view of `shown` rows rests over a screen `rows` tall (its last row
// the cursor's, at the prompt) that keeps row `kept` (from the top) in sight:
// how far back it ends, as ModelWriter counts it. The view goes as far down
// as it can, to show the prompt and its echo, while the kept row stays in it
// with up to kKeptRowMargin rows above it (fewer in a view of few rows); at
// the bottom whenever both fit.
size_t followedRowsBack(size_t rows, size_t shown, size_t kept);
