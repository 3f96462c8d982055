// What drawing costs: one frame of a race painted by SDL's software renderer at the
// phone-sized 540x960, the worst case of the desktop window (no graphics card). Run
// build/bin/starhop_bench --benchmark_filter=Draw.

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "app/game_components.h"
#include "platform/dev_log.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/random.h"
#include "platform/scene/assets.h"
#include "platform/scene/scene_loader.h"
#include "platform/sdl/offscreen_canvas.h"
#include "platform/store/settings_store.h"
#include "platform/ui/button.h"
#include "platform/ui/tap_area.h"

namespace {

// A race under way: started, with the computer racers in and the player's first hop.
struct DrawnRace {
    platform::MemoryStore store;
    platform::DevLog log;
    platform::Random random{2024};
    platform::SystemStrongRandom strongRandom;
    platform::HeadlessDevice device;
    platform::Assets assets;
    platform::ComponentRegistry registry;
    std::unique_ptr<platform::SceneLoader> loader;
    std::unique_ptr<platform::sdl::OffscreenCanvas> canvas;
    std::unique_ptr<platform::Engine> engine;

    DrawnRace(int width, int height) {
        log.setEchoToStderr(false);
        store.setInt("saveKey", 1);
        starhop::app::registerGameComponents(registry);
        loader = std::make_unique<platform::SceneLoader>(assets, registry);
        std::string error;
        canvas = platform::sdl::OffscreenCanvas::create(width, height, assets.root(), error);
        if (!canvas)
            throw std::runtime_error(error);
        engine = std::make_unique<platform::Engine>(platform::EngineServices{
            .store = &store,
            .log = &log,
            .random = &random,
            .strongRandom = &strongRandom,
            .device = &device,
            .backend = canvas.get(),
        });
        loader->install(*engine);
        engine->loadScene(0);
        frames(30);
        if (platform::Button* start = platform::findButtonBoundTo(*engine, "StartGame"))
            engine->input().queuePointerDown(*start);
        frames(180);
        if (platform::TapArea* area = engine->findComponent<platform::TapArea>())
            engine->input().queuePointerDown(*area);
        frames(15);
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i)
            engine->runFrame(1.0 / 60);
    }
};

void BM_DrawRaceFrame(benchmark::State& state) {
    DrawnRace race(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state)
        race.canvas->paint(*race.engine);
}
BENCHMARK(BM_DrawRaceFrame)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

}  // namespace
