// The progress strip: where an icon sits for a progress value, the player's larger icon
// and fill, the point counter, and what the operations do for a racer without an icon.

#include "racers/mini_map.h"

#include <gtest/gtest.h>

#include "racer_builders.h"

namespace {

using platform::Vec3;
using racer_testing::RaceTest;
using starhop::Bot;
using starhop::MiniMap;

// A racer that stands still: the strip's operations are called by the test alone.
class StillRacer final : public starhop::Character {
protected:
    // Both steps are empty so that nothing but the test touches the strip. The racers' own steps
    // would add icons, and a test that creates one icon after start() could no longer expect
    // exactly one entry.
    void onFirstFrame() override {}
    void onFrame() override {}
};

class Strip : public RaceTest {
protected:
    StillRacer* a = nullptr;
    StillRacer* b = nullptr;

    // No path is built here, so start() parks nobody: it brings the objects to life and runs one
    // frame. The icon list is still empty when a test begins.
    void SetUp() override {
        addMiniMap();
        a = &addRacer<StillRacer>("Bot1");
        b = &addRacer<StillRacer>("Bot2");
        start();
    }
    // The position is local to the strip, so the expected numbers hold wherever the strip stands.
    // Icons are indexed in the order they were created, and the entry must exist.
    Vec3 iconOf(std::size_t i) const {
        return miniMap->characterIcons[i].icon->transform().localPosition();
    }
};

TEST_F(Strip, ANewIconTakesTheRacersColourAndStandsAtTheBottom) {
    MiniMap::CreateIcon(*a, {1, 0, 0, 1}, false);
    ASSERT_EQ(miniMap->characterIcons.size(), 1u);
    const starhop::CharacterIcon& icon = miniMap->characterIcons[0];
    EXPECT_EQ(icon.owner.get(), a);
    EXPECT_EQ(icon.icon->transform().parent(), &miniMap->gameObject());
    ASSERT_TRUE(icon.rectTr);
    EXPECT_EQ(icon.icon->getComponent<platform::Image>()->color, (platform::Color{1, 0, 0, 1}));
    // The strip is 900 units tall around a pivot in its middle, so its bottom lies at -450.
    EXPECT_EQ(iconOf(0), (Vec3{0, -450, 0}));
    EXPECT_EQ(icon.icon->transform().localScale(), (Vec3{1, 1, 1}));
}

TEST_F(Strip, ThePlayersIconIsLarger) {
    MiniMap::CreateIcon(*a, {1, 1, 1, 1}, true);
    EXPECT_EQ(miniMap->characterIcons[0].icon->transform().localScale(), (Vec3{1.4f, 1.4f, 1.4f}));
}

// A progress value and the local height expected for it. The height is -450 + 900 * value, with
// the value held between 0 and 1: 0.25 gives -450 + 225 = -225, while 1.8 counts as 1 and gives
// 450.
struct Placement {
    float value;
    float y;
};

class IconPlacement : public Strip, public ::testing::WithParamInterface<Placement> {};

TEST_P(IconPlacement, IconHeightFollowsTheValueBetweenBottomAndTopOnTheCentreLine) {
    MiniMap::CreateIcon(*a, {}, false);
    MiniMap::UpdatePosition(GetParam().value, *a, false);
    const Vec3 at = iconOf(0);
    EXPECT_EQ(at.x, 0);
    EXPECT_NEAR(at.y, GetParam().y, 1e-3f);
    EXPECT_EQ(at.z, 0);
}

INSTANTIATE_TEST_SUITE_P(Values, IconPlacement,
                         ::testing::Values(Placement{0, -450}, Placement{0.25f, -225},
                                           Placement{0.5f, 0}, Placement{1, 450},
                                           Placement{1.8f, 450}, Placement{-0.3f, -450}));

TEST_F(Strip, TheStripsPivotSetsWhereBottomAndTopAre) {
    // With the pivot on the lower edge the same 900 units run from 0 to 900 instead of from -450
    // to 450. It is moved before the icon is created, because creation already places the icon at
    // the bottom.
    miniMap->rectTr->pivot = {0.5f, 0};
    MiniMap::CreateIcon(*a, {}, false);
    EXPECT_EQ(iconOf(0), (Vec3{0, 0, 0}));
    MiniMap::UpdatePosition(1, *a, false);
    EXPECT_EQ(iconOf(0), (Vec3{0, 900, 0}));
}

TEST_F(Strip, OnlyThePlayersUpdatesMoveTheFill) {
    MiniMap::CreateIcon(*a, {}, true);
    MiniMap::CreateIcon(*b, {}, false);
    // The last argument tells whether the update is the player's. The bot's 0.6 lifts its own icon
    // to -450 + 540 = 90 and leaves the fill at 0; the player's later 0.3 sets the fill and must
    // not disturb that icon.
    MiniMap::UpdatePosition(0.6f, *b, false);
    EXPECT_EQ(miniMap->fill->fillAmount, 0);
    MiniMap::UpdatePosition(0.3f, *a, true);
    EXPECT_FLOAT_EQ(miniMap->fill->fillAmount, 0.3f);
    EXPECT_NEAR(iconOf(1).y, 90, 1e-3f);
}

TEST_F(Strip, OperationsForARacerWithoutAnIconChangeNothing) {
    MiniMap::CreateIcon(*a, {}, false);
    MiniMap::UpdatePosition(0.5f, *a, false);
    // The second racer has no icon, and the player flag is set on purpose: even then the fill must
    // stay at 0. The first icon stays where 0.5 put it, at height 0, and stays active although a
    // hide was asked for the other racer.
    MiniMap::UpdatePosition(1, *b, true);
    MiniMap::HideShowIcon(*b, false);
    MiniMap::RemoveIcon(*b);
    ASSERT_EQ(miniMap->characterIcons.size(), 1u);
    EXPECT_EQ(iconOf(0), (Vec3{0, 0, 0}));
    EXPECT_TRUE(miniMap->characterIcons[0].icon->activeSelf());
    EXPECT_EQ(miniMap->fill->fillAmount, 0);
}

TEST_F(Strip, HidingShowsAndHidesTheIconObject) {
    MiniMap::CreateIcon(*a, {}, false);
    MiniMap::HideShowIcon(*a, false);
    EXPECT_FALSE(miniMap->characterIcons[0].icon->activeSelf());
    MiniMap::HideShowIcon(*a, true);
    EXPECT_TRUE(miniMap->characterIcons[0].icon->activeSelf());
}

TEST_F(Strip, RemovingTakesTheRacersEntryAndDestroysItsIcon) {
    MiniMap::CreateIcon(*a, {}, false);
    MiniMap::CreateIcon(*b, {}, false);
    // The reference is taken first because the entry that holds it is about to go. The entry
    // leaves the list at once, while the icon object is checked a frame later, when the reference
    // must read as empty.
    platform::Ref<platform::GameObject> icon = miniMap->characterIcons[0].icon;
    MiniMap::RemoveIcon(*a);
    ASSERT_EQ(miniMap->characterIcons.size(), 1u);
    EXPECT_EQ(miniMap->characterIcons[0].owner.get(), b);
    run.frames(1);
    EXPECT_FALSE(icon);
}

// A zero-based point, the number of points and the text for them. The text shows current + 1, so
// 11 of 12 reads "12 / 12".
struct Counter {
    int current;
    int max;
    const char* text;
};

class PointCounter : public Strip, public ::testing::WithParamInterface<Counter> {};

TEST_P(PointCounter, ShowsThePointReachedCountingTheStartAsOneOutOfAll) {
    MiniMap::UpdatePointsCount(GetParam().current, GetParam().max);
    EXPECT_EQ(miniMap->pointCount->text, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Texts, PointCounter,
                         ::testing::Values(Counter{0, 12, "1 / 12"}, Counter{11, 12, "12 / 12"},
                                           Counter{4, 7, "5 / 7"}));

// The racers' own steps: every racer has an icon from its first frame on, and it climbs
// with the straight distance from the start.
class RacersOnTheStrip : public RaceTest {
protected:
    // The player is added before the bot, which makes its icon entry 0 and the bot's entry 1. The
    // path's ends are 10 units apart, the length that progress is measured against.
    void SetUp() override {
        buildPath({{0, 0, 0}, {0, 5, 0}, {0, 10, 0}});
        addMiniMap();
        addRacer<starhop::Player>("Player", {1, 0.8f, 0, 1});
        addRacer<Bot>("Bot1", {0, 0, 1, 1});
        start();
    }
};

TEST_F(RacersOnTheStrip, EveryRacerHasAnIconInItsColourAndTheBotsIsHidden) {
    ASSERT_EQ(miniMap->characterIcons.size(), 2u);
    const auto& player = miniMap->characterIcons[0];
    const auto& bot = miniMap->characterIcons[1];
    EXPECT_EQ(player.owner.get(), racers[0]);
    EXPECT_EQ(player.icon->getComponent<platform::Image>()->color,
              (platform::Color{1, 0.8f, 0, 1}));
    EXPECT_EQ(player.icon->transform().localScale().x, 1.4f);
    EXPECT_TRUE(player.icon->activeSelf());
    EXPECT_EQ(bot.icon->getComponent<platform::Image>()->color, (platform::Color{0, 0, 1, 1}));
    // The bot's icon exists after the first frame but is inactive, so the entry count alone says
    // nothing about what is shown.
    EXPECT_FALSE(bot.icon->activeSelf());
}

TEST_F(RacersOnTheStrip, IconsClimbWithTheStraightDistanceFromTheStart) {
    starhop::Character& player = *racers[0];
    // The point lies off the path on purpose: the distance is sqrt(9 + 16) = 5, and 5 / 10 gives a
    // progress of 0.5, which is height 0 on the strip.
    player.transform().setPosition({3, 4, 0});  // 5 from the start, half the path
    run.frames(1);
    const auto& icon = miniMap->characterIcons[0];
    EXPECT_NEAR(icon.icon->transform().localPosition().y, 0, 1e-3f);
    EXPECT_NEAR(miniMap->fill->fillAmount, 0.5f, 1e-6f);
}

}  // namespace
