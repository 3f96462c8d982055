// Every label of every screen in every language of the game fits its box: a text too wide
// shrinks, down to its floor, and wraps there; it stays within its rectangle and clear of
// the icons beside it. The fit rule itself: the largest size that fits, the floor, then
// lines wrapped at the box's width, all of it times the player's text size.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <tuple>

#include "platform/dev_log.h"
#include "platform/game_object.h"
#include "platform/sdl/label_fit.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "support/screen_layouts.h"
#include "windows/accessibility.h"

namespace {

using platform::PixelRect;
using platform::sdl::LabelFit;
using platform::sdl::TextFit;
using screen_layouts::GameScreen;
using screen_layouts::ScreenAtTextSize;
using screen_layouts::ScreenRun;

// Texts are measured, never drawn: no renderer is needed.
class Fonts : public testing::Test {
protected:
    Fonts() { log.setEchoToStderr(false); }
    platform::DevLog log;
    std::unique_ptr<platform::sdl::TextMeasure> fonts = platform::sdl::screenFonts();
    platform::sdl::TextMeasure& texts = *fonts;
};

TEST_F(Fonts, AWideTextShrinksToTheLargestSizeThatFitsThenWrapsAtTheFloor) {
    const std::string text = "Политика конфиденциальности";
    const TextFit roomy = texts.fit(text, 48, 28, 2000, 200, log);
    EXPECT_EQ(roomy.pixelSize, 48);
    EXPECT_EQ(roomy.wrapWidth, 0);

    const TextFit narrower = texts.fit(text, 48, 28, roomy.width * 3 / 4, 200, log);
    EXPECT_LT(narrower.pixelSize, 48);
    EXPECT_GT(narrower.pixelSize, 28);
    EXPECT_EQ(narrower.wrapWidth, 0);
    EXPECT_LE(narrower.width, roomy.width * 3 / 4);
    // One pixel larger would not fit.
    EXPECT_GT(texts
                  .fit(text, narrower.pixelSize + 1, narrower.pixelSize + 1, roomy.width * 3 / 4,
                       200, log)
                  .wrapWidth,
              0);

    const TextFit wrapped = texts.fit(text, 48, 28, roomy.width / 3, 200, log);
    EXPECT_EQ(wrapped.pixelSize, 28);
    EXPECT_EQ(wrapped.wrapWidth, roomy.width / 3);
    EXPECT_LE(wrapped.width, roomy.width / 3);
    EXPECT_GT(wrapped.height, roomy.height * 28 / 48) << "two lines";
}

TEST_F(Fonts, ATextTooTallForItsBoxShrinksToo) {
    const TextFit one = texts.fit("3, 2, 1", 60, 30, 1000, 1000, log);
    const TextFit low = texts.fit("3, 2, 1", 60, 30, 1000, one.height * 3 / 4, log);
    EXPECT_LT(low.pixelSize, 60);
    EXPECT_LE(low.height, one.height * 3 / 4);
}

TEST_F(Fonts, AFloorAboveTheSizeIsTheSize) {
    EXPECT_EQ(texts.fit("Start", 40, 60, 10, 10, log).pixelSize, 40);
}

// The element's sizes times the text scale; the box is the rectangle less its margins.
TEST(LabelFit, ScalesTheTextAndKeepsItsMarginsFree) {
    ScreenRun run(screen_layouts::gameScreens()[2]);  // settings
    const platform::UiLayout layout = run.layout(screen_layouts::screenSizes()[0]);
    std::unique_ptr<platform::sdl::TextMeasure> texts = platform::sdl::screenFonts();
    for (const auto& shown : screen_layouts::shownElements(layout)) {
        if (shown.path != "Settings/SettingsPanel/MoreGames")
            continue;
        const auto& text = *shown.element->object->getComponent<platform::Text>();
        const PixelRect r = shown.element->pixels;
        const LabelFit normal =
            platform::sdl::fitLabel(*texts, run.engine(), layout, *shown.element);
        EXPECT_NEAR(normal.box.x, r.x + text.margins.x * layout.pixelsPerUnit, 0.01);
        EXPECT_NEAR(normal.box.w, r.w - (text.margins.x + text.margins.y) * layout.pixelsPerUnit,
                    0.01);
        EXPECT_EQ(normal.fit.pixelSize, std::lround(text.fontSize * layout.pixelsPerUnit));
        const LabelFit larger =
            platform::sdl::fitLabel(*texts, run.engine(), layout, *shown.element, 1.25f);
        EXPECT_EQ(larger.fit.pixelSize, std::lround(text.fontSize * layout.pixelsPerUnit * 1.25));
        return;
    }
    FAIL() << "the settings window shows its More games button";
}

bool inside(const PixelRect& inner, const PixelRect& outer) {
    constexpr float kSlack = 1;  // a pixel of rounding
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
           inner.x + inner.w <= outer.x + outer.w + kSlack &&
           inner.y + inner.h <= outer.y + outer.h + kSlack;
}

// The icons beside a label: the pictures among its children and siblings, but for a
// backdrop that holds the label's box.
std::vector<const platform::GameObject*> iconsBeside(const platform::GameObject& label) {
    std::vector<const platform::GameObject*> near(label.transform().children().begin(),
                                                  label.transform().children().end());
    if (const platform::GameObject* parent = label.transform().parent())
        for (const platform::GameObject* sibling : parent->transform().children())
            if (sibling != &label)
                near.push_back(sibling);
    std::erase_if(
        near, [](const platform::GameObject* o) { return !o->getComponent<platform::Image>(); });
    return near;
}

class EveryLabel : public testing::TestWithParam<ScreenAtTextSize> {};

TEST_P(EveryLabel, FitsItsBoxClearOfItsIconsInEveryLanguage) {
    const auto& [screen, percent] = GetParam();
    std::unique_ptr<platform::sdl::TextMeasure> texts = platform::sdl::screenFonts();
    for (std::string_view language : screen_layouts::gameLanguages()) {
        SCOPED_TRACE(std::string(language));
        ScreenRun run(screen, language, screen_layouts::atTextSize(percent));
        ASSERT_FLOAT_EQ(run.engine().presentation().textScale, percent / 100.0f);
        for (const auto& size : screen_layouts::screenSizes()) {
            SCOPED_TRACE(std::string(size.name));
            const platform::UiLayout layout = run.layout(size);
            const auto shown = screen_layouts::shownElements(layout);
            for (const auto& label : shown) {
                const LabelFit fit =
                    platform::sdl::fitLabel(*texts, run.engine(), layout, *label.element,
                                            run.engine().presentation().textScale);
                if (fit.fit.pixelSize == 0)
                    continue;
                const auto& text = label.element->object->getComponent<platform::Text>()->text;
                const PixelRect& drawn = fit.drawn;
                // A scrolled text's box is its cell, as far as its view scrolls: what spills
                // out of it is never seen either.
                EXPECT_TRUE(inside(drawn, fit.box))
                    << label.path << " \"" << text << "\" drawn at "
                    << screen_layouts::describe(drawn) << " (" << fit.fit.pixelSize
                    << " px) spills out of " << screen_layouts::describe(fit.box);
                for (const platform::GameObject* icon : iconsBeside(*label.element->object)) {
                    for (const auto& other : shown) {
                        if (other.element->object != icon || inside(fit.box, other.element->pixels))
                            continue;
                        EXPECT_FALSE(screen_layouts::overlap(drawn, other.element->pixels))
                            << label.path << " \"" << text << "\" drawn at "
                            << screen_layouts::describe(drawn) << " overlaps " << other.path << " "
                            << screen_layouts::describe(other.element->pixels);
                    }
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(OfTheGame, EveryLabel,
                         testing::Combine(testing::ValuesIn(screen_layouts::gameScreens().begin(),
                                                            screen_layouts::gameScreens().end()),
                                          testing::ValuesIn(starhop::Accessibility::textScales)),
                         screen_layouts::testNameAtTextSize);

// A larger text size makes every label larger: at 150 % a label wraps onto another line or
// keeps to its size rather than shrink back to what 100 % shows, so each is drawn at least
// 1.4 times its normal size.
class EveryLabelAtTheLargestSize : public testing::TestWithParam<GameScreen> {};

TEST_P(EveryLabelAtTheLargestSize, IsDrawnAtLeastAFifthLargerThanAtTheNormalSize) {
    const GameScreen& screen = GetParam();
    std::unique_ptr<platform::sdl::TextMeasure> texts = platform::sdl::screenFonts();
    const int largest = starhop::Accessibility::textScales.back();
    const float grown = 1 + (largest / 100.0f - 1) * 0.8f;
    for (std::string_view language : screen_layouts::gameLanguages()) {
        SCOPED_TRACE(std::string(language));
        ScreenRun run(screen, language, screen_layouts::atTextSize(largest));
        for (const auto& size : screen_layouts::screenSizes()) {
            SCOPED_TRACE(std::string(size.name));
            const platform::UiLayout layout = run.layout(size);
            for (const auto& label : screen_layouts::shownElements(layout)) {
                const LabelFit normal =
                    platform::sdl::fitLabel(*texts, run.engine(), layout, *label.element);
                const LabelFit large = platform::sdl::fitLabel(*texts, run.engine(), layout,
                                                               *label.element, largest / 100.0f);
                if (normal.fit.pixelSize == 0)
                    continue;
                const auto& text = label.element->object->getComponent<platform::Text>()->text;
                // A pixel of rounding either way.
                EXPECT_GE(large.fit.pixelSize + 1, std::floor(normal.fit.pixelSize * grown))
                    << label.path << " \"" << text << "\": " << large.fit.pixelSize << " px at "
                    << largest << " %, " << normal.fit.pixelSize << " px at 100 %";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(OfTheGame, EveryLabelAtTheLargestSize,
                         testing::ValuesIn(screen_layouts::gameScreens().begin(),
                                           screen_layouts::gameScreens().end()),
                         screen_layouts::testName);

}  // namespace
