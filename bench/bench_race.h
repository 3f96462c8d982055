#pragma once
// A program run on the race scene of an assets directory for the benchmarks: in-memory
// services, no trace, the tutorial done and the privacy policy accepted, optionally the
// runner's autoplay and a drawing backend. And copies of the shipped assets that a
// benchmark reshapes to measure how the cost grows.

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/autoplay.h"
#include "app/game_components.h"
#include "platform/dev_log.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/random.h"
#include "platform/scene/assets.h"
#include "platform/scene/scene_loader.h"
#include "platform/store/settings_store.h"
#include "support/temp_dir.h"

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

    BenchRace(std::filesystem::path assetsDir, int finishedRaces, bool autoplayed,
              platform::FrameHooks* frame = nullptr)
        : assets(std::move(assetsDir)) {
        log.setEchoToStderr(false);
        store.setInt("saveKey", 1);
        store.setInt("PrivacyAgree_SaveKey", 1);
        store.setInt("saveKey_winkatka", finishedRaces);
        starhop::app::registerGameComponents(registry);
        loader = std::make_unique<platform::SceneLoader>(assets, registry);
        engine = std::make_unique<platform::Engine>(platform::EngineServices{
            .backend = {.frame = frame, .store = &store, .device = &device},
            .log = &log,
            .random = &random,
            .strongRandom = &strongRandom,
        });
        if (autoplayed) {
            autoplay = std::make_unique<starhop::app::Autoplay>(*engine);
            engine->setFrameStartHook([this] { autoplay->play(); });
        }
        loader->install(*engine);
        engine->loadScene(0);
    }

    void frame() { engine->runFrame(1.0 / 60); }
    void frames(int count) {
        for (int i = 0; i < count; ++i)
            frame();
    }
};

// A copy of the shipped assets in a temporary folder of its own, removed with the copy, so
// that benchmarks run side by side never touch each other's copies.
class AssetsCopy {
public:
    explicit AssetsCopy(const std::string& name)
        : folder_("starhop-bench-" + name), dir_(folder_.path() / "assets") {
        std::filesystem::copy(STARHOP_ASSETS_DIR, dir_, std::filesystem::copy_options::recursive);
    }
    AssetsCopy(const AssetsCopy&) = delete;
    AssetsCopy& operator=(const AssetsCopy&) = delete;

    const std::filesystem::path& dir() const { return dir_; }

    // Rewrites one JSON file of the copy, e.g. "scenes/race.json".
    void edit(const std::string& file, const std::function<void(nlohmann::json&)>& change) const {
        nlohmann::json doc = nlohmann::json::parse(std::ifstream(dir_ / file));
        change(doc);
        std::ofstream(dir_ / file) << doc.dump();
    }

    // Rewrites the fields of the race's path generator.
    void editPathGenerator(const std::function<void(nlohmann::json& fields)>& change) const {
        edit("scenes/race.json", [&](nlohmann::json& scene) {
            for (auto& object : scene["objects"]) {
                if (!object.contains("components"))
                    continue;
                for (auto& component : object["components"])
                    if (component["type"] == "PathGenerator")
                        change(component["fields"]);
            }
        });
    }

private:
    testing_support::TempDir folder_;
    std::filesystem::path dir_;
};

}  // namespace bench
