/*
 * Paints a frame from back to front and times the device's notice. observe() runs after each
 * engine frame and starts the notice's time; paint() only reads that time, so a notice is not seen
 * until observe() has run after showNotice().
 */
#include "platform/sdl/frame_painter.h"

#include <algorithm>
#include <utility>

#include "platform/engine.h"

namespace platform::sdl {
namespace {

constexpr double kNoticeSeconds = 2.5;
constexpr double kNoticeFade = 0.3;  // of the end of it

}  // namespace

FramePainter::FramePainter(SDL_Renderer* renderer, const std::filesystem::path& assetsRoot)
    : renderer_(renderer),
      catalogue_(assetsRoot),
      sprites_(renderer, assetsRoot),
      texts_(renderer),
      triangles_(renderer),
      world_(renderer, sprites_, triangles_, catalogue_),
      ui_(renderer, sprites_, texts_),
      ads_(renderer, texts_, triangles_) {}

void FramePainter::observe(const Engine& engine) {
    world_.observe(engine);
    // The exchange clears the flag, so the deadline is set once per notice and not pushed on by
    // every frame.
    if (std::exchange(noticePending_, false))
        noticeUntil_ = engine.clock().realTime + kNoticeSeconds;
}

void FramePainter::showNotice(std::string text) {
    notice_ = std::move(text);
    noticePending_ = true;
}

void FramePainter::paint(const Engine& engine, Insets insets) {
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    if (width <= 0 || height <= 0)
        return;
    // Translucent fills such as the banner's rim and the countdown pill need blending.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    world_.paint(engine, width, height);
    const UiLayout layout = layoutUi(engine, width, height, {.insets = insets});
    ui_.paint(engine, layout);
    ads_.paintBanners(engine, width, height);
    const double left = noticeUntil_ - engine.clock().realTime;
    if (!notice_.empty() && left > 0)
        ui_.paintNotice(engine, layout, notice_,
                        static_cast<float>(std::min(1.0, left / kNoticeFade)));
    ads_.paintCard(engine, width, height);
    sprites_.endFrame();
}

}  // namespace platform::sdl
