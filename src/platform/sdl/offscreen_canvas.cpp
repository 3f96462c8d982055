/*
 * Renders the game into a surface in memory through SDL's software renderer. create() builds the
 * surface, the renderer on it and the painter on that. draw() only lets the painter observe a
 * frame, while paint() changes the pixels, so savePng() and picture() give the state of the last
 * paint().
 */
#include "platform/sdl/offscreen_canvas.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstddef>

#include "platform/sdl/frame_painter.h"
#include "platform/sdl/sdl_draw.h"

namespace platform::sdl {

struct OffscreenCanvas::Parts {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<FramePainter> painter;

    ~Parts() {
        // Released in the reverse order of making: the painter works with the renderer, and the
        // renderer draws into the surface.
        painter.reset();
        if (renderer)
            SDL_DestroyRenderer(renderer);
        if (surface)
            SDL_FreeSurface(surface);
    }
};

OffscreenCanvas::OffscreenCanvas(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}
OffscreenCanvas::~OffscreenCanvas() = default;

Loaded<std::unique_ptr<OffscreenCanvas>> OffscreenCanvas::create(
    int width, int height, const std::filesystem::path& assetsRoot) {
    auto parts = std::make_unique<Parts>();
    // SDL reads this hint when a texture is created, so it is set before the painter exists.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    parts->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kOffscreenFormat);
    if (parts->surface)
        parts->renderer = SDL_CreateSoftwareRenderer(parts->surface);
    // Covers both failures, as the renderer also stays null when the surface could not be made.
    // Parts then frees whatever was made.
    if (!parts->renderer)
        return Refused{std::string("cannot make a picture of ") + std::to_string(width) + "x" +
                       std::to_string(height) + " to draw on: " + SDL_GetError()};
    parts->painter = std::make_unique<FramePainter>(parts->renderer, assetsRoot);
    return std::unique_ptr<OffscreenCanvas>(new OffscreenCanvas(std::move(parts)));
}

void OffscreenCanvas::draw(const Engine& engine) {
    parts_->painter->observe(engine);
}

void OffscreenCanvas::showNotice(const std::string& text) {
    parts_->painter->showNotice(text);
}

void OffscreenCanvas::paint(const Engine& engine) {
    parts_->painter->paint(engine);
    // SDL may queue drawing commands. Without the flush, the surface could still lack some of them
    // when it is read directly afterwards.
    SDL_RenderFlush(parts_->renderer);
}

bool OffscreenCanvas::savePng(const std::filesystem::path& file, std::string& error) const {
    if (IMG_SavePNG(parts_->surface, file.string().c_str()) != 0) {
        error = "cannot write the screenshot " + file.string() + ": " + IMG_GetError();
        return false;
    }
    return true;
}

Picture OffscreenCanvas::picture() const {
    SDL_Surface* surface = parts_->surface;
    Picture out;
    out.width = surface->w;
    out.height = surface->h;
    out.pixels.reserve(static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h));
    SDL_LockSurface(surface);
    for (std::ptrdiff_t y = 0; y < surface->h; ++y) {
        // The pitch is a row's length in bytes and may exceed width times 4, so each row's start
        // is found in bytes before the cast to 32-bit pixels.
        const auto* row = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            Uint8 r = 0;
            Uint8 g = 0;
            Uint8 b = 0;
            SDL_GetRGB(row[x], surface->format, &r, &g, &b);
            // Packed as red, green, blue, alpha from the highest byte down, with alpha always
            // full: 0x12, 0x34 and 0x56 become 0x123456FF.
            out.pixels.push_back(static_cast<std::uint32_t>(r) << 24 |
                                 static_cast<std::uint32_t>(g) << 16 |
                                 static_cast<std::uint32_t>(b) << 8 | 0xFF);
        }
    }
    SDL_UnlockSurface(surface);
    return out;
}

}  // namespace platform::sdl
