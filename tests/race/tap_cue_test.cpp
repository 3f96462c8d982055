// The hand and the ring of a lesson hint: they tap over and over in real time, also while
// the lesson holds the game frozen, and with `whenClear` only while the player's way to the
// next point is free of obstacles.

#include "race/tap_cue.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/ui/rect_transform.h"
#include "platform/ui/window_animator.h"
#include "racers/player.h"
#include "racers/racer_builders.h"

namespace {

using platform::Vec3;
using racer_testing::kObstacleMask;
using starhop::TapCue;

// What the cue showed over a stretch of frames.
struct Seen {
    // The extremes start far beyond any height used here, so the first sampled frame replaces
    // both.
    float lowestHand = 1e9f;
    float highestHand = -1e9f;
    float widestRing = 0;
    float ringOpacity = 0;  // the most
    float handOpacity = 1;  // the least
};

// Each test calls build() first, since the pointers below are null until then. The player waits at
// (0, 0, 0) with its next point 10 units straight up.
class Cue : public racer_testing::RaceTest {
protected:
    // The cue gets its hand, ring, flag and mask while the hint is still unborn, before start();
    // Initialize() comes last because the race begins with it.
    void build(bool whenClear) {
        buildPath({{0, 0, 0}, {0, 10, 0}, {0, 20, 0}});
        addTapArea();
        addWindows();
        addAudio();
        player = &addRacer<starhop::Player>("Player");
        platform::GameObject& hint = run->createUnbornObject("Hint");
        hint.addComponent<platform::RectTransform>();
        // The hand's resting height of -100 and the ring's width of 100 are the figures the tests
        // measure the tap against.
        hand = &image("Hand", hint, {0, -100, 0}, 200);
        ring = &image("Ring", hint, {-20, -20, 0}, 100);
        cue = &hint.addComponent<TapCue>();
        cue->hand = hand;
        cue->ring = ring;
        cue->whenClear = whenClear;
        cue->layer = static_cast<int>(kObstacleMask);
        start();
        player->Initialize();  // the race begins
    }

    // Steps one frame at a time and samples after each, because a tap's low point and the ring's
    // widest moment fall between its ends and a look at the last frame would miss them.
    Seen watch(int frames) {
        Seen seen;
        for (int i = 0; i < frames; ++i) {
            run.frames(1);
            const float y = hand->transform().localPosition().y;
            seen.lowestHand = std::min(seen.lowestHand, y);
            seen.highestHand = std::max(seen.highestHand, y);
            seen.widestRing =
                std::max(seen.widestRing, ring->getComponent<platform::RectTransform>()->size.x);
            seen.ringOpacity = std::max(seen.ringOpacity, ring->color.a);
            seen.handOpacity = std::min(seen.handOpacity, hand->color.a);
        }
        return seen;
    }

