// Obstacles: where an angle puts them around their point, and how they orbit in scaled time.

#include "path/obstacle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "path_builders.h"
#include "platform/render/trail_renderer.h"
#include "support/test_engine.h"

namespace {

using path_testing::buildObstacle;
using path_testing::buildPoint;
using testing_support::TestEngine;

// Places obstacles around a point, lets them orbit frame by frame and compares where they stand
// with worked positions. An obstacle gets its numbers from SetData, its point from Initialize and
// its motion from DoMovementAroundPoint, in that order; the test engine's frames, a sixtieth of a
// second each, then turn it. The trail tests at the end need neither point nor frames, since
// SetData alone rescales the trail's time.
struct OrbitCase {
    const char* name;
    float degrees;
    float radius;
    platform::Vec2 offset;  // from the point's centre
};

class OrbitPosition : public testing::TestWithParam<OrbitCase> {};

TEST_P(OrbitPosition, StartAngleAndRadiusPlaceTheObstacleAroundItsPointInTheRacersPlane) {
    const OrbitCase& c = GetParam();
    TestEngine run;
    starhop::Point& point = buildPoint(*run, {5, 7, 3});
    starhop::Obstacle& obstacle = buildObstacle(*run, point, true, c.degrees, c.radius, 10);
    obstacle.Initialize(point);

    const platform::Vec3 at = obstacle.transform().position();
    EXPECT_EQ(obstacle.Point, &point);
    EXPECT_NEAR(at.x, 5 + c.offset.x, 1e-5);
    EXPECT_NEAR(at.y, 7 + c.offset.y, 1e-5);
    // The point stands at z 3, yet the obstacle must end up at z 0: x and y follow the point,
    // depth does not.
    EXPECT_EQ(at.z, 0);
}

// Zero degrees is straight up and angles grow clockwise, so the offset is radius times (sin, cos):
// 90 degrees at radius 2 gives (2, 0). 270 and -90 name the same direction.
INSTANTIATE_TEST_SUITE_P(Angles, OrbitPosition,
                         testing::Values(OrbitCase{"above", 0, 2, {0, 2}},
                                         OrbitCase{"right", 90, 2, {2, 0}},
                                         OrbitCase{"below", 180, 1.5f, {0, -1.5f}},
                                         OrbitCase{"left", 270, 3, {-3, 0}},
                                         OrbitCase{"leftByNegative", -90, 2, {-2, 0}}),
                         [](const auto& testInfo) { return testInfo.param.name; });

// Members are initialised in the order they are declared, so the engine must stay above the point
// that is built in it.
struct Orbiting : testing::Test {
    TestEngine run;
    starhop::Point& point = buildPoint(*run, {0, 0, 0});

