#pragma once
// Where the advertising service's banner stands on a screen of a given size: the standard
// banner, 320 by 50 density-independent pixels scaled with the screen like the interface,
// centred at its edge, and the strip of the screen's whole width that it stands in. The
// interface keeps its buttons out of the strip, so that no banner covers one.

#include "platform/ads/banner_ad.h"
#include "platform/sdl/ui_layout.h"

namespace platform::sdl {

struct BannerLayout {
    PixelRect strip;
    PixelRect banner;
};

BannerLayout layoutBanner(int width, int height, BannerPosition position = BannerPosition::Bottom);

}  // namespace platform::sdl
