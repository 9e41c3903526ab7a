// What the screen costs: a board redraw and a whole scripted game, each
// written by the game's own encoder and by a naive one (a full colour
// sequence before every character, flushed per character), in the same run;
// and, on a terminal, the same game and one walk step through the screen
// model, which writes only what changed, beside the full redraw. Besides,
// the rewrite of a large roll of winners, for its time and its memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <fstream>
#include <iostream>
#include <string>

#include "benchgame.h"
#include "board/board.h"
#include "board/geometry.h"
#include "console/colour.h"
#include "console/console.h"
#include "console/cp437.h"
#include "console/painter.h"
#include "console/screenbuffer.h"
#include "console/terminalcaps.h"
#include "flow/game.h"
#include "records/rollfile.h"
#include "support/datadir.h"

namespace {

// Writes a full colour sequence before every character and hands each
// character to the sink on its own, as a write per character would.
class NaiveScreen : public std::streambuf {
  public:
    explicit NaiveScreen(const Console& colours) : colours_(colours) {}
    long long bytes = 0;
    long long writes = 0;
    std::string sink;

  protected:
    int_type overflow(int_type ch) override {
        const unsigned char c = static_cast<unsigned char>(ch);
        std::string piece = attributeSgr(colours_.attribute() & 0xFF);
        piece += c == '\n' ? std::string("\n") : cp437Utf8(c);
        sink.append(piece);  // the write
        bytes += static_cast<long long>(piece.size());
        ++writes;
        if (sink.size() > (1 << 20)) {
            sink.clear();
        }
        return ch;
    }

