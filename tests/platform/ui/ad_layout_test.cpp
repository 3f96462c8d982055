// Where the test ads stand on screens of every shape: sizes in density-independent pixels,
// 3 reference units a dp, scaled with the screen as the interface is; the full-screen card
// over the whole screen with its close button in the top-right corner, and the standard
// banner centred at the bottom in a strip of the screen's width.

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/ad_banner.h"
#include "platform/ui/ad_card.h"
#include "platform/ui/layout_checks.h"

using layout_testing::expectRect;
using platform::layoutAdCard;
using platform::layoutBanner;

namespace {

struct Shape {
    int width;
    int height;
    float pixelsPerDp;  // 3 × the interface's pixels per reference unit
};

const Shape kShapes[] = {
    {1080, 1920, 3},           // the reference phone
    {540, 960, 1.5f},          // the desktop window's default
    {390, 844, 390 / 360.0f},  // a phone's browser in CSS pixels: narrower than the reference
    {1170, 2532, 3.25f},       // the same phone in its own pixels
    {1920, 1080, 1.6875f},     // a landscape desktop: the height decides
};

std::string named(const Shape& shape) {
    return std::to_string(shape.width) + "x" + std::to_string(shape.height);
}

TEST(AdCardLayout, CoversTheScreenWithA48DpCloseButtonInTheTopRightCorner) {
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(named(shape));
        const auto layout = layoutAdCard(shape.width, shape.height);
        const float w = static_cast<float>(shape.width);
        const float h = static_cast<float>(shape.height);
        expectRect(layout.card, {0, 0, w, h});
        EXPECT_NEAR(layout.pixelsPerDp, shape.pixelsPerDp, 1e-3f);
        const float side = 48 * shape.pixelsPerDp;
        EXPECT_NEAR(layout.closeButton.x, w - side, 0.01f);
        EXPECT_NEAR(layout.closeButton.y, 0, 0.01f);
        EXPECT_NEAR(layout.closeButton.w, side, 0.01f);
        EXPECT_NEAR(layout.closeButton.h, side, 0.01f);
        // The corner pixel itself is on the button, as a thumb finds it.
        EXPECT_TRUE(layout.closeButton.contains(w - 1, 0));
        EXPECT_FALSE(layout.closeButton.contains(w - side - 1, side / 2));
        EXPECT_FALSE(layout.closeButton.contains(w - side / 2, side + 1));
    }
}

TEST(BannerLayout, TheStandardBannerIsCentredAtTheBottomInAStripOfTheScreensWidth) {
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(named(shape));
        const auto layout = layoutBanner(shape.width, shape.height);
        const float w = static_cast<float>(shape.width);
        const float h = static_cast<float>(shape.height);
        const float bannerWidth = 320 * shape.pixelsPerDp;
        const float bannerHeight = 50 * shape.pixelsPerDp;
        expectRect(layout.banner,
                   {(w - bannerWidth) / 2, h - bannerHeight, bannerWidth, bannerHeight});
        expectRect(layout.strip, {0, h - bannerHeight, w, bannerHeight});
        EXPECT_LE(bannerWidth, w) << "it fits across the screen";
    }
    const auto top = layoutBanner(540, 960, platform::BannerPosition::Top);
    expectRect(top.banner, {30, 0, 480, 75});
}

}  // namespace