    TapCue* cue = nullptr;
    platform::Image* hand = nullptr;
    platform::Image* ring = nullptr;
    starhop::Player* player = nullptr;

private:
    platform::Image& image(const char* name, platform::GameObject& parent, Vec3 at, float size) {
        platform::GameObject& object = run->createUnbornObject(name, &parent);
        object.transform().setLocalPosition(at);
        object.addComponent<platform::RectTransform>().size = {size, size};
        return object.addComponent<platform::Image>();
    }
};

TEST_F(Cue, TapsOverAndOverInRealTimeWhileTheLessonHoldsTheGameFrozen) {
    build(false);
    run->setTimeScale(0);
    // The period is in seconds and the frames run at sixty a second, so a period of 1.5 would give
    // 90 frames: one whole tap for each watch.
    const int period = static_cast<int>(cue->period * 60);
    for (int tap = 0; tap < 3; ++tap) {
        const Seen seen = watch(period);
        // Frames sample the movement at fixed moments and may miss its deepest one, hence the
        // slack of 2. The resting height is compared exactly, as the hand has to be back there in
        // some frame of each period.
        EXPECT_NEAR(seen.lowestHand, -100 - cue->press, 2) << "the hand goes down to tap";
        EXPECT_FLOAT_EQ(seen.highestHand, -100) << "and comes back up";
        // With a growth of 2, for example, the ring would have to pass a width of 180.
        EXPECT_GT(seen.widestRing, 100 * (cue->ringGrowth - 0.2f)) << "the ring spreads";
        EXPECT_GT(seen.ringOpacity, 0.5f);
        EXPECT_FLOAT_EQ(seen.handOpacity, 1);
    }
}

TEST_F(Cue, WhenClearTapsOnlyWhileTheWayToTheNextPointIsFree) {
    build(true);
    EXPECT_GT(watch(70).ringOpacity, 0.5f) << "nothing on the way";

    // Halfway along the hop from (0, 0, 0) to (0, 10, 0).
    platform::GameObject& obstacle = racer_testing::buildObstacleAt(*run, {0, 5, 0}, 0.3f);
    // A new shape joins the physics world at the next step. Without this frame the watch could
    // catch a ring from before the obstacle, and a single such frame would spoil a maximum that
    // must be 0.
    run.frames(1);
    Seen blocked = watch(70);
    EXPECT_FLOAT_EQ(blocked.ringOpacity, 0);
    EXPECT_FLOAT_EQ(blocked.lowestHand, -100) << "the hand waits";
    EXPECT_LT(blocked.handOpacity, 0.5f) << "dimmed";
    EXPECT_GT(blocked.handOpacity, 0);

    run->destroyImmediate(obstacle);
    // The same frame of grace for the way back: handOpacity keeps the least value, so one frame
    // still dimmed would fail the check for 1.
    run.frames(1);
    const Seen clear = watch(70);
    EXPECT_GT(clear.ringOpacity, 0.5f) << "the gap has come";
    EXPECT_FLOAT_EQ(clear.handOpacity, 1);
}

TEST_F(Cue, WhenClearShowsNothingWhileTheRacerFliesOrAWindowHoldsTheWorld) {
    build(true);
    player->IsMovingToTheNextPoint(true);
    EXPECT_FLOAT_EQ(watch(30).ringOpacity, 0) << "on the way already";
    // The hop has to end first; otherwise the flight, and not the frozen time, could be what hides
    // the cue below.
    ASSERT_TRUE(framesUntil([&] { return !player->IsMovingToTheNextPoint(); }, 200));

    run->setTimeScale(0);
    const Seen still = watch(70);
    EXPECT_FLOAT_EQ(still.ringOpacity, 0);
    EXPECT_FLOAT_EQ(still.handOpacity, 0);
}

TEST_F(Cue, NothingOfTheHintShowsWhileAWindowStandsOverTheRace) {
    build(false);
    // A window as the race scene has one, animated.
    platform::GameObject& window = run->createObject("Window");
    platform::GameObject& panel = run->createObject("Panel", &window);
    panel.setActive(false);
    auto& animator = window.addComponent<platform::WindowAnimator>();
    animator.panel = &panel;
    const auto& parts = cue->gameObject().transform().children();
    // With no children the three loops below would pass without checking anything.
    ASSERT_FALSE(parts.empty());
    run.frames(1);
    for (const platform::GameObject* part : parts)
        EXPECT_TRUE(part->activeInHierarchy()) << part->name();

    panel.setActive(true);
    animator.Play("Open");
    run.frames(1);
    for (const platform::GameObject* part : parts)
        EXPECT_FALSE(part->activeInHierarchy()) << part->name() << " behind the window";

    // The panel's active flag is left alone here: playing the closing animation has to bring the
    // parts back within one frame.
    animator.Play("Close");
    run.frames(1);
    for (const platform::GameObject* part : parts)
        EXPECT_TRUE(part->activeInHierarchy()) << part->name() << " once it goes";
}

}  // namespace
