// The camera's follow: which target and offset it eases towards in each phase of the race,
// how far it gets per frame, and when it stands still.

#include "racers/camera_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "path/point.h"
#include "race/game_controller.h"
#include "racer_builders.h"

namespace {

using platform::Vec3;
using racer_testing::RaceTest;
using starhop::CameraController;
using starhop::GameController;

// Compares axis by axis, so a failure tells which one is off; the tolerance absorbs float
// rounding.
void expectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// The player parked between the points (0, 0) and (4, 10); the camera starts at (0, 0, -10).
class Follow : public RaceTest {
protected:
    CameraController* camera = nullptr;
    starhop::Player* player = nullptr;
    // Halfway between the first two points: (0 + 4) / 2 and (0 + 10) / 2.
    const Vec3 midpoint{2, 5, 0};

    void SetUp() override {
        buildPath({{0, 0, 0}, {4, 10, 0}, {4, 20, 0}});
        addTapArea();
        player = &addRacer<starhop::Player>("Player");
        platform::GameObject& object = run->createUnbornObject("Camera");
        object.transform().setPosition({0, 0, -10});
        camera = &object.addComponent<CameraController>();
        camera->player = player;
        start();
        // Put back after start(), so that the tests measure from this place whatever starting the
        // scene did to the camera.
        camera->transform().setPosition({0, 0, -10});
    }
    Vec3 at() const { return camera->transform().position(); }

    // The camera's height in each frame of a hop from (0, 0) to (4, 10) and a while on,
    // after it has settled on the parked player's target.
    std::vector<float> heightsOverAHop() {
        GameController::isStarted = true;
        // Four seconds to settle: with 5 percent covered per frame, 0.95 to the power of 240
        // leaves about 0.000005 of the way, so the hop is recorded from a height of 6.
        run.frames(240);
        player->Initialize();
        player->IsMovingToTheNextPoint(true);
        std::vector<float> heights;
        for (int i = 0; i < 90; ++i) {
            run.frames(1);
            heights.push_back(at().y);
        }
        return heights;
    }
};

TEST_F(Follow, BeforeTheStartItEasesTowardsTheMidpointLiftedByTheStartOffset) {
    run.frames(1);
    EXPECT_EQ(camera->offsetY, 0.3f);
    expectNear(camera->targetPos, midpoint);
    expectNear(camera->correctTargetPos2D, {2, 5.3f, -10});
    // One frame covers a twentieth of the way, which comes to (0.1, 0.265, -10); the depth stays
    // as it was.
    expectNear(at(), Vec3{2, 5.3f, 0} * 0.05f + Vec3{0, 0, -10});
}

TEST_F(Follow, AtSixtyFramesASecondItCoversFivePercentOfTheRemainingWayEachFrame) {
    GameController::isStarted = true;
    // The midpoint's height of 5 plus the race's offset of 1. From 0 the height goes to 0.3, 0.585
    // and about 0.856 in the three frames, each step smaller than the last.
    const Vec3 target{2, 6, -10};
    for (int i = 0; i < 3; ++i) {
        const Vec3 before = at();
        run.frames(1);
        expectNear(at(), before + (target - before) * 0.05f);
    }
}

struct LongFrame {
    double seconds;
};

class FrameLength : public Follow, public ::testing::WithParamInterface<LongFrame> {};

// Five percent in a sixtieth of a second is a rate of 3 per second, which reaches the whole way at
// a third of a second. The share has to stop at 1: a frame of 2 seconds would otherwise give 6 and
// throw the camera far past the target.
TEST_P(FrameLength, AFrameOfAThirdOfASecondOrLongerPutsTheCameraOnTheTarget) {
    GameController::isStarted = true;
    run->runFrame(GetParam().seconds);
    expectNear(at(), {2, 6, -10});
}

INSTANTIATE_TEST_SUITE_P(Lengths, FrameLength,
                         ::testing::Values(LongFrame{1.0 / 3.0}, LongFrame{0.5}, LongFrame{2}));

TEST_F(Follow, AtTimeScaleZeroTheCameraStandsStill) {
    GameController::isStarted = true;
    run->setTimeScale(0);
    run.frames(30);
    expectNear(at(), {0, 0, -10});
}

TEST_F(Follow, InFlightItFollowsTheRacerWithThePlayerOffset) {
    GameController::isStarted = true;
    camera->offsetYPlayer = 2;
    player->Initialize();
    player->IsMovingToTheNextPoint(true);
    // The racer's place is read between two frames. Since the camera steps before the racer moves,
    // the next frame's target has to be exactly this place and not the one the racer reaches in
    // that frame.
    run.frames(1);  // the hop begins after the camera's step
    ASSERT_TRUE(player->isMove());
    const Vec3 racer = player->transform().position();
    const Vec3 before = at();
    run.frames(1);
    EXPECT_EQ(camera->offsetY, 2);
    expectNear(camera->targetPos, racer);
    expectNear(at(), before + (Vec3{racer.x, racer.y + 2, -10} - before) * 0.05f);
}

TEST_F(Follow, ItSwingsBackToThePointLeftAtAHopsStart) {
    const std::vector<float> heights = heightsOverAHop();
    // The target changes from the midpoint, at height 5, to the racer, still near height 0, so the
    // eased camera sinks before it climbs.
    EXPECT_LT(*std::min_element(heights.begin(), heights.end()), 6 - 0.5f);
}

TEST_F(Follow, WithReducedMotionItFramesTheHopAndNeverSwingsBack) {
    run->presentation().reduceMotion = true;
    const std::vector<float> heights = heightsOverAHop();
    for (std::size_t i = 1; i < heights.size(); ++i)
        EXPECT_GE(heights[i], heights[i - 1] - 1e-4f) << "frame " << i;
    // The next midpoint lies between heights 10 and 20, so with the offset the view belongs at 16,
    // well above the 6 it held during the hop.
    EXPECT_GT(heights.back(), 6.5f) << "it moves on once the player has arrived";
}

TEST_F(Follow, WithReducedMotionItCutsToEachTargetAndHoldsWhileTimeStands) {
    run->presentation().reduceMotion = true;
    run.frames(1);
    // The start screen opens on its target: no glide.
    expectNear(at(), {2, 5.3f, -10});
    GameController::isStarted = true;
    run->setTimeScale(0);
    // The race's target is already at height 6, yet the camera keeps the start screen's 5.3 until
    // time runs again.
    run.frames(5);
    // Held while a window holds the world.
    expectNear(at(), {2, 5.3f, -10});
    run->setTimeScale(1);
    run.frames(2);
    // Cut to the race's offset.
    expectNear(at(), {2, 6, -10});
    const std::vector<float> heights = heightsOverAHop();
    // Starts with the first height, so back() has something to read, and adds one at each change.
    // Exact comparison will do because the camera jumps: a glide would leave a new height in
    // nearly every frame.
    std::vector<float> seen{heights.front()};
    for (float height : heights)
        if (height != seen.back())
            seen.push_back(height);
    EXPECT_EQ(seen.size(), 2u) << "one cut, from this hop's view to the next one's";
}

TEST_F(Follow, OnTheFinishTheCameraStaysWhereItIs) {
    GameController::isStarted = true;
    // Having no next point is what marks the finish. With one, ten frames would have carried the
    // camera well on its way to (2, 6, -10).
    player->NextPoint = nullptr;
    run.frames(10);
    expectNear(at(), {0, 0, -10});
}

}  // namespace