  private:
    const Console& colours_;
};

Board shippedBoard() {
    Board board;
    loadBoard(board);
    for (int s = 1; s <= 6; ++s) {
        board.putToken(s, startingSquare(s), Arrival::Corridor);
    }
    return board;
}

void BM_BoardRedraw(benchmark::State& state) {
    const Board board = shippedBoard();
    std::string sink;
    ScreenBuffer screen(ScreenMode::Stream, &sink);
    Console console(screen);
    std::streambuf* old = std::cout.rdbuf(&screen);
    long long bytes = 0;
    for (auto _ : state) {
        drawBoard(board, console);
        screen.flushPending();
        bytes = static_cast<long long>(sink.size());
        sink.clear();
    }
    std::cout.rdbuf(old);
    state.counters["bytes_per_frame"] = static_cast<double>(bytes);
    state.counters["writes_per_frame"] = 1;
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_BoardRedraw);

void BM_BoardRedrawNaive(benchmark::State& state) {
    const Board board = shippedBoard();
    std::string ignored;
    ScreenBuffer colours(ScreenMode::Transcript, &ignored);
    Console console(colours);
    NaiveScreen naive(console);
    std::streambuf* old = std::cout.rdbuf(&naive);
    long long bytes = 0;
    long long writes = 0;
    for (auto _ : state) {
        naive.bytes = naive.writes = 0;
        drawBoard(board, console);
        colours.flushPending();
        ignored.clear();
        bytes = naive.bytes;
        writes = naive.writes;
    }
    std::cout.rdbuf(old);
    state.counters["bytes_per_frame"] = static_cast<double>(bytes);
    state.counters["writes_per_frame"] = static_cast<double>(writes);
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_BoardRedrawNaive);

// Plays the script through `runGame`; `atWait` runs at each wait, as the
// terminal keyboard flushes the screen.
template <typename AtWait>
void playScript(Console& console, AtWait atWait) {
    ScriptKeyboard keyboard(kBenchScript, atWait);
    runGame(console, 12345);
}

// The scripted game redrawn whole, or on a 100 x 60 terminal through the
// screen model.
template <bool kModelled>
void wholeGame(benchmark::State& state) {
    long long bytes = 0;
    long long writes = 0;
    for (auto _ : state) {
        std::string sink;
        ScreenBuffer screen(kModelled ? ScreenMode::Model : ScreenMode::Stream, &sink);
        if (kModelled) {
            screen.resize(100, 60);
            screen.assumeCleared(7);
        }
        Console console(screen);
        console.assumeShown(7);
        std::streambuf* old = std::cout.rdbuf(&screen);
        playScript(console, [&] { screen.flushPending(); });
        screen.flushPending();
        std::cout.rdbuf(old);
        bytes = screen.bytesFlushed();
        writes = screen.writesMade();
    }
    state.counters["bytes_per_game"] = static_cast<double>(bytes);
    state.counters["writes_per_game"] = static_cast<double>(writes);
}

void BM_WholeGame(benchmark::State& state) {
    wholeGame<false>(state);
}
BENCHMARK(BM_WholeGame)->Unit(benchmark::kMillisecond);

void BM_WholeGameNaive(benchmark::State& state) {
    long long bytes = 0;
    long long writes = 0;
    for (auto _ : state) {
        std::string ignored;
        ScreenBuffer colours(ScreenMode::Transcript, &ignored);
        Console console(colours);
        NaiveScreen naive(console);
        std::streambuf* old = std::cout.rdbuf(&naive);
        playScript(console, [&] {
            colours.flushPending();
            ignored.clear();
        });
        std::cout.rdbuf(old);
        bytes = naive.bytes;
        writes = naive.writes;
    }
    state.counters["bytes_per_game"] = static_cast<double>(bytes);
    state.counters["writes_per_game"] = static_cast<double>(writes);
}
BENCHMARK(BM_WholeGameNaive)->Unit(benchmark::kMillisecond);

void BM_WholeGameModelled(benchmark::State& state) {
    wholeGame<true>(state);
}
BENCHMARK(BM_WholeGameModelled)->Unit(benchmark::kMillisecond);

// One step of a walk as the game draws it: the screen cleared, the board with
// the token one square further, and the moves left; then the wait's flush.
void walkStep(Board& board, Console& console, int step) {
    const Square start = startingSquare(5);
    board.putToken(5, {start.x, start.y - (step + 1) % 2}, Arrival::Corridor);
    redrawBoard(board, console);
    std::cout << "\n        Ann has " << 5 - step % 2 << " moves left.  \n"
              << "        Which way? (u/d/l/r)  ";
}

template <bool kModelled>
void walkSteps(benchmark::State& state) {
    Board board = shippedBoard();
    std::string sink;
    ScreenBuffer screen(kModelled ? ScreenMode::Model : ScreenMode::Stream, &sink);
    if (kModelled) {
        screen.resize(100, 60);
        screen.assumeCleared(7);
    }
    Console console(screen);
    console.assumeShown(7);
    std::streambuf* old = std::cout.rdbuf(&screen);
    int step = 0;
    walkStep(board, console, step++);
    screen.flushPending();
    long long bytes = 0;
    for (auto _ : state) {
        sink.clear();
        walkStep(board, console, step++);
        screen.flushPending();
        bytes = static_cast<long long>(sink.size());
    }
    std::cout.rdbuf(old);
    state.counters["bytes_per_step"] = static_cast<double>(bytes);
}

void BM_WalkStepFullRedraw(benchmark::State& state) {
    walkSteps<false>(state);
}
BENCHMARK(BM_WalkStepFullRedraw)->Unit(benchmark::kMicrosecond);

void BM_WalkStepModelled(benchmark::State& state) {
    walkSteps<true>(state);
}
BENCHMARK(BM_WalkStepModelled)->Unit(benchmark::kMicrosecond);

// The comparison alone at a wait: the laid-out board screen against what the
// terminal was sent, when nothing changed.
void BM_CompareAtWait(benchmark::State& state) {
    Board board = shippedBoard();
    std::string sink;
    ScreenBuffer screen(ScreenMode::Model, &sink);
    screen.resize(100, 60);
    screen.assumeCleared(7);
    Console console(screen);
    console.assumeShown(7);
    std::streambuf* old = std::cout.rdbuf(&screen);
    walkStep(board, console, 0);
    screen.flushPending();
    for (auto _ : state) {
        screen.flushPending();
        benchmark::DoNotOptimize(sink.size());
    }
    std::cout.rdbuf(old);
}
BENCHMARK(BM_CompareAtWait)->Unit(benchmark::kMicrosecond);

// The roll rewritten at a win, read and written a step at a time: the peak
// memory of the process should not grow with the roll.
long peakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void BM_RollRewrite(benchmark::State& state) {
    DataDir data;
    const std::string record = "Somebody defeated 2 players March 07, 2004.\n";
    const size_t size = static_cast<size_t>(state.range(0)) << 20;
    {
        std::ofstream roll("winners.dat", std::ios::binary | std::ios::trunc);
        std::string block;
        while (block.size() < (size_t{1} << 20)) {
            block += record;
        }
        for (size_t written = 0; written < size; written += block.size()) {
            roll << block;
        }
    }
    const long before = peakKilobytes();
    long long records = 0;
    for (auto _ : state) {
        appendToRoll("winners.dat", record, [&](const std::string&) { ++records; });
    }
    benchmark::DoNotOptimize(records);
    state.counters["roll_MiB"] = static_cast<double>(state.range(0));
    state.counters["peak_growth_MiB"] = static_cast<double>(peakKilobytes() - before) / 1024;
}
BENCHMARK(BM_RollRewrite)->Arg(256)->Unit(benchmark::kMillisecond)->Iterations(2);

// A walk step on a terminal of an absurd size (the argument, square): the
// model is laid out on no more cells than it keeps, so a repaint stays in
// milliseconds whatever the terminal claims.
void BM_WalkStepAbsurdSize(benchmark::State& state) {
    Board board = shippedBoard();
    const int side = static_cast<int>(state.range(0));
    std::string sink;
    ScreenBuffer screen(ScreenMode::Model, &sink);
    screen.resize(side, side);
    screen.assumeCleared(7);
    Console console(screen);
    console.assumeShown(7);
    std::streambuf* old = std::cout.rdbuf(&screen);
    int step = 0;
    walkStep(board, console, step++);
    screen.flushPending();
    for (auto _ : state) {
        sink.clear();
        walkStep(board, console, step++);
        screen.flushPending();
        benchmark::DoNotOptimize(sink.size());
    }
    std::cout.rdbuf(old);
}
BENCHMARK(BM_WalkStepAbsurdSize)->Arg(10000)->Arg(30000)->Arg(65535)->Unit(benchmark::kMillisecond);

// Painting at each wait of the scripted game, under a terminal type and
// size: the comparison and the bytes of all its waits, a wait at a time.
void BM_PaintGameWaits(benchmark::State& state, const char* term, int width, int height) {
    static DataDir data;
    const std::vector<Frame> frames = gameFrames(12345, width, height);
    TerminalCaps caps = xtermLikeCaps();
    readTerminalCaps(term, caps);
    std::string out;
    long long bytes = 0;
    for (auto _ : state) {
        Painter painter(caps);
        painter.resize(width, height);
        painter.assumeCleared(7);
        bytes = 0;
        for (const Frame& frame : frames) {
            out.clear();
            painter.paint(frame.cells, frame.row, frame.column, frame.attribute, out);
            bytes += static_cast<long long>(out.size());
        }
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes_per_game"] = static_cast<double>(bytes);
    state.counters["per_wait"] = benchmark::Counter(
        static_cast<double>(frames.size()),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK_CAPTURE(BM_PaintGameWaits, xterm_100x60, "xterm-256color", 100, 60)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PaintGameWaits, xterm_80x30, "xterm-256color", 80, 30)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PaintGameWaits, screen_80x30, "screen", 80, 30)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PaintGameWaits, linux_80x30, "linux", 80, 30)->Unit(benchmark::kMicrosecond);
// The tallest terminal a seat may claim: the search for rows moved must not
// grow with the square of the height.
BENCHMARK_CAPTURE(BM_PaintGameWaits, xterm_80x4096, "xterm-256color", 80, 4096)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The game reads and writes its data files in the working directory: a
    // scratch copy, so that no benchmark game touches the shipped winners.
    DataDir dir;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
