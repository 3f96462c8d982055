// The window asks for OpenGL only where a graphics device is found among the device files.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/sdl/graphics_device.h"
#include "support/temp_dir.h"

namespace {

struct Devices {
    const char* name;
    std::vector<std::string> files;  // under the device folder
    // What hasGraphicsDevice must answer for a folder holding just these files.
    bool graphics;
};

class GraphicsDevice : public testing::TestWithParam<Devices> {};

TEST_P(GraphicsDevice, IsFoundByARenderNodeOrNvidiasDriver) {
    testing_support::TempDir devices("starhop-devices");
    for (const std::string& file : GetParam().files) {
        // A file such as dri/card0 needs its dri folder first; for null the parent is the device
        // folder itself, and a folder already there is no error.
        std::filesystem::create_directories((devices.path() / file).parent_path());
        // The files are empty and ordinary, so the answer can rest only on which paths exist.
        testing_support::writeBytes(devices.path() / file, "");
    }
    EXPECT_EQ(platform::sdl::hasGraphicsDevice(devices.path()), GetParam().graphics);
}

// card0 alone is not enough, while renderD129 counts as well as renderD128.
INSTANTIATE_TEST_SUITE_P(
    Devices, GraphicsDevice,
    testing::Values(Devices{"None", {"null", "zero"}, false},
                    Devices{"AFrameBufferCardOnly", {"dri/card0"}, false},
                    Devices{"ARenderNode", {"dri/card0", "dri/renderD128"}, true},
                    Devices{"ASecondCardsNode", {"dri/card1", "dri/renderD129"}, true},
                    Devices{"NvidiasDriver", {"nvidia0", "nvidiactl"}, true}),
    [](const testing::TestParamInfo<Devices>& testInfo) {
        return std::string(testInfo.param.name);
    });

// A missing folder gives a plain false, not an exception.
TEST(GraphicsDevice, IsNotFoundInAFolderThatIsNotThere) {
    EXPECT_FALSE(platform::sdl::hasGraphicsDevice("/nonexistent/starhop/dev"));
}

}  // namespace
