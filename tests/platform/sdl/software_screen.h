#pragma once
// Drawing tests of the primitives: SDL's software renderer on a picture in the offscreen
// canvas's format, with a pattern already drawn so that blending shows.

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace platform::sdl::testing_screen {

inline constexpr int kWidth = 320;
inline constexpr int kHeight = 240;

class Screen {
public:
    Screen() {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGB888);
        renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
        if (!renderer_)
            return;
        repaint();
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
    ~Screen() {
        if (renderer_)
            SDL_DestroyRenderer(renderer_);
        if (surface_)
            SDL_FreeSurface(surface_);
    }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }
    // The pattern again, as a new frame's background.
    void repaint() {
        for (int y = 0; y < kHeight; ++y) {
            const SDL_Rect row{0, y, kWidth, 1};
            SDL_FillRect(surface_, &row, SDL_MapRGB(surface_->format, 3 * (y % 80), 40, 255 - y));
        }
    }
    std::vector<std::uint32_t> pixels() const {
        std::vector<std::uint32_t> out;
        for (int y = 0; y < kHeight; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(
                static_cast<const std::uint8_t*>(surface_->pixels) +
                static_cast<std::ptrdiff_t>(y) * surface_->pitch);
            out.insert(out.end(), row, row + kWidth);
        }
        return out;
    }

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

// How many pixels differ, and where the first is, for a message.
struct Difference {
    int count = 0;
    int firstX = -1;
    int firstY = -1;
};
inline Difference difference(const std::vector<std::uint32_t>& a,
                             const std::vector<std::uint32_t>& b) {
    Difference out;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i] && out.count++ == 0) {
            out.firstX = static_cast<int>(i) % kWidth;
            out.firstY = static_cast<int>(i) / kWidth;
        }
    return out;
}

}  // namespace platform::sdl::testing_screen
