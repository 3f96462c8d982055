#pragma once
// One frame of the game on an SDL renderer: the world through the scene's camera, the user
// interface laid out for the renderer's output size and the screen's insets, the banner, the
// device's notice, and a full-screen ad over all of it. It reads the engine's state and changes
// none of it.

#include <SDL.h>

#include <filesystem>
#include <string>

#include "platform/scene/assets.h"
#include "platform/sdl/ad_painter.h"
#include "platform/sdl/sprite_textures.h"
#include "platform/sdl/text_textures.h"
#include "platform/sdl/triangle_fill.h"
#include "platform/sdl/ui_painter.h"
#include "platform/sdl/world_painter.h"
#include "platform/ui/ui_layout.h"

namespace platform::sdl {

class FramePainter {
public:
    FramePainter(SDL_Renderer* renderer, const std::filesystem::path& assetsRoot);

    // Once after every frame of the engine, painted or not, so trails and bursts run on.
    void observe(const Engine& engine);
    // The insets in pixels.
    void paint(const Engine& engine, Insets insets = {});
    // Shown over the game for a few seconds of real time from the next frame on.
    void showNotice(std::string text);
    // As SpriteTextures's: pictures that come after the first frame.
    void awaitMissingPictures() { sprites_.awaitMissingPictures(); }
    void picturesArrived() { sprites_.picturesArrived(); }

private:
    SDL_Renderer* renderer_;
    Assets catalogue_;
    SpriteTextures sprites_;
    TextTextures texts_;
    TriangleFill triangles_;
    WorldPainter world_;
    UiPainter ui_;
    AdPainter ads_;
    std::string notice_;
    bool noticePending_ = false;
    double noticeUntil_ = 0;  // real time
};

}  // namespace platform::sdl
