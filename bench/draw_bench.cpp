// What drawing costs: one frame of a race painted by SDL's software renderer at the
// phone-sized 540x960, the worst case of the desktop window (no graphics card). Run
// build/bin/starhop_bench --benchmark_filter=Draw.

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "bench_race.h"
#include "platform/sdl/offscreen_canvas.h"
#include "platform/ui/button.h"
#include "platform/ui/tap_area.h"

namespace {

std::unique_ptr<platform::sdl::OffscreenCanvas> makeCanvas(int width, int height) {
    std::string error;
    auto canvas = platform::sdl::OffscreenCanvas::create(width, height, STARHOP_ASSETS_DIR, error);
    if (!canvas)
        throw std::runtime_error(error);
    return canvas;
}

// A race under way: started, with the computer racers in and the player's first hop.
struct DrawnRace {
    std::unique_ptr<platform::sdl::OffscreenCanvas> canvas;
    bench::BenchRace race;

    DrawnRace(int width, int height)
        : canvas(makeCanvas(width, height)), race(STARHOP_ASSETS_DIR, 0, false, canvas.get()) {
        platform::Engine& engine = *race.engine;
        race.frames(30);
        if (platform::Button* start = platform::findButtonBoundTo(engine, "StartGame"))
            engine.input().press(*start);
        race.frames(180);
        if (platform::TapArea* area = engine.findComponent<platform::TapArea>())
            engine.input().press(*area);
        race.frames(15);
    }
};

void BM_DrawRaceFrame(benchmark::State& state) {
    DrawnRace race(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state)
        race.canvas->paint(*race.race.engine);
}
BENCHMARK(BM_DrawRaceFrame)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

}  // namespace
