// The scene and template loader on a file of the fuzzer's: the text is both the scene
// "fuzz" and the template "fuzz" of a copy of the game's catalogue, read with the game's
// own components. A scene that loads is brought to life and plays a frame. A refusal is a
// SceneError; anything else the fuzzer finds is a fault.

#include <cstddef>
#include <cstdint>

#include "app/game_components.h"
#include "fuzz_support.h"
#include "platform/scene/assets.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/scene_error.h"
#include "platform/scene/scene_loader.h"
#include "support/test_engine.h"

namespace {

struct GameComponents {
    platform::ComponentRegistry registry;
    GameComponents() { starhop::app::registerGameComponents(registry); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path& root = fuzzing::assetsCopy();
    const std::string text = fuzzing::textOf(data, size);
    testing_support::writeBytes(root / "scenes" / "fuzz.json", text);
    testing_support::writeBytes(root / "templates" / "fuzz.json", text);

    platform::Assets assets(root);
    static const GameComponents game;
    platform::SceneLoader loader(assets, game.registry);
    testing_support::TestEngine run{{}, false};
    try {
        run->setScenes({"fuzz"}, loader.builder());
        run->loadScene(0);
        run.frames(1);
    } catch (const platform::SceneError&) {
    }
    try {
        loader.templateNamed(*run, "fuzz");
    } catch (const platform::SceneError&) {
    }
    return 0;
}
