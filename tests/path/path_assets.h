#pragma once
// The path's scene data as the game loads it: the asset catalogue (the authored one, or a
// copy a test may break), a registry of the path and the racers, and a loader over both.

#include <stdlib.h>

#include <cassert>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "path/path_registration.h"
#include "platform/scene/assets.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/scene_loader.h"
#include "racers/racer_registration.h"

namespace path_testing {

struct PathAssets {
    platform::Assets assets;
    platform::ComponentRegistry registry;
    platform::SceneLoader loader{assets, registry};

    explicit PathAssets(const std::filesystem::path& root = STARHOP_ASSETS_DIR) : assets(root) {
        starhop::registerPathComponents(registry);
        starhop::registerRacerComponents(registry);
    }
};

// A copy of the authored assets in a fresh directory named "assets", removed afterwards.
class AssetsCopy {
  public:
    AssetsCopy() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "starhop-path-XXXXXX").string();
        [[maybe_unused]] const char* made = ::mkdtemp(pattern.data());
        assert(made != nullptr);
        dir_ = pattern;
        std::filesystem::copy(STARHOP_ASSETS_DIR, root(), std::filesystem::copy_options::recursive);
    }
    ~AssetsCopy() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    AssetsCopy(const AssetsCopy&) = delete;
    AssetsCopy& operator=(const AssetsCopy&) = delete;

    std::filesystem::path root() const { return dir_ / "assets"; }

    nlohmann::json read(const std::string& relative) const {
        std::ifstream in(root() / relative);
        return nlohmann::json::parse(in);
    }
    void write(const std::string& relative, const nlohmann::json& document) const {
        std::ofstream out(root() / relative, std::ios::trunc);
        out << document.dump(2);
    }

  private:
    std::filesystem::path dir_;
};

}  // namespace path_testing
