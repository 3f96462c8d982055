#pragma once
// The path's scene data as the game loads it: the asset catalogue (the authored one, or a
// copy a test may break), the game's registry and a loader over both.

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "app/game_components.h"
#include "platform/scene/assets.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/scene_loader.h"
#include "support/temp_dir.h"

namespace path_testing {

struct PathAssets {
    platform::Assets assets;
    platform::ComponentRegistry registry;
    platform::SceneLoader loader{assets, registry};

    explicit PathAssets(const std::filesystem::path& root = STARHOP_ASSETS_DIR) : assets(root) {
        starhop::app::registerGameComponents(registry);
    }
};

// A copy of the authored assets in a fresh directory named "assets", removed afterwards.
// Its race scene holds only the path and the racers, so that the path's tests see the
// path's data and none of the screens and services built around it.
class AssetsCopy {
public:
    AssetsCopy() {
        std::filesystem::copy(STARHOP_ASSETS_DIR, root(), std::filesystem::copy_options::recursive);
        nlohmann::json scene = read("scenes/race.json");
        // Parents come before their children in a scene file, so one pass keeps whole trees.
        nlohmann::json kept = nlohmann::json::array();
        std::set<std::string> keptIds = kPathObjects;
        for (const auto& object : scene["objects"]) {
            const std::string id = object.value("id", "");
            if (kPathObjects.contains(id) || keptIds.contains(object.value("parent", ""))) {
                keptIds.insert(id);
                kept.push_back(object);
            }
        }
        scene["objects"] = kept;
        scene.erase("include");  // the windows of the race
        write("scenes/race.json", scene);
    }
    AssetsCopy(const AssetsCopy&) = delete;
    AssetsCopy& operator=(const AssetsCopy&) = delete;

    std::filesystem::path root() const { return dir_.path() / "assets"; }

    nlohmann::json read(const std::string& relative) const {
        std::ifstream in(root() / relative);
        return nlohmann::json::parse(in);
    }
    void write(const std::string& relative, const nlohmann::json& document) const {
        std::ofstream out(root() / relative, std::ios::trunc);
        out << document.dump(2);
    }

private:
    static inline const std::set<std::string> kPathObjects = {
        "pathManager", "generator", "player", "bot1", "bot2", "bot3", "bot4"};
    testing_support::TempDir dir_{"starhop-path"};
};

}  // namespace path_testing
