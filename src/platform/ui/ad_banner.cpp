/*
 * Works out the banner's pixel rectangles for a screen size and tests points against them. No
 * layout is stored: bannerAt runs layoutBanner again for each banner on screen, so x and y must be
 * in the same pixels as width and height.
 */
#include "platform/ui/ad_banner.h"

#include "platform/ads/ad_network.h"
#include "platform/engine.h"

namespace platform {
namespace {

constexpr Vec2 kStandardBannerDp{320, 50};

}  // namespace

BannerLayout layoutBanner(int width, int height, BannerPosition position) {
    if (width <= 0 || height <= 0)
        return {};
    const float dp = referenceScale(width, height) * kReferenceUnitsPerDp;
    const float w = static_cast<float>(width);
    const float bannerWidth = kStandardBannerDp.x * dp;
    const float bannerHeight = kStandardBannerDp.y * dp;
    const float top =
        position == BannerPosition::Bottom ? static_cast<float>(height) - bannerHeight : 0.0f;
    // The strip spans the full width while the banner is centred: at width 1080 and dp 3 it is 960
    // wide from x 60.
    return {.strip = {0, top, w, bannerHeight},
            .banner = {(w - bannerWidth) / 2, top, bannerWidth, bannerHeight}};
}

bool bannerAt(const Engine& engine, int width, int height, float x, float y) {
    AdNetwork* network = engine.ads();
    if (!network)
        return false;
    for (const auto& banner : network->advertising().banners())
        if (banner->onScreen() &&
            layoutBanner(width, height, banner->position()).banner.contains(x, y))
            return true;
    return false;
}

}  // namespace platform
