#include "platform/sdl/frame_painter.h"

namespace platform::sdl {

FramePainter::FramePainter(SDL_Renderer* renderer, const std::filesystem::path& assetsRoot)
    : renderer_(renderer),
      catalogue_(assetsRoot),
      sprites_(renderer, assetsRoot),
      texts_(renderer),
      world_(renderer, sprites_, catalogue_),
      ui_(renderer, sprites_, texts_) {}

void FramePainter::paint(const Engine& engine) {
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    if (width <= 0 || height <= 0)
        return;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    world_.paint(engine, width, height);
    ui_.paint(engine, layoutUi(engine, width, height));
}

}  // namespace platform::sdl
