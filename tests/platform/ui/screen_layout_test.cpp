// Every screen of the game on the phones and tablets it is made for, from a 4:3 tablet to
// a tall phone with a notch, in every language and at every text size: everything stays on
// the screen, what a finger presses stays clear of the notch and the home bar, and no two
// things a finger presses overlap.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "support/screen_layouts.h"
#include "windows/accessibility.h"

namespace {

using platform::PixelRect;
using screen_layouts::ScreenAtTextSize;
using screen_layouts::ScreenRun;
using screen_layouts::ScreenSize;

// Allows a hundredth of a pixel on each side for rounding in the float sums: on a screen 1080
// wide, a right edge at 1080.005 is inside and one at 1080.02 is not.
bool inside(const PixelRect& inner, const PixelRect& outer) {
    constexpr float kSlack = 0.01f;
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
           inner.x + inner.w <= outer.x + outer.w + kSlack &&
           inner.y + inner.h <= outer.y + outer.h + kSlack;
}

// Lays the same run out at one screen size after another and judges the visible part of each
// element, so what a scroll view cuts off does not count as off the screen or as overlapping.
void expectLaidOutWell(const ScreenRun& run) {
    for (const ScreenSize& size : screen_layouts::screenSizes()) {
        SCOPED_TRACE(std::string(size.name));
        const platform::UiLayout layout = run.layout(size);
        const PixelRect screen{0, 0, static_cast<float>(size.width),
                               static_cast<float>(size.height)};
        const auto shown = screen_layouts::shownElements(layout);
        // Without this a screen that shows nothing would pass, since the loops below would have
        // nothing to look at. A failure here leaves this function, so the remaining sizes are
        // skipped, but the caller still goes on to the next language.
        ASSERT_FALSE(shown.empty());
        for (const auto& element : shown) {
            const PixelRect seen = screen_layouts::visiblePart(*element.element);
            EXPECT_TRUE(inside(seen, screen))
                << element.path << " at " << screen_layouts::describe(seen) << " is off the screen";
            // Pictures and text may run under the notch; the safe area binds just what can be
            // pressed.
            if (!element.pressable)
                continue;
            EXPECT_TRUE(inside(seen, layout.safeArea))
                << element.path << " at " << screen_layouts::describe(seen)
                << " reaches out of the safe area " << screen_layouts::describe(layout.safeArea);
        }
        for (std::size_t i = 0; i < shown.size(); ++i) {
            if (!shown[i].pressable)
                continue;
            // Starting after i compares each pair once and keeps an element from being compared
            // with itself.
            for (std::size_t j = i + 1; j < shown.size(); ++j) {
                if (!shown[j].pressable)
                    continue;
                const PixelRect a = screen_layouts::visiblePart(*shown[i].element);
                const PixelRect b = screen_layouts::visiblePart(*shown[j].element);
                EXPECT_FALSE(screen_layouts::overlap(a, b))
                    << shown[i].path << " " << screen_layouts::describe(a) << " overlaps "
                    << shown[j].path << " " << screen_layouts::describe(b);
            }
        }
    }
}

class EveryScreen : public testing::TestWithParam<ScreenAtTextSize> {};

// The screen is built anew for each language, and that one run then serves all the sizes. The
// language is not a test parameter, so the trace is what names it in a failure.
TEST_P(EveryScreen, StaysOnScreenAndClearOfTheNotchWithNothingPressedTwiceInEveryLanguage) {
    const auto& [screen, percent] = GetParam();
    for (std::string_view language : screen_layouts::gameLanguages()) {
        SCOPED_TRACE(std::string(language));
        const ScreenRun run(screen, language, screen_layouts::atTextSize(percent));
        expectLaidOutWell(run);
    }
}

// Combine pairs each screen with each text scale and makes a test of each pair, so a failure names
// both. A scale added to Accessibility::textScales is tested without a change here.
INSTANTIATE_TEST_SUITE_P(OfTheGame, EveryScreen,
                         testing::Combine(testing::ValuesIn(screen_layouts::gameScreens().begin(),
                                                            screen_layouts::gameScreens().end()),
                                          testing::ValuesIn(starhop::Accessibility::textScales)),
                         screen_layouts::testNameAtTextSize);

}  // namespace
