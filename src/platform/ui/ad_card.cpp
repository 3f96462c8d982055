/*
 * Computes the full-screen card and its close button from the screen size alone.
 */
#include "platform/ui/ad_card.h"

namespace platform {
namespace {

constexpr float kCloseButtonDp = 48;

}  // namespace

AdCardLayout layoutAdCard(int width, int height) {
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    // Without a positive size the scale falls back to 1, so the button side stays 48 pixels.
    const float dp =
        width > 0 && height > 0 ? referenceScale(width, height) * kReferenceUnitsPerDp : 1.0f;
    const float side = kCloseButtonDp * dp;
    return {.card = {0, 0, w, h}, .closeButton = {w - side, 0, side, side}, .pixelsPerDp = dp};
}

}  // namespace platform
