// What drawing costs: one frame painted by SDL's software renderer, the worst case of the
// desktop window (no graphics card), at the window's 540x960 and the phone's 1080x1920: a
// race under way and the start screen with its buttons. Run
//     build/bin/starhop_bench --benchmark_filter=Draw --benchmark_repetitions=5
// where "min" is the figure to compare on a busy machine: other work only ever adds to it.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include <memory>
#include <stdexcept>
#include <string>

#include "bench_race.h"
#include "platform/sdl/offscreen_canvas.h"
#include "platform/ui/button.h"
#include "platform/ui/tap_area.h"

namespace {

std::unique_ptr<platform::sdl::OffscreenCanvas> makeCanvas(int width, int height) {
    auto canvas = platform::sdl::OffscreenCanvas::create(width, height, STARHOP_ASSETS_DIR);
    if (!canvas)
        throw std::runtime_error(canvas.error());
    return std::move(*canvas);
}

// The game on its start screen, or with a race under way: started, with the computer
// racers in and the player's first hop.
struct DrawnGame {
    std::unique_ptr<platform::sdl::OffscreenCanvas> canvas;
    bench::BenchRace race;

    DrawnGame(int width, int height, bool raced)
        : canvas(makeCanvas(width, height)), race(STARHOP_ASSETS_DIR, 0, false, canvas.get()) {
        platform::Engine& engine = *race.engine;
        race.frames(30);
        if (!raced)
            return;
        if (platform::Button* start = platform::findButtonBoundTo(engine, "StartGame"))
            engine.input().press(*start);
        race.frames(180);
        if (platform::TapArea* area = engine.findComponent<platform::TapArea>())
            engine.input().press(*area);
        race.frames(15);
    }
};

double least(const std::vector<double>& times) {
    return times.empty() ? 0 : *std::min_element(times.begin(), times.end());
}

void BM_DrawRaceFrame(benchmark::State& state) {
    DrawnGame game(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), true);
    for (auto _ : state)
        game.canvas->paint(*game.race.engine);
}
BENCHMARK(BM_DrawRaceFrame)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->ComputeStatistics("min", least)
    ->Unit(benchmark::kMillisecond);

void BM_DrawStartScreen(benchmark::State& state) {
    DrawnGame game(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), false);
    for (auto _ : state)
        game.canvas->paint(*game.race.engine);
}
BENCHMARK(BM_DrawStartScreen)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->ComputeStatistics("min", least)
    ->Unit(benchmark::kMillisecond);

}  // namespace
