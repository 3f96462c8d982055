// Every button and toggle of every screen takes a finger over at least 48×48 dp, on the
// smallest screen and on a dense phone with a notch: a press anywhere in that square about
// its middle reaches it through the same hit test the player's pointer goes through. And a
// race is played with one thumb on the lower half of the screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/input.h"
#include "platform/ui/ad_banner.h"
#include "platform/ui/tap_area.h"
#include "platform/ui/ui_layout.h"
#include "support/screen_layouts.h"

namespace {

using platform::PixelRect;
using screen_layouts::GameScreen;
using screen_layouts::ScreenRun;
using screen_layouts::ScreenSize;

constexpr float kLeastDp = 48;

// The square of the least size about the middle of what is drawn.
PixelRect leastSquareAbout(const PixelRect& drawn, float side) {
    return {drawn.x + drawn.w / 2 - side / 2, drawn.y + drawn.h / 2 - side / 2, side, side};
}

class EveryButton : public testing::TestWithParam<GameScreen> {};

TEST_P(EveryButton, TakesAFingerOverAtLeast48Dp) {
    const ScreenRun run(GetParam());
    for (const ScreenSize& size : screen_layouts::screenSizes()) {
        if (size.name != "540x960" && size.name != "1170x2532")
            continue;
        SCOPED_TRACE(std::string(size.name));
        const platform::UiLayout layout = run.layout(size);
        const float side = kLeastDp * size.density;
        for (const auto& shown : screen_layouts::shownElements(layout)) {
            if (!shown.pressable)
                continue;
            const platform::UiElement& element = *shown.element;
            // A button scrolled partly out of its view takes fingers where it shows.
            if (element.clipped && !element.clip.contains(element.pixels.x, element.pixels.y))
                continue;
            const platform::Component* target = platform::fingerTargetOf(*element.object);
            ASSERT_NE(target, nullptr) << shown.path;
            const PixelRect square = leastSquareAbout(element.pixels, side);
            // Corners, edges' middles and the middle, a hair inside the square.
            constexpr float kInside = 0.5f;
            for (float fx : {0.0f, 0.5f, 1.0f}) {
                for (float fy : {0.0f, 0.5f, 1.0f}) {
                    const float x = std::clamp(square.x + fx * square.w, square.x + kInside,
                                               square.x + square.w - kInside);
                    const float y = std::clamp(square.y + fy * square.h, square.y + kInside,
                                               square.y + square.h - kInside);
                    EXPECT_EQ(platform::pointerTargetAt(layout, x, y), target)
                        << shown.path << " drawn at " << screen_layouts::describe(element.pixels)
                        << " (" << element.pixels.w / size.density << "x"
                        << element.pixels.h / size.density << " dp) misses a press at " << x << ", "
                        << y;
                }
            }
        }
    }
}

// One thumb plays the race: a press anywhere on the lower half of the screen, but on the
// banner's strip, lands on the tap area.
TEST(OneThumb, ReachesTheTapAreaAnywhereOnTheLowerHalfDuringARace) {
    const GameScreen& race = screen_layouts::gameScreens()[10];
    ASSERT_EQ(race.name, "race");
    const ScreenRun run(race);
    for (const ScreenSize& size : screen_layouts::screenSizes()) {
        SCOPED_TRACE(std::string(size.name));
        const platform::UiLayout layout = run.layout(size);
        const PixelRect strip = platform::layoutBanner(size.width, size.height).strip;
        constexpr int kSteps = 24;
        for (int i = 0; i <= kSteps; ++i) {
            for (int j = 0; j <= kSteps; ++j) {
                const float x = (size.width - 1) * static_cast<float>(i) / kSteps;
                const float y =
                    size.height / 2.0f + (size.height / 2.0f - 1) * static_cast<float>(j) / kSteps;
                if (strip.contains(x, y))
                    continue;
                const platform::Component* target = platform::pointerTargetAt(layout, x, y);
                EXPECT_TRUE(dynamic_cast<const platform::TapArea*>(target))
                    << "a press at " << x << ", " << y << " misses the tap area";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(OfTheGame, EveryButton,
                         testing::ValuesIn(screen_layouts::gameScreens().begin(),
                                           screen_layouts::gameScreens().end()),
                         screen_layouts::testName);

}  // namespace
