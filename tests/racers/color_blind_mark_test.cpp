// A colour-blind mark as its object's parent changes beneath it: it is shown with its
// parent's picture, under whichever parent it stands now, and stands upright however that
// parent turns.

#include "racers/color_blind_mark.h"

#include <gtest/gtest.h>

#include "platform/render/sprite_renderer.h"
#include "support/test_engine.h"
#include "windows/accessibility.h"

namespace {

// The fixture builds two racers, one with a visible picture and one without, and hangs the mark
// beneath the visible one. Each test changes a parent, runs one frame and reads what the mark made
// of it. Members are created in the order declared, so the engine must stay first and the racers
// before the mark. The assist switch is a static, set before the first frame runs.
struct MarkedRacers : testing::Test {
    testing_support::TestEngine run{{}, false};
    platform::GameObject& shown = racer("Shown", true);
    platform::GameObject& hidden = racer("Hidden", false);
    platform::GameObject& mark = run->createObject("Mark", &shown);
    platform::SpriteRenderer& picture = mark.addComponent<platform::SpriteRenderer>();

    MarkedRacers() {
        mark.addComponent<starhop::ColorBlindMark>();
        starhop::Accessibility::colorBlindAssistShown = true;
        run.frames(1);
    }

    platform::GameObject& racer(const char* name, bool visible) {
        platform::GameObject& object = run->createObject(name);
        object.addComponent<platform::SpriteRenderer>().visible = visible;
        return object;
    }
};

TEST_F(MarkedRacers, FollowTheirParentsPictureUnderWhicheverParentTheyStand) {
    EXPECT_TRUE(picture.visible);
    mark.transform().setParent(&hidden);
    run.frames(1);
    EXPECT_FALSE(picture.visible);
    hidden.getComponent<platform::SpriteRenderer>()->visible = true;
    run.frames(1);
    EXPECT_TRUE(picture.visible);
    // The mark stands under the hidden racer by now, so destroying its first parent must leave it
    // alive.
    run->destroyImmediate(shown);
    mark.transform().setParent(nullptr);
    run.frames(1);
    EXPECT_TRUE(picture.visible) << "a mark without a parent has no picture to follow";
    starhop::Accessibility::colorBlindAssistShown = false;
    run.frames(1);
    EXPECT_FALSE(picture.visible);
}

// With the assistance off a mark takes no step of its own; switched on again, every mark is
// shown in that very frame, one made meanwhile and one whose parent turned meanwhile too.
TEST_F(MarkedRacers, AreShownInTheFrameTheAssistanceComesBackIn) {
    starhop::Accessibility::colorBlindAssistShown = false;
    run.frames(2);
    EXPECT_FALSE(picture.visible);
    platform::GameObject& later = run->createObject("Later", &shown);
    auto& laterPicture = later.addComponent<platform::SpriteRenderer>();
    later.addComponent<starhop::ColorBlindMark>();
    shown.transform().setRotationZ(40);
    run.frames(2);
    EXPECT_FALSE(laterPicture.visible) << "a mark made with the assistance off stays hidden";
    for (int round = 0; round < 2; ++round) {
        starhop::Accessibility::colorBlindAssistShown = true;
        run.frames(1);
        EXPECT_TRUE(picture.visible) << "round " << round;
        EXPECT_TRUE(laterPicture.visible) << "round " << round;
        EXPECT_EQ(mark.transform().rotationZ(), 0.0f) << "round " << round;
        EXPECT_EQ(later.transform().rotationZ(), 0.0f) << "round " << round;
        starhop::Accessibility::colorBlindAssistShown = false;
        run.frames(1);
        EXPECT_FALSE(picture.visible) << "round " << round;
        EXPECT_FALSE(laterPicture.visible) << "round " << round;
        shown.transform().setRotationZ(-75);
    }
}

TEST_F(MarkedRacers, StandUprightAsTheirParentTurnsAndComesBack) {
    // The angles cover a negative turn, none at all and two full turns plus a quarter degree.
    for (float degrees : {30.0f, -145.5f, 0.0f, 720.25f}) {
        shown.transform().setRotationZ(degrees);
        run.frames(1);
        EXPECT_EQ(mark.transform().rotationZ(), 0.0f) << "parent at " << degrees;
    }
}

}  // namespace
