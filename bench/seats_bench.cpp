// What each terminal of a hosted game is sent at a wait, beside the same game
// on a single terminal. The scripted game is played once on one modelled
// screen, and once through a fan-out over the host's screen and two seats'
// (Bob's cards go to seat 2, Cy's to seat 3, Ann's stay at the host's), each
// screen a model of a terminal of its own, flushed at every wait as the host
// flushes its seats. Players alone at a terminal have no look-away screen, so
// the hosted script leaves out those three RETURNs; the game is otherwise the
// same, and ends on the same screen.
#include <benchmark/benchmark.h>

#include <iostream>
#include <string>
#include <vector>

#include "benchgame.h"
#include "console/console.h"
#include "console/fanout.h"
#include "console/screenbuffer.h"
#include "flow/game.h"
#include "table/seating.h"
#include "table/table.h"

namespace {

constexpr int kWidth = 80;
constexpr int kHeight = 48;

// A modelled terminal of kWidth x kHeight, cleared before the first frame.
struct ModelScreen {
    std::string sink;
    ScreenBuffer screen{ScreenMode::Model, &sink};
    ModelScreen() {
        screen.resize(kWidth, kHeight);
        screen.assumeCleared(7);
    }
    // The screen as it stands: to tell that two games ended alike.
    std::vector<Cell> picture() {
        std::vector<Cell> cells;
        int row = 0;
        int column = 0;
        if (ScreenModel* model = screen.echoModel()) {
            model->layout(kWidth, kHeight, cells, row, column);
        }
        return cells;
    }
};

// The bench script without the three RETURNs of the look-away screens (the
// first three of the private screens' RETURNs).
std::string hostedScript() {
    std::string script = kBenchScript;
    const std::string registered = "x\n";
    const size_t at = script.find(registered) + registered.size();
    return script.erase(at, 3);
}

void BM_HostedBytesPerWait(benchmark::State& state) {
    long long single = 0;
    long long singleWaits = 0;
    long long seats[3] = {};
    long long hostedWaits = 0;
    for (auto _ : state) {
        ModelScreen alone;
        {
            Console console(alone.screen);
            console.assumeShown(7);
            std::streambuf* old = std::cout.rdbuf(&alone.screen);
            singleWaits = 0;
            {
                ScriptKeyboard keyboard(kBenchScript, [&] {
                    ++singleWaits;
                    alone.screen.flushPending();
                });
                runGame(console, 12345);
            }
            alone.screen.flushPending();
            std::cout.rdbuf(old);
        }
        single = alone.screen.bytesFlushed();

        ModelScreen screens[3];
        {
            Console console(screens[0].screen);
            console.assumeShown(7);
            ScreenFanOut fanOut;
            const int places[3] = {kHostSeat, 1, 2};
            for (int i = 0; i < 3; ++i) {
                fanOut.setScreen(places[i], &screens[i].screen);
            }
            Table table(console);
            table.showOn(&fanOut);
            SeatingHooks hooks;
            hooks.registrationSeats = [] { return 1; };
            hooks.registrationSeat = [](int) { return kHostSeat; };
            hooks.registrationEnded = [&table] {
                table.seating().seatPlayer(1, 1);  // Bob
                table.seating().seatPlayer(6, 2);  // Cy
            };
            hooks.joinLine = [] { return std::string("Others join with: murk --join K7QX2M"); };
            table.seating().setHooks(std::move(hooks));
            hostedWaits = 0;
            {
                ScriptKeyboard keyboard(hostedScript(), [&] {
                    ++hostedWaits;
                    for (ModelScreen& seat : screens) {
                        seat.screen.flushPending();
                    }
                });
                GameOptions options;
                options.seed = 12345;
                runGame(table, options);
            }
            for (ModelScreen& seat : screens) {
                seat.screen.flushPending();
            }
            table.showOn(nullptr);
        }
        for (int i = 0; i < 3; ++i) {
            seats[i] = screens[i].screen.bytesFlushed();
        }
        if (alone.picture() != screens[0].picture() || alone.picture() != screens[2].picture()) {
            state.SkipWithError("the hosted game did not end on the single terminal's screen");
            return;
        }
    }
    auto perWait = [](long long bytes, long long waits) {
        return waits > 0 ? static_cast<double>(bytes) / static_cast<double>(waits) : 0.0;
    };
    state.counters["single_bytes_per_wait"] = perWait(single, singleWaits);
    state.counters["host_bytes_per_wait"] = perWait(seats[0], hostedWaits);
    state.counters["seat1_bytes_per_wait"] = perWait(seats[1], hostedWaits);
    state.counters["seat2_bytes_per_wait"] = perWait(seats[2], hostedWaits);
    state.counters["single_waits"] = static_cast<double>(singleWaits);
    state.counters["hosted_waits"] = static_cast<double>(hostedWaits);
}
BENCHMARK(BM_HostedBytesPerWait)->Unit(benchmark::kMillisecond);

}  // namespace
