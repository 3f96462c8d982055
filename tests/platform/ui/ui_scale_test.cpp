// An interface object's own scale in the layout of the shipped scene: the offer's picture
// pulses, the player's mini-map icon stands 1.4 times the computer racers' and over them,
// and the rate window's stars run from right to left in a right-to-left language.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "localization/localizator.h"
#include "platform/game_object.h"
#include "platform/ui/layout_checks.h"
#include "racers/mini_map.h"
#include "racers/player.h"
#include "support/screen_layouts.h"

namespace {

using layout_testing::elementOf;
using platform::UiLayout;
using screen_layouts::ScreenRun;

// Each test starts a named screen as a ScreenRun, has it laid out in pixels, and compares the
// rectangles of the elements it finds there. Sizes and places are checked on the finished layout,
// so a scale that is set on an object but never reaches the layout fails here. The pulse test lays
// the screen out again after every frame, while the icon and star tests need one layout each.
// Looking a screen up by a name that isn't listed throws, so a renamed screen fails its test with
// that name in the message.
const screen_layouts::GameScreen& screenNamed(std::string_view name) {
    for (const auto& screen : screen_layouts::gameScreens())
        if (screen.name == name)
            return screen;
    throw std::logic_error("no screen " + std::string(name));
}

const screen_layouts::ScreenSize& desktopWindow() {
    // The star test's pixel distances hold for this size only, so this entry has to stay first in
    // the list.
    return screen_layouts::screenSizes()[0];  // 540×960: half a reference unit a pixel
}

TEST(InterfaceScale, TheOffersPicturePulsesAbout138To162PixelsAcrossThroughoutItsCurve) {
    ScreenRun run(screenNamed("start screen"));
    float smallest = 1e9f;
    float largest = 0;
    float middle = 0;
    // Tracks how close the scale has come to 1, so that middle ends up as the width at the sampled
    // frame nearest the unscaled size.
    float nearestToOne = 1e9f;
    for (int frame = 0; frame < 130; ++frame) {
        run.frames(1);
        // A layout holds the rectangles of one moment, so the pulse is only seen by making a new
        // one each frame.
        const UiLayout layout =
            platform::layoutUi(run.engine(), 540, 960, {.includeInactive = true});
        const auto* picture = elementOf(layout, "ButtonImage");
        ASSERT_NE(picture, nullptr);
        const float w = picture->pixels.w;
        smallest = std::min(smallest, w);
        largest = std::max(largest, w);
        const float scale = picture->object->transform().localScale().x;
        if (std::abs(scale - 1) < nearestToOne) {
            nearestToOne = std::abs(scale - 1);
            middle = w;
        }
        // It grows about its centre: the centre stays where the scene puts it.
        EXPECT_NEAR(picture->pixels.x + w / 2, 270, 0.01);
    }
    // Around the unscaled 150 pixels these bounds are scales of 0.92 and 1.08: 150 × 0.92 = 138
    // and 150 × 1.08 = 162. The 130 frames must be enough to reach both ends of the curve.
    EXPECT_NEAR(smallest, 138, 1);
    EXPECT_NEAR(middle, 150, 1);
    EXPECT_NEAR(largest, 162, 1);
}

TEST(InterfaceScale, ThePlayersMiniMapIconIsLargerThanTheBotsAndDrawnOverThem) {
    ScreenRun run(screenNamed("race"));
    const UiLayout layout = run.layout(desktopWindow());
    const starhop::MiniMap& map = *starhop::MiniMap::instance.get();
    const platform::GameObject* playerIcon = nullptr;
    std::vector<const platform::GameObject*> botIcons;
    for (const starhop::CharacterIcon& icon : map.characterIcons) {
        // The player's icon is told apart by its owner being the very Player instance; an icon
        // with another owner counts as a bot's.
        if (icon.owner.get() == starhop::Player::GetInstance())
            playerIcon = icon.icon.get();
        else
            botIcons.push_back(icon.icon.get());
    }
    ASSERT_NE(playerIcon, nullptr);
    ASSERT_EQ(botIcons.size(), 4u);
    // An element's position in the list stands for its drawing order: a later one is drawn over an
    // earlier one.
    auto indexOf = [&](const platform::GameObject* icon) {
        const auto found = std::find_if(layout.elements.begin(), layout.elements.end(),
                                        [&](const auto& e) { return e.object == icon; });
        EXPECT_NE(found, layout.elements.end()) << "the icon is drawn";
        return found - layout.elements.begin();
    };
    const auto player = indexOf(playerIcon);
    const auto& playerRect = layout.elements[static_cast<std::size_t>(player)].pixels;
    for (const platform::GameObject* bot : botIcons) {
        const auto at = indexOf(bot);
        EXPECT_LT(at, player) << "the player's icon comes after every bot's";
        const auto& botRect = layout.elements[static_cast<std::size_t>(at)].pixels;
        // A bot's icon 50 pixels wide, for example, calls for a player's icon of 70.
        EXPECT_NEAR(playerRect.w, botRect.w * 1.4f, 0.01);
        EXPECT_NEAR(playerRect.h, botRect.h * 1.4f, 0.01);
        // Level with the bots at the start, the larger icon stands around theirs.
        EXPECT_NEAR(playerRect.x + playerRect.w / 2, botRect.x + botRect.w / 2, 0.01);
    }
}

struct StarsRow {
    const char* language;
    // Only picks the expected signs; the run itself is given just the language.
    bool rightToLeft;
};

class RateStars : public testing::TestWithParam<StarsRow> {};

TEST_P(RateStars, RunLeftToRightOrMirrored) {
    // Declared before the run because the callback holds it by reference, so it outlives the run.
    const std::string language = GetParam().language;
    ScreenRun run(screenNamed("rate"), "English",
                  [&](platform::Engine&) { starhop::Localizator::activeLanguage = language; });
    const UiLayout layout = run.layout(desktopWindow());
    const auto* first = elementOf(layout, "Star1");
    const auto* last = elementOf(layout, "Star5");
    const auto* row = elementOf(layout, "Stars");
    ASSERT_TRUE(first && last && row);
    const float centre = row->pixels.x + row->pixels.w / 2;
    const float firstCentre = first->pixels.x + first->pixels.w / 2;
    const float lastCentre = last->pixels.x + last->pixels.w / 2;
    // The row is mirrored about its own pivot: the stars change places, not size.
    EXPECT_NEAR(firstCentre - centre, GetParam().rightToLeft ? 160 : -160, 0.01);
    // With the row's centre at 270, "en" puts Star1 at 110 and Star5 at 430, and "ar" swaps the
    // two.
    EXPECT_NEAR(lastCentre - centre, GetParam().rightToLeft ? -160 : 160, 0.01);
    // The width must also stay positive under mirroring: -72 would fail.
    EXPECT_NEAR(first->pixels.w, 72, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Languages, RateStars,
                         testing::Values(StarsRow{"en", false}, StarsRow{"ar", true},
                                         StarsRow{"iw", true}));

}  // namespace
