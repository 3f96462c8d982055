// The path manager: the point list and its queries, links and line markers, and how it
// follows racers from point to point.

#include "path/path_manager.h"

#include <gtest/gtest.h>

#include "path_builders.h"
#include "racers/bot.h"
#include "racers/player.h"
#include "support/test_engine.h"

namespace {

using path_testing::buildPath;
using path_testing::buildPoint;
using platform::Ref;
using platform::Vec3;
using starhop::Character;
using starhop::PathManager;
using testing_support::TestEngine;

void expectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5);
    EXPECT_NEAR(actual.y, expected.y, 1e-5);
    EXPECT_NEAR(actual.z, expected.z, 1e-5);
}

TEST(PathManager, QueriesAnswerFromThePointListInPathOrder) {
    TestEngine run;
    auto path = buildPath(*run, {{0, 0, 0}, {4, 6, 0}, {-3, 12, 0}, {2, 20, 0}});
    EXPECT_EQ(PathManager::instance.get(), path.manager);
    EXPECT_EQ(&PathManager::GetStartPoint(), path.points[0]);
    EXPECT_EQ(&PathManager::GetFinishPoint(), path.points[3]);
    EXPECT_EQ(PathManager::GetPointsMax(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(PathManager::GetPointsCurrentIndex(*path.points[static_cast<std::size_t>(i)]), i);
}

TEST(PathManager, PointNotOnThePathHasIndexZeroLikeTheStart) {
    TestEngine run;
    auto path = buildPath(*run, {{0, 0, 0}, {4, 6, 0}, {-3, 12, 0}});
    // It stands exactly where the second point does, so the 0 shows that points are matched by
    // identity and not by place. A caller cannot tell this 0 from the start's own index.
    starhop::Point& stray = buildPoint(*run, {4, 6, 0});
    EXPECT_EQ(PathManager::GetPointsCurrentIndex(stray), 0);
}

TEST(PathManager, PathDistIsTheStraightDistanceFromStartToFinishInThePlane) {
    TestEngine run;
    // Only the two ends count, and of them only x and y: (0, 0) to (3, 4) gives 5. With the depths
    // 1 and -8 included it would be about 10.3.
    buildPath(*run, {{0, 0, 1}, {-10, 6, 0}, {12, 9, 5}, {3, 4, -8}});
    EXPECT_FLOAT_EQ(PathManager::pathDist, 5.0f);
}

TEST(PathManager, PointListHoldsTheActivePointsBeneathItInHierarchyOrder) {
    TestEngine run;
    platform::GameObject& object = run->createObject("PathManager");
    auto& manager = object.addComponent<PathManager>();
    starhop::Point& first = buildPoint(*run, {0, 0, 0}, &object);
    starhop::Point& hidden = buildPoint(*run, {0, 3, 0}, &object);
    platform::GameObject& group = run->createObject("Group", &object);
    starhop::Point& nested = buildPoint(*run, {0, 6, 0}, &group);
    starhop::Point& last = buildPoint(*run, {0, 9, 0}, &object);
    buildPoint(*run, {0, 50, 0});  // elsewhere in the scene
    hidden.gameObject().setActive(false);

    // The search goes below the direct children, so nested is found inside the group and takes the
    // group's place in the order. The switched-off point and the one outside the manager are left
    // out.
    manager.UpdatePointList();
    std::vector<starhop::Point*> listed;
    for (const Ref<starhop::Point>& point : manager.points)
        listed.push_back(point.get());
    EXPECT_EQ(listed, (std::vector<starhop::Point*>{&first, &nested, &last}));
}

TEST(PathManager, InitializeMarksTheEndsAndLinksEveryPointToTheNext) {
    TestEngine run;
    auto path = buildPath(*run, {{0, 0, 0}, {4, 6, 0}, {-3, 12, 0}, {2, 20, 0}});
    EXPECT_EQ(path.manager->Head, path.points[0]);
    EXPECT_EQ(path.manager->Tale, path.points[3]);
    EXPECT_TRUE(path.points[0]->IsStart);
    EXPECT_TRUE(path.points[3]->IsFinish);
    for (std::size_t i = 1; i < 3; ++i) {
        EXPECT_FALSE(path.points[i]->IsStart);
        EXPECT_FALSE(path.points[i]->IsFinish);
    }
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(path.points[i]->NextPoint, path.points[i + 1]);
    // The empty link marks the end of the path: a racer that arrives here has no next point.
    EXPECT_FALSE(path.points[3]->NextPoint);
}

// Line ends by the clamp rule: 1.3 from each centre, however close the points are.
struct LineCase {
    const char* name;
    Vec3 to;  // the next point, the first point standing at the origin
    // The start lies 1.3 along the way but no farther than the next centre. The end lies 1.3 back
    // from the next centre with no such limit, so it can fall behind the first point.
    Vec3 start;
    Vec3 end;
};

class LineEnds : public testing::TestWithParam<LineCase> {};

// In the case named far the distance is 10 and the direction (0.6, 0.8), so the start is (0.78,
// 1.04) and the end (6 - 0.78, 8 - 1.04). At distance 1 the start is held at 1, while the end
// becomes 1 - 1.3 = -0.3. Below a distance of 2.6 the ends cross and the line runs backwards.
TEST_P(LineEnds, LineAndMarkersStandAtTheClampedEnds) {
    const LineCase& c = GetParam();
    TestEngine run;
    auto path = buildPath(*run, {{0, 0, 0}, c.to});
    const platform::LineRenderer& line = path.points[0]->GetLine();
    ASSERT_EQ(line.positions.size(), 2u);
    expectNear(line.positions[0], c.start);
    expectNear(line.positions[1], c.end);
    EXPECT_TRUE(line.enabled);
    expectNear(path.points[0]->dots[0]->transform().position(), c.start);
    expectNear(path.points[0]->dots[1]->transform().position(), c.end);
    EXPECT_TRUE(path.points[0]->dots[0]->activeSelf());
    EXPECT_TRUE(path.points[0]->dots[1]->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(
    Distances, LineEnds,
    testing::Values(LineCase{"far", {6, 8, 0}, {0.78f, 1.04f, 0}, {5.22f, 6.96f, 0}},
                    LineCase{"deeper", {0, 4, 3}, {0, 1.04f, 0.78f}, {0, 2.96f, 2.22f}},
                    LineCase{"exactlyTwiceTheOffset", {0, 2.6f, 0}, {0, 1.3f, 0}, {0, 1.3f, 0}},
                    LineCase{"closeRunsBackwards", {0, 2, 0}, {0, 1.3f, 0}, {0, 0.7f, 0}},
                    LineCase{"closerThanTheOffset", {0, 1, 0}, {0, 1, 0}, {0, -0.3f, 0}}),
    [](const auto& testInfo) { return testInfo.param.name; });

TEST(PathManager, LastPointHasNoLineAndItsMarkersOff) {
    TestEngine run;
    auto path = buildPath(*run, {{0, 0, 0}, {4, 6, 0}, {-3, 12, 0}});
    EXPECT_FALSE(path.points[2]->GetLine().enabled);
    EXPECT_TRUE(path.points[1]->GetLine().enabled);
    EXPECT_FALSE(path.points[2]->dots[0]->activeSelf());
    EXPECT_FALSE(path.points[2]->dots[1]->activeSelf());
    // The way from (4, 6) to (-3, 12) is about 9.22 long, so the first marker stands 0.141 of the
    // way along it, at about (3.01, 6.85).
    expectNear(path.points[1]->dots[0]->transform().position(),
               Vec3{4, 6, 0} + Vec3{-7, 6, 0} * (1.3f / Vec3{-7, 6, 0}.length()));
}

// A racer that remembers where it stood when the path told it that it had finished.
struct Finisher : starhop::Bot {
    int deactivated = 0;
    Ref<starhop::Point> pointWhenDeactivated;
    Ref<starhop::StopPoint> slotWhenDeactivated;
    // Copies both references at the moment of the call, which lets a test see whether parking came
    // before deactivation. The Bot version is not called from here.
    void Deactivate() override {
        ++deactivated;
        pointWhenDeactivated = CurrentPointAt;
        slotWhenDeactivated = CurrentStopPointAt;
    }
};

struct Race : testing::Test {
    TestEngine run;
    // Built from run, so run has to be declared first: members are initialised in the order of
    // their declaration.
    path_testing::BuiltPath path = buildPath(*run, {{0, 0, 0}, {4, 6, 0}, {-3, 12, 0}});
    std::vector<Ref<Character>> racers;

    template <class T>
    T& racer(const std::string& name) {
        T& added = run->createObject(name).addComponent<T>();
        racers.emplace_back(&added);
        return added;
    }
    void placeRacers() {
        // Call placeRacers once all racers are added, since both calls are handed the list as it
        // is then. The subscription is what lets the manager answer the events that hop fires.
        path.manager->SubscribeCharactersToEvents(racers);
        path.manager->SetCharactersOnTheStartPoint(racers);
    }
    static void hop(Character& c) {
        // A whole hop without running frames. The target is kept before the events fire, since
        // arrival moves NextPoint on. The racer must have a next point: a hop from the finish
        // would follow an empty reference.
        starhop::Point& target = *c.NextPoint;
        c.BeganToMoveToNextWayPoint(c);
        c.transform().setPosition(target.transform().position());
        c.ReachedWayPoint(c, target);
    }
    starhop::StopPoint* slot(std::size_t point, std::size_t index) const {
        return path.points[point]->stopPointsContainer->stopPoints[index].get();
    }
};

TEST_F(Race, RacersTakeTheStartSlotsInListOrder) {
    Character& a = racer<starhop::Bot>("Bot1");
    Character& p = racer<starhop::Player>("Player");
    Character& b = racer<starhop::Bot>("Bot2");
    placeRacers();
    // Slots go by place in the list, and the player gets no special one.
    EXPECT_EQ(a.CurrentStopPointAt, slot(0, 0));
    EXPECT_EQ(p.CurrentStopPointAt, slot(0, 1));
    EXPECT_EQ(b.CurrentStopPointAt, slot(0, 2));
    for (Character* c : {&a, &p, &b}) {
        EXPECT_EQ(c->CurrentPointAt, path.points[0]);
        EXPECT_EQ(c->NextPoint, path.points[1]);
        EXPECT_EQ(c->transform().position(), c->CurrentStopPointAt->transform().position());
    }
}

TEST_F(Race, ArrivalParksTheRacerOnThePointReachedBoundForTheOneAfter) {
    Character& a = racer<starhop::Bot>("Bot1");
    placeRacers();
    hop(a);
    EXPECT_EQ(a.CurrentPointAt, path.points[1]);
    EXPECT_EQ(a.NextPoint, path.points[2]);
    EXPECT_EQ(a.CurrentStopPointAt, slot(1, 0));
    // hop set the racer on the centre of the point, and parking then moved it to the slot.
    EXPECT_EQ(a.transform().position(), slot(1, 0)->transform().position());
    EXPECT_FALSE(slot(0, 0)->IsTaken());
}

TEST_F(Race, LeavingFreesTheSlotAtOnceForTheNextArrival) {
    Character& a = racer<starhop::Bot>("Bot1");
    Character& b = racer<starhop::Bot>("Bot2");
    Character& c = racer<starhop::Bot>("Bot3");
    placeRacers();
    hop(a);
    hop(b);
    hop(a);  // a leaves slot 0 of point 1 while b keeps slot 1
    EXPECT_FALSE(slot(1, 0)->IsTaken());
    hop(c);
    // The lowest free slot is given out, so c takes slot 0 and not slot 2 behind b.
    EXPECT_EQ(c.CurrentStopPointAt, slot(1, 0));
    EXPECT_EQ(b.CurrentStopPointAt, slot(1, 1));
}

TEST_F(Race, LeavingRacerKeepsItsSlotReferenceWhileTheSlotForgetsIt) {
    Character& a = racer<starhop::Bot>("Bot1");
    placeRacers();
    // Only the leaving half of a hop. The slot is released from its own side, so a set
    // CurrentStopPointAt does not mean that the racer still holds that slot; IsTaken answers that.
    a.BeganToMoveToNextWayPoint(a);
    EXPECT_EQ(a.CurrentStopPointAt, slot(0, 0));
    EXPECT_FALSE(slot(0, 0)->IsTaken());
}

TEST_F(Race, RacerOnTheFinishIsParkedThereFirstAndThenDeactivated) {
    Finisher& f = racer<Finisher>("Bot1");
    placeRacers();
    hop(f);
    EXPECT_EQ(f.deactivated, 0);
    hop(f);
    EXPECT_EQ(f.deactivated, 1);
    // The copies show that the finish and its slot were already set when Deactivate ran. In the
    // opposite order they would still name point 1 and its slot.
    EXPECT_EQ(f.pointWhenDeactivated, path.points[2]);
    EXPECT_EQ(f.slotWhenDeactivated, slot(2, 0));
    EXPECT_FALSE(f.NextPoint);
}

TEST_F(Race, OnlyThePlayerGreysOutThePointsItLeaves) {
    Character& bot = racer<starhop::Bot>("Bot1");
    Character& player = racer<starhop::Player>("Player");
    placeRacers();
    const platform::Color own = path.points[0]->spriteRenderer->color;
    const platform::Color passed = path.points[0]->inactiveColor;

    hop(bot);
    hop(bot);
    for (starhop::Point* point : path.points)
        EXPECT_EQ(point->spriteRenderer->color, own);

    hop(player);
    EXPECT_EQ(path.points[0]->spriteRenderer->color, passed);
    // A point turns grey when the player leaves it, not when it is reached, so the point the
    // player stands on keeps its colour, the finish included.
    EXPECT_EQ(path.points[1]->spriteRenderer->color, own);
    hop(player);
    EXPECT_EQ(path.points[1]->spriteRenderer->color, passed);
    EXPECT_EQ(path.points[2]->spriteRenderer->color, own);
}

TEST_F(Race, EveryParkingIsTracedWithRacerPointAndSlot) {
    racer<starhop::Bot>("Bot1");
    Character& p = racer<starhop::Player>("Player");
    placeRacers();
    hop(p);
    const auto parks = run.trace.events("park");
    // Two parkings come from the start line-up and one from the hop. The player has slot 1 on the
    // start but slot 0 on point 1, where it arrives alone.
    ASSERT_EQ(parks.size(), 3u);
    EXPECT_EQ(parks[0]["racer"], "Bot1");
    EXPECT_EQ(parks[0]["point"], 0);
    EXPECT_EQ(parks[0]["slot"], 0);
    EXPECT_EQ(parks[1]["racer"], "Player");
    EXPECT_EQ(parks[1]["slot"], 1);
    EXPECT_EQ(parks[2]["racer"], "Player");
    EXPECT_EQ(parks[2]["point"], 1);
    EXPECT_EQ(parks[2]["slot"], 0);
}

TEST(PathManager, ObstacleMotionStartsEveryObstacleFromItsStartAngle) {
    TestEngine run;
    auto path = buildPath(*run, {{0, 0, 0}, {0, 6, 0}, {0, 12, 0}});
    starhop::Obstacle& first = path_testing::buildObstacle(*run, *path.points[1], true, 90, 2, 60);
    starhop::Obstacle& second = path_testing::buildObstacle(*run, *path.points[2], false, 0, 3, 60);
    // Moved far away first, so that standing at its start angle afterwards can only come from the
    // call that starts the motion.
    first.transform().setPosition({40, 40, 40});

    path.manager->AcvivateObstacleMotion();
    expectNear(first.transform().position(), {2, 6, 0});
    expectNear(second.transform().position(), {0, 15, 0});
    run.frames(90);  // 90 degrees at 60 per second
    // Clockwise from 90 degrees leads to 180, straight below the centre at distance 2: (0, 6 - 2).
    // The other obstacle turns from 0 to -90, straight left at distance 3: (0 - 3, 12).
    expectNear(first.transform().position(), {0, 4, 0});
    expectNear(second.transform().position(), {-3, 12, 0});
}

}  // namespace
