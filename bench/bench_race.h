#pragma once
// A program run on the race scene of an assets directory for the benchmarks: in-memory
// services, no trace, the tutorial done, and optionally the runner's autoplay.

#include <filesystem>
#include <memory>

#include "app/autoplay.h"
#include "app/game_components.h"
#include "platform/dev_log.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/random.h"
#include "platform/scene/assets.h"
#include "platform/scene/scene_loader.h"
#include "platform/store/settings_store.h"

namespace bench {

struct BenchRace {
    platform::MemoryStore store;
    platform::DevLog log;
    platform::Random random{2024};
    platform::SystemStrongRandom strongRandom;
    platform::HeadlessDevice device;
    platform::Assets assets;
    platform::ComponentRegistry registry;
    std::unique_ptr<platform::SceneLoader> loader;
    std::unique_ptr<platform::Engine> engine;
    std::unique_ptr<starhop::app::Autoplay> autoplay;

    BenchRace(std::filesystem::path assetsDir, int finishedRaces, bool autoplayed)
        : assets(std::move(assetsDir)) {
        log.setEchoToStderr(false);
        store.setInt("saveKey", 1);
        store.setInt("saveKey_winkatka", finishedRaces);
        starhop::app::registerGameComponents(registry);
        loader = std::make_unique<platform::SceneLoader>(assets, registry);
        engine = std::make_unique<platform::Engine>(platform::EngineServices{
            .store = &store,
            .log = &log,
            .random = &random,
            .strongRandom = &strongRandom,
            .device = &device,
        });
        if (autoplayed) {
            autoplay = std::make_unique<starhop::app::Autoplay>(*engine);
            engine->setFrameStartHook([this] { autoplay->play(); });
        }
        loader->install(*engine);
        engine->loadScene(0);
    }

    void frame() { engine->runFrame(1.0 / 60); }
};

}  // namespace bench
