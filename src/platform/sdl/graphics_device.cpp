#include "platform/sdl/graphics_device.h"

#include <string>
#include <system_error>

namespace platform::sdl {

bool hasGraphicsDevice(const std::filesystem::path& devices) {
    std::error_code error;
    // A display's card alone (dri/card0 of a plain frame buffer) draws nothing for OpenGL.
    for (const auto& entry : std::filesystem::directory_iterator(devices / "dri", error))
        if (entry.path().filename().string().starts_with("renderD"))
            return true;
    return std::filesystem::exists(devices / "nvidiactl", error);
}

}  // namespace platform::sdl