    // Starts an obstacle at the top, (0, 2), so the angle turned can be read from its x: positive
    // after a clockwise turn, negative after the other, up to half a circle.
    starhop::Obstacle& orbiting(bool clockwise, float speed) {
        starhop::Obstacle& obstacle = buildObstacle(*run, point, clockwise, 0, 2, speed);
        obstacle.Initialize(point);
        obstacle.DoMovementAroundPoint();
        return obstacle;
    }
};

TEST_F(Orbiting, ClockwiseAtTenDegreesPerSecondReachesTheRightAfterNineSeconds) {
    starhop::Obstacle& obstacle = orbiting(true, 10);
    // 540 frames are 9 seconds, and at 10 degrees per second that makes a quarter turn.
    run.frames(540);
    EXPECT_NEAR(obstacle.transform().position().x, 2, 1e-3);
    EXPECT_NEAR(obstacle.transform().position().y, 0, 1e-3);
}

TEST_F(Orbiting, CounterClockwiseReachesTheLeftAfterNineSeconds) {
    starhop::Obstacle& obstacle = orbiting(false, 10);
    run.frames(540);
    EXPECT_NEAR(obstacle.transform().position().x, -2, 1e-3);
    EXPECT_NEAR(obstacle.transform().position().y, 0, 1e-3);
}

TEST_F(Orbiting, StandsStillAtTimeScaleZeroAndGoesOnFromThereAfterwards) {
    starhop::Obstacle& obstacle = orbiting(true, 10);
    run.frames(270);  // 45 degrees
    run->setTimeScale(0);
    const platform::Vec3 stopped = obstacle.transform().position();
    // Ten real seconds, which would be 100 degrees at scale 1; the comparison is exact because a
    // scaled step of zero must not move the obstacle at all.
    run.frames(600);
    EXPECT_EQ(obstacle.transform().position(), stopped);

    run->setTimeScale(1);
    // The other 45 degrees complete the quarter turn, which shows that the pause was neither
    // counted nor caught up.
    run.frames(270);
    EXPECT_NEAR(obstacle.transform().position().x, 2, 1e-3);
    EXPECT_NEAR(obstacle.transform().position().y, 0, 1e-3);
}

// Obstacles that start one after the other step together; the order of the routines, and
// what each routine sees, stays as if every obstacle ran a routine of its own.
TEST_F(Orbiting, OrbitsKeepTheirPlaceAmongTheRoutinesAndEndWithTheirObstacles) {
    starhop::Obstacle& first = orbiting(true, 60);
    starhop::Obstacle& second = orbiting(true, 60);
    // A routine started between two orbits runs after the first and before the last.
    std::vector<platform::Vec3> seen;
    starhop::Obstacle* third = nullptr;
    // The coroutine reads its captures through the lambda object, so that object is a named local
    // that outlives the routine. The wait puts the reading in the next frame, after third has been
    // set.
    auto watch = [&]() -> platform::Routine {
        co_await platform::NextFrame{};
        seen = {first.transform().position(), second.transform().position(),
                third->transform().position()};
    };
    platform::GameObject& watcher = run->createObject("Watcher");
    watcher.addComponent<platform::Component>().startRoutine(watch());
    third = &orbiting(true, 60);
    const platform::Vec3 thirdBefore = third->transform().position();
    run.frames(1);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], first.transform().position());
    EXPECT_EQ(seen[1], second.transform().position());
    // The watcher saw first and second where they ended the frame, but third where it began it:
    // the third orbit steps after the watcher although all three move at the same speed.
    EXPECT_EQ(seen[2], thirdBefore);
    EXPECT_NE(third->transform().position(), thirdBefore);
    // One degree a frame (the first step, before any frame, took none).
    EXPECT_NEAR(seen[0].x, 2 * std::sin(1 * platform::kDegToRad), 1e-5);

    // Second leaves from between orbits that are still running; the others must go on without
    // skipping or repeating a step. The reference to it must not be used from here on.
    run->destroyImmediate(second.gameObject());
    const platform::Vec3 firstBefore = first.transform().position();
    run.frames(1);
    EXPECT_NE(first.transform().position(), firstBefore);
    EXPECT_NEAR(third->transform().position().x, 2 * std::sin(2 * platform::kDegToRad), 1e-5);

    // One that starts between frames takes its first step by the last frame's time.
    starhop::Obstacle& late = orbiting(false, 60);
    run.frames(1);
    // One degree back at the start and one in this frame make -2, while first has had three frames
    // and stands at 3.
    EXPECT_NEAR(late.transform().position().x, 2 * std::sin(-2 * platform::kDegToRad), 1e-5);
    EXPECT_NEAR(first.transform().position().x, 2 * std::sin(3 * platform::kDegToRad), 1e-5);
}

struct TrailCase {
    const char* name;
    float speed;
    float time;  // of a trail whose template time is 0.8 s
};

class TrailLength : public testing::TestWithParam<TrailCase> {};

TEST_P(TrailLength, SpansTheSameArcWhateverTheSpeed) {
    const TrailCase& c = GetParam();
    TestEngine run;
    platform::GameObject& object = run->createObject("Obstacle");
    auto& obstacle = object.addComponent<starhop::Obstacle>();
    obstacle.trail = &object.addComponent<platform::TrailRenderer>();
    obstacle.trail->time = 0.8f;
    obstacle.SetData(true, 0, 2, c.speed);
    EXPECT_FLOAT_EQ(obstacle.trail->time, c.time);
}

// The arc is speed times time, here always 72 degrees: 90 * 0.8, 180 * 0.4 and 45 * 1.6. The sign
// of the speed is dropped, so a trail's time never turns negative.
INSTANTIATE_TEST_SUITE_P(Speeds, TrailLength,
                         testing::Values(TrailCase{"template", 90, 0.8f},
                                         TrailCase{"fastHalves", 180, 0.4f},
                                         TrailCase{"slowDoubles", 45, 1.6f},
                                         TrailCase{"negativeAsPositive", -45, 1.6f},
                                         TrailCase{"negativeFast", -180, 0.4f}),
                         [](const auto& testInfo) { return testInfo.param.name; });

TEST(Obstacle, EverySetDataRescalesTheTrailAgain) {
    TestEngine run;
    platform::GameObject& object = run->createObject("Obstacle");
    auto& obstacle = object.addComponent<starhop::Obstacle>();
    obstacle.trail = &object.addComponent<platform::TrailRenderer>();
    obstacle.trail->time = 1;
    obstacle.SetData(true, 0, 2, 45);
    obstacle.SetData(false, 10, 3, 45);
    // Each call scales the time the trail holds by then, not the one it began with: at speed 45
    // the factor is 90 / 45 = 2, so 1 becomes 2 and then 4.
    EXPECT_FLOAT_EQ(obstacle.trail->time, 4);
    EXPECT_FALSE(obstacle.isClockWiseMovement);
    EXPECT_EQ(obstacle.startDegrees, 10);
    EXPECT_EQ(obstacle.distToPoint, 3);
}

}  // namespace
