/*
 * Covers the whole screen with the card and puts a square close button, at least 48 wide, top
 * right.
 */
#include "platform/sdl/ad_card.h"

#include <algorithm>

namespace platform::sdl {

AdCardLayout layoutAdCard(int width, int height) {
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    const float side = std::max(48.0f, std::min(w, h) * 0.1f);
    return {.card = {0, 0, w, h}, .closeButton = {w - side, 0, side, side}};
}

}  // namespace platform::sdl
