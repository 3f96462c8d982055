#pragma once
// The asset catalogue: everything scene data names, under one assets directory.
//   sprites.json    name -> {"file": path, "size": [w, h] pixels, "pixelsPerUnit": n}
//   colors.json     name -> [r, g, b, a] from 0 to 1
//   sounds.json     name -> {"file": path}
//   scenes.json     the scene names, in build order
//   scenes/<name>.json, templates/<name>.json
// Every file and name is a relative path that stays inside the assets directory.
// A catalogue file that is missing is an empty catalogue; one that is malformed is refused
// with a SceneError when first used. Entries, scenes and templates stay put for the catalogue's
// life.

#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/scene/by_name.h"
#include "platform/scene/scene_document.h"
#include "platform/scene/sound.h"
#include "platform/scene/sprite.h"

namespace platform {

// The assets folder of this run: the one STARHOP_ASSETS_DIR names, else the build's own.
std::filesystem::path assetsDirectory();

class Assets {
public:
    explicit Assets(std::filesystem::path root = STARHOP_ASSETS_DIR);
    Assets(const Assets&) = delete;
    Assets& operator=(const Assets&) = delete;

    const std::filesystem::path& root() const { return root_; }
    // How messages name a file: the assets directory's own name, then the path inside it.
    std::string displayName(std::string_view relative) const;

    const SpriteAsset* findSprite(std::string_view name);
    const SoundAsset* findSound(std::string_view name);
    std::optional<Color> findColor(std::string_view name);
    // Throw SceneError for an unknown name.
    Sprite sprite(std::string_view name);
    Sound sound(std::string_view name);

    std::vector<std::string> sceneNames();
    // Read once, with the files it includes, and kept: every later load of the scene
    // builds from memory.
    const SceneDocument& scene(std::string_view name);
    bool hasTemplate(std::string_view name) const;
    // Read once and kept.
    const SceneDocument& templateDocument(std::string_view name);

    // A JSON file of the assets, such as a configuration file; refused with a SceneError
    // naming it when it cannot be read or is not JSON. Missing: none when optional.
    std::optional<nlohmann::json> readJson(const std::string& relative, bool optional) const;

private:
    std::string documentPath(std::string_view folder, std::string_view name) const;
    void loadSprites();
    void loadSounds();
    void loadColors();

    std::filesystem::path root_;
    std::optional<ByName<SpriteAsset>> sprites_;
    std::optional<ByName<SoundAsset>> sounds_;
    std::optional<ByName<Color>> colors_;
    std::map<std::string, std::unique_ptr<SceneDocument>, std::less<>> scenes_;
    std::map<std::string, std::unique_ptr<SceneDocument>, std::less<>> templates_;
};

}  // namespace platform
