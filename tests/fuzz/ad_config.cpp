// The ads configuration on an ads.json of the fuzzer's, in an assets folder of its own.
// A refusal is a SceneError; anything else the fuzzer finds is a fault.

#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "platform/ads/ad_config.h"
#include "platform/scene/assets.h"
#include "platform/scene/scene_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path root = fuzzing::runFolder() / "ads";
    std::filesystem::create_directories(root);
    testing_support::writeBytes(root / "ads.json", fuzzing::textOf(data, size));
    try {
        platform::loadAdConfig(platform::Assets(root));
    } catch (const platform::SceneError&) {
    }
    return 0;
}
