#pragma once
// Whether a Linux machine has a graphics device that OpenGL could draw on, read from its
// device files alone: the answer costs nothing and loads no OpenGL. OpenGL reaches a
// graphics card through one of the kernel's render nodes (dri/renderD128 and on) or through
// NVIDIA's own driver (nvidiactl); without either, the only OpenGL is one that the processor
// emulates.

#include <filesystem>

namespace platform::sdl {

// `devices` is the folder of the device files: /dev on a running system.
bool hasGraphicsDevice(const std::filesystem::path& devices);

}  // namespace platform::sdl
