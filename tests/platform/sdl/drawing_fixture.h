#pragma once
// Drawing tests: a small scene on the offscreen canvas, painted into a picture whose pixels
// a test reads.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/ads/ad_network.h"
#include "platform/engine.h"
#include "platform/scene/scene_fixture.h"
#include "platform/sdl/offscreen_canvas.h"

namespace drawing_testing {

namespace fs = std::filesystem;
using platform::sdl::Picture;
using scene_testing::findObject;

inline constexpr std::uint32_t kBlack = 0x000000FF;

inline std::uint32_t red(std::uint32_t pixel) {
    return pixel >> 24;
}
inline std::uint32_t green(std::uint32_t pixel) {
    return (pixel >> 16) & 0xFF;
}
inline std::uint32_t blue(std::uint32_t pixel) {
    return (pixel >> 8) & 0xFF;
}

inline bool allBlack(const Picture& picture) {
    for (std::uint32_t pixel : picture.pixels)
        if (pixel != kBlack)
            return false;
    return true;
}

// A 100x100 canvas on a camera that sees 10x10 world units: 10 pixels a unit. The catalogue
// holds a plate 4 units across (an opaque picture of the game's) and the game's spark.
class Drawing : public testing::Test {
protected:
    void SetUp() override {
        const fs::path art = fs::path(STARHOP_ASSETS_DIR) / "art";
        fs::create_directories(files.root() / "art");
        fs::copy_file(art / "background.png", files.root() / "art" / "plate.png");
        fs::copy_file(art / "spark.png", files.root() / "art" / "spark.png");
        files.write("sprites.json", R"({
            "plate": {"file": "art/plate.png", "size": [256, 256], "pixelsPerUnit": 64},
            "spark": {"file": "art/spark.png", "size": [32, 32], "pixelsPerUnit": 100}
        })");
    }

    // The scene's objects come after a black camera at the origin. A test may load again.
    void load(const std::string& objects, int width = 100, int height = 100) {
        files.write("scenes/drawn.json", R"({"objects": [
            {"id": "camera", "name": "Camera", "position": [0, 0, -10], "components": [
                {"type": "Camera", "fields": {"orthographicSize": 5,
                                              "backgroundColor": [0, 0, 0, 1]}}]})" +
                                             (objects.empty() ? "" : ", " + objects) + "]}");
        // The run that used an earlier canvas and network goes first.
        run.engine.reset();
        auto created = platform::sdl::OffscreenCanvas::create(width, height, files.root());
        ASSERT_TRUE(created) << created.error();
        canvas = std::move(*created);
        if (adBehaviour)
            run.ads = std::make_unique<platform::AdNetwork>(*adBehaviour);
        platform::EngineServices services = run.ownServices();
        services.backend.frame = canvas.get();
        run.restart(services);
        run->setScenes({"drawn"}, loader.builder());
        run->loadScene(0);
        frames(1);
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i)
            run->runFrame(1.0 / 60);
    }
    Picture paint() {
        canvas->paint(*run);
        return canvas->picture();
    }
    platform::GameObject& object(const std::string& name) { return *findObject(*run, name); }

    scene_testing::TempAssets files;
    platform::Assets assets{files.root()};
    platform::ComponentRegistry registry;
    platform::SceneLoader loader{assets, registry};
    std::unique_ptr<platform::sdl::OffscreenCanvas> canvas;
    testing_support::TestEngine run{{}, false};
    // Set before load for a run with an ad network that behaves so.
    std::optional<platform::AdBehaviour> adBehaviour;
};

}  // namespace drawing_testing
