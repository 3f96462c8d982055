#pragma once
// A picture in memory, read from a PNG file: what a screenshot shows, for checks.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/loaded.h"

namespace platform::sdl {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // 0xRRGGBBAA, row by row from the top

    std::uint32_t at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

// Refused, naming the file, when it cannot be read as a picture.
Loaded<Picture> readPicture(const std::filesystem::path& file);

// Why the bytes of a picture file do not decode to pixels; empty when they do. Safe on any
// thread: it touches no renderer.
std::string pictureDecodeError(std::string_view bytes);

}  // namespace platform::sdl
