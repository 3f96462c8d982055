// What drawing costs: one frame painted by SDL's software renderer, the worst case of the
// desktop window (no graphics card), at the window's 540x960 and the phone's 1080x1920.
//
// Every iteration paints the same picture: the game is set up once, its frames stop, and
// only the painting is repeated. One frame is painted before the clock starts, so that the
// pictures read from their files, their scaled copies and the texts are ready as they are
// in a game under way; after the last iteration the picture is checked against that first
// one, and a benchmark whose picture moved on fails.
// - DrawRaceFrame: the race 15 frames after the player's first hop, seed 2024: the five
//   racers in flight between the start planet and the next, the obstacles with their
//   trails, the path's lines, the coin count, the pause button and the mini-map.
// - DrawRaceFrameAssisted: the same with colour-blind assistance on, a shape mark beneath
//   every racer and a bright outline on every obstacle.
// - DrawStartScreen: the start screen with its buttons, before the race.
// Run on one core, alternating with nothing else of yours:
//     taskset -c 4 build/bin/starhop_bench --benchmark_filter=Draw --benchmark_repetitions=5
// and compare "min" and "median": other work on the machine only ever adds to a time, so
// the least is the figure to compare on a busy machine, and the median says how busy it was.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_race.h"
#include "platform/sdl/offscreen_canvas.h"
#include "platform/ui/button.h"
#include "platform/ui/tap_area.h"
#include "windows/accessibility.h"

namespace {

std::unique_ptr<platform::sdl::OffscreenCanvas> makeCanvas(int width, int height) {
    auto canvas = platform::sdl::OffscreenCanvas::create(width, height, STARHOP_ASSETS_DIR);
    if (!canvas)
        throw std::runtime_error(canvas.error());
    return std::move(*canvas);
}

enum class Moment { startScreen, race, assistedRace };

// The game at one moment, painted once.
struct DrawnGame {
    std::unique_ptr<platform::sdl::OffscreenCanvas> canvas;
    bench::BenchRace race;
    platform::sdl::Picture first;

    DrawnGame(int width, int height, Moment moment)
        : canvas(makeCanvas(width, height)), race(STARHOP_ASSETS_DIR, 0, false, canvas.get()) {
        platform::Engine& engine = *race.engine;
        if (moment == Moment::assistedRace) {
            race.store.setInt(starhop::Accessibility::ColorBlindAssist_SaveKey, 1);
            starhop::Accessibility::Apply();
        }
        race.frames(30);
        if (moment != Moment::startScreen) {
            if (platform::Button* start = platform::findButtonBoundTo(engine, "StartGame"))
                engine.input().press(*start);
            race.frames(180);
            if (platform::TapArea* area = engine.findComponent<platform::TapArea>())
                engine.input().press(*area);
            race.frames(15);
        }
        paint();
        first = canvas->picture();
    }

    void paint() { canvas->paint(*race.engine); }
    bool samePictureAsFirst() const { return canvas->picture().pixels == first.pixels; }
};

double least(const std::vector<double>& times) {
    return times.empty() ? 0 : *std::min_element(times.begin(), times.end());
}

void paintRepeatedly(benchmark::State& state, Moment moment) {
    DrawnGame game(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), moment);
    for (auto _ : state)
        game.paint();
    if (!game.samePictureAsFirst())
        state.SkipWithError("the picture painted changed between iterations");
}

void BM_DrawRaceFrame(benchmark::State& state) {
    paintRepeatedly(state, Moment::race);
}
void BM_DrawRaceFrameAssisted(benchmark::State& state) {
    paintRepeatedly(state, Moment::assistedRace);
}
void BM_DrawStartScreen(benchmark::State& state) {
    paintRepeatedly(state, Moment::startScreen);
}

void sizes(benchmark::internal::Benchmark* benchmark) {
    benchmark->Args({540, 960})
        ->Args({1080, 1920})
        ->ComputeStatistics("min", least)
        ->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_DrawRaceFrame)->Apply(sizes);
BENCHMARK(BM_DrawRaceFrameAssisted)->Apply(sizes);
BENCHMARK(BM_DrawStartScreen)->Apply(sizes);

}  // namespace
