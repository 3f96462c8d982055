#pragma once
// Where the advertising service's banner stands on a screen of a given size: the standard
// banner, 320 by 50 density-independent pixels scaled with the screen like the interface,
// centred at its edge, and the strip of the screen's whole width that it stands in. The
// interface keeps its buttons out of the strip, so that no banner covers one.

#include "platform/ads/banner_ad.h"
#include "platform/ui/ui_layout.h"

namespace platform {

class Engine;

struct BannerLayout {
    PixelRect strip;
    PixelRect banner;
};

BannerLayout layoutBanner(int width, int height, BannerPosition position = BannerPosition::Bottom);

// Whether a banner on screen stands at the pixel: a banner takes the touches that land on
// it, so they never reach the game.
bool bannerAt(const Engine& engine, int width, int height, float x, float y);

}  // namespace platform
