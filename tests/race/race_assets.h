#pragma once
// The race scene's data as the game loads it: an asset catalogue (the authored one, or a
// fresh directory of a test's own files), the game's registry and a loader over both.

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/game_components.h"
#include "platform/scene/assets.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/scene_loader.h"
#include "support/temp_dir.h"

namespace race_testing {

struct RaceAssets {
    platform::Assets assets;
    platform::ComponentRegistry registry;
    platform::SceneLoader loader{assets, registry};

    explicit RaceAssets(const std::filesystem::path& root = STARHOP_ASSETS_DIR) : assets(root) {
        starhop::app::registerGameComponents(registry);
    }
};

// An assets directory named "assets" in a fresh temporary directory, removed afterwards,
// with the sound clips of the race flow in its catalogue.
class FlowAssets {
public:
    FlowAssets() {
        std::filesystem::create_directories(root() / "scenes");
        write("sounds.json", {{"musicStartScreen", nlohmann::json::object()},
                              {"musicMain", nlohmann::json::object()},
                              {"soundDie", nlohmann::json::object()},
                              {"soundFly", nlohmann::json::object()},
                              {"soundButton", nlohmann::json::object()},
                              {"soundCoin", nlohmann::json::object()},
                              {"soundWin", nlohmann::json::object()},
                              {"soundLose", nlohmann::json::object()},
                              {"soundPurchase", nlohmann::json::object()}});
    }
    FlowAssets(const FlowAssets&) = delete;
    FlowAssets& operator=(const FlowAssets&) = delete;

    std::filesystem::path root() const { return dir_.path() / "assets"; }
    void write(const std::string& relative, const nlohmann::json& document) const {
        std::ofstream out(root() / relative, std::ios::trunc);
        out << document.dump(2);
    }

private:
    testing_support::TempDir dir_{"starhop-race"};
};

}  // namespace race_testing
