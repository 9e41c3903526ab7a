// Murk's painter beside ncurses on the very same screens: the waits of three
// scripted games, laid out at 100 x 60 and 80 x 30, drawn under each
// terminal type by the painter (with that type's terminfo capabilities) and
// by ncurses (every cell written into stdscr, one refresh per wait, output
// into a file). Prints the bytes after the first frame of each game, Murk's
// with the synchronized-output wrapper included.
#include <curses.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <map>
#include <string>
#include <vector>

#include "benchgame.h"
#include "console/cp437.h"
#include "console/painter.h"
#include "console/terminalcaps.h"
#include "support/datadir.h"

namespace {

constexpr unsigned kSeeds[] = {12345, 777, 4242};
// Eight bytes to open and eight to close, added by murkBytes to each wait that writes something.
constexpr long long kWrapper = 16;  // the synchronized-output brackets

// Replays one game's frames through a single painter, so each paint builds on the screen the frame
// before it left. The frames must have been laid out at this same width and height.
long long murkBytes(const std::vector<Frame>& frames, const TerminalCaps& caps, int width,
                    int height) {
    Painter painter(caps);
    painter.resize(width, height);
    painter.assumeCleared(7);
    long long bytes = 0;
    std::string out;
    for (size_t i = 0; i < frames.size(); ++i) {
        out.clear();
        painter.paint(frames[i].cells, frames[i].row, frames[i].column, frames[i].attribute, out);
        // The first frame fills a cleared screen and is left out of the sum, but it must still be
        // painted, as the later ones are compared with it. A wait that changes nothing costs no
        // wrapper either.
        if (i > 0 && !out.empty()) {
            bytes += static_cast<long long>(out.size()) + kWrapper;
        }
    }
    return bytes;
}

// Swaps the red and blue bits, since the PC's attributes keep blue in bit 0 and red in bit 2 while
// curses numbers colours the other way round: 1 (blue) becomes 4, 6 (brown) becomes 3, and 2
// (green) stays.
int ansi(int index) {
    return ((index & 4) ? 1 : 0) + ((index & 2) ? 2 : 0) + ((index & 1) ? 4 : 0);
}

// Gives the bytes ncurses writes for the same frames after the first, measured by the growth of a
// temporary file. Ends the process if the terminal type is unknown or its colour pairs run out.
long long ncursesBytes(const std::vector<Frame>& frames, const char* term, int width, int height) {
    // Set before newterm, which takes the screen size from these; the output is a file and has no
    // window size to ask for.
    setenv("LINES", std::to_string(height).c_str(), 1);
    setenv("COLUMNS", std::to_string(width).c_str(), 1);
    FILE* out = tmpfile();
    FILE* in = fopen("/dev/null", "r");
    SCREEN* screen = newterm(term, out, in);
    if (screen == nullptr) {
        std::fprintf(stderr, "ncurses knows no terminal %s\n", term);
        std::exit(1);
    }
    set_term(screen);
    start_color();
    const bool sixteen = COLORS >= 16;
    std::map<int, short> pairs;  // (foreground, background) to its pair
    const auto pairOf = [&](int fg, int bg) {
        // Both colours are below 16, so no two combinations share a key.
        const int key = fg * 16 + bg;
        auto found = pairs.find(key);
        if (found != pairs.end()) {
            return found->second;
        }
        // Numbered from 1, because pair 0 is the terminal's default; the highest usable number is
        // COLOR_PAIRS - 1.
        const short pair = static_cast<short>(pairs.size() + 1);
        if (pair >= COLOR_PAIRS) {
            std::fprintf(stderr, "out of colour pairs under %s\n", term);
            std::exit(1);
        }
        init_pair(pair, static_cast<short>(fg), static_cast<short>(bg));
        pairs[key] = pair;
        return pair;
    };
    wchar_t glyphs[256];
    for (int b = 0; b < 256; ++b) {
        std::mbstate_t state{};
        const std::string& utf8 = cp437Utf8(static_cast<unsigned char>(b));
        // mbrtowc reports failure as (size_t)-1 or -2, which are huge when unsigned, so one
        // comparison catches both. The conversion relies on the UTF-8 locale main sets.
        if (std::mbrtowc(&glyphs[b], utf8.data(), utf8.size(), &state) > 4) {
            glyphs[b] = L'?';
        }
    }
    long long bytes = 0;
    long before = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
        const Frame& frame = frames[i];
        for (int r = 0; r < height; ++r) {
            for (int c = 0; c < width; ++c) {
                const Cell& cell = frame.cells[static_cast<size_t>(r * width + c)];
                // The low four bits are the foreground, the rest the background. Attribute 0x1E
                // gives f 14 and g 1, hence fg 3 and bg 4; with sixteen colours the bright bit
                // makes fg 11, with eight it becomes bold.
                const int f = cell.attribute & 15;
                const int g = cell.attribute >> 4;
                attr_t attributes = A_NORMAL;
                int fg = ansi(f & 7);
                int bg = ansi(g & 7);
                if (sixteen) {
                    fg += f & 8;
                    bg += g & 8;
                } else if (f & 8) {
                    attributes = A_BOLD;
                }
                wchar_t text[2] = {glyphs[cell.glyph], L'\0'};
                cchar_t shown;
                setcchar(&shown, text, attributes, pairOf(fg, bg), nullptr);
                mvwadd_wch(stdscr, r, c, &shown);
            }
        }
        // Writing the cells moved the cursor, so it is put where the frame has it before the
        // refresh.
        wmove(stdscr, frame.row, frame.column);
        wrefresh(stdscr);
        std::fflush(out);
        const long now = std::ftell(out);
        // The first frame's output, with what ncurses sends to set up the terminal, only sets the
        // starting position. What endwin writes comes after the loop and is not counted.
        if (i > 0) {
            bytes += now - before;
        }
        before = now;
    }
    endwin();
    delscreen(screen);
    std::fclose(out);
    std::fclose(in);
    return bytes;
}

}  // namespace

int main() {
    // Needed before the glyphs are converted and before newterm, as ncurses also writes wide
    // characters by the locale.
    std::setlocale(LC_ALL, "C.UTF-8");
    DataDir dir;
    const char* const terms[] = {"xterm-256color", "screen", "linux"};
    const int sizes[][2] = {{100, 60}, {80, 30}};
    std::printf("| terminal | Murk | ncurses | Murk / ncurses |\n|---|---|---|---|\n");
    for (const auto& size : sizes) {
        // The frames depend on the size but not on the terminal type, so each game is played once
        // per size and reused for all the types.
        std::vector<std::vector<Frame>> games;
        for (unsigned seed : kSeeds) {
            games.push_back(gameFrames(seed, size[0], size[1]));
        }
        for (const char* term : terms) {
            TerminalCaps caps;
            if (!readTerminalCaps(term, caps)) {
                std::fprintf(stderr, "no terminfo entry for %s\n", term);
                return 1;
            }
            long long ours = 0;
            long long theirs = 0;
            for (const std::vector<Frame>& frames : games) {
                ours += murkBytes(frames, caps, size[0], size[1]);
                theirs += ncursesBytes(frames, term, size[0], size[1]);
            }
            // A ratio below 1 means the painter wrote fewer bytes than ncurses over the three
            // games.
            std::printf("| %d×%d, %s | %lld B | %lld B | %.2f |\n", size[0], size[1], term, ours,
                        theirs, static_cast<double>(ours) / static_cast<double>(theirs));
        }
    }
    return 0;
}
