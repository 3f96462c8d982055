// Path generation: how long the path is, in which order the point data is used, where the
// points stand, what they carry and which pictures they show.

#include "path/path_generator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "path/obstacle.h"
#include "path/path_manager.h"
#include "path/point.h"
#include "path_assets.h"
#include "platform/render/trail_renderer.h"
#include "race/tutorial.h"
#include "support/test_engine.h"
#include "windows/win.h"

namespace {

using path_testing::PathAssets;
using starhop::ObstacleData;
using starhop::PathGenerator;
using starhop::PathManager;
using starhop::Point;
using starhop::PointData;
using testing_support::TestEngine;

using Stored = std::vector<std::pair<std::string, int>>;

// Stored values of a player past the tutorial: the flag is 1 and the finished-race count is given.
// Without the flag, as in an empty Stored, the race is a tutorial one whatever the count says.
Stored tutorialDone(int finishedRaces) {
    return {{std::string(starhop::Tutorial::saveKey), 1},
            {std::string(starhop::Win::saveKey_winkatka), finishedRaces}};
}

// Entry i is known by its horizontal scatter, 0.25 i, and has i % 3 obstacles.
std::vector<PointData> pointTable(int entries) {
    std::vector<PointData> table;
    for (int i = 0; i < entries; ++i) {
        PointData data;
        // Both scatters grow with i, so entry 5 has {1.25, 1.0}. The horizontal steps of 0.25 are
        // exact in a float, which lets tagsOf recover i without rounding.
        data.poitionScatter = {0.25f * static_cast<float>(i), 0.5f + 0.1f * static_cast<float>(i)};
        // The obstacle counts run 0, 1, 2, 0, 1, 2 and so on, and the start angle carries i as
        // well. Entry 5 has one obstacle at 5 degrees, 1.5 out and clockwise at 45, and another at
        // 35 degrees, 2 out and counter-clockwise at -180.
        for (int k = 0; k < i % 3; ++k)
            data.obstacleDatas.push_back(
                ObstacleData{.startDegress = 30.0f * static_cast<float>(k) + static_cast<float>(i),
                             .distToPoint = 1.5f + 0.5f * static_cast<float>(k),
                             .perSecDegress = k == 0 ? 45.0f : -180.0f,
                             .clockWiseMovement = k == 0});
        table.push_back(std::move(data));
    }
    return table;
}

// Reads the entry numbers back in table order, so that a shuffled table can be compared as a plain
// list. It works only for tables made by pointTable.
std::vector<float> tagsOf(const std::vector<PointData>& table) {
    std::vector<float> tags;
    tags.reserve(table.size());
    for (const PointData& data : table)
        tags.push_back(data.poitionScatter.x / 0.25f);
    return tags;
}

// Holds one run at a time. The manager and generator pointers look into the scene that generate
// made last, so after run.reset() or a new startRun they dangle until generate runs again.
struct Generation : testing::Test {
    PathAssets data;  // outlives every run that uses its templates
    std::unique_ptr<TestEngine> run;
    PathManager* manager = nullptr;
    PathGenerator* generator = nullptr;

    void startRun(const Stored& stored) { run = std::make_unique<TestEngine>(stored); }
    platform::Engine& engine() const { return **run; }

    // Builds the manager and a generator as a scene would, lets the test adjust the
    // generator's values, then brings both to life.
    void generate(const std::function<void(PathGenerator&)>& configure = {}) {
        platform::Engine& engine = this->engine();
        // The objects stay unborn while their fields are filled in. The path is generated as they
        // come to life, so a value set after bringToLife would be too late for it.
        manager = &engine.createUnbornObject("PathManager").addComponent<PathManager>();
        generator = &engine.createUnbornObject("PathGenerator").addComponent<PathGenerator>();
        PathGenerator& g = *generator;
        g.pathManager = manager;
        g.pointTemplate = data.loader.templateOf<Point>(engine, "point");
        // Twelve entries cover the default range: maxPoints is exclusive, so 6 and 11 give 6 to 10
        // points, and point i takes its data from entry i.
        g.pointDatas = pointTable(12);
        g.xStep = 4;
        g.yStep = 3;
        g.minPoints = 6;
        g.maxPoints = 11;
        g.PlanetSprites = {data.assets.sprite("planet1"), data.assets.sprite("planet2"),
                           data.assets.sprite("planet3")};
        g.startSprite = data.assets.sprite("planetStart");
        g.finishSprite = data.assets.sprite("planetFinish");
        // Runs after the defaults and so wins over them. The empty default function tests as false
        // and is skipped; calling it would throw.
        if (configure)
            configure(g);
        engine.bringToLife();
    }

    int pointCount() const { return static_cast<int>(manager->points.size()); }
    Point& point(int i) const { return *manager->points[static_cast<std::size_t>(i)]; }
};

// How many points a race gets, by the stored tutorial flag and finished-race count.
struct LengthCase {
    const char* name;
    Stored stored;
    // The range handed to the generator, with maxPoints exclusive. It matters for random lengths
    // only; the tutorial and one to three finished races have fixed lengths that ignore it.
    int minPoints;
    int maxPoints;
    int entries;
    int fewest;  // the same as most for a fixed length
    int most;
};

class PathLength : public Generation, public testing::WithParamInterface<LengthCase> {};

TEST_P(PathLength, FollowsTheTutorialAndTheFinishedRaces) {
    const LengthCase& c = GetParam();
    std::set<int> seen;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        startRun(c.stored);
        // Seeded before generate, because the length is drawn while the objects come to life.
        // Fixed seeds give the same 40 lengths on each test run.
        run->random = platform::Random(seed);
        generate([&](PathGenerator& g) {
            g.minPoints = c.minPoints;
            g.maxPoints = c.maxPoints;
            g.pointDatas = pointTable(c.entries);
        });
        EXPECT_GE(pointCount(), c.fewest);
        EXPECT_LE(pointCount(), c.most);
        seen.insert(pointCount());
        run.reset();
    }
    // Random lengths do vary from race to race.
    if (c.fewest < c.most) {
        // The random ranges hold five lengths (6 to 10) or four (8 to 11). Seeing at least three
        // shows a real draw without asking the 40 seeds to hit them all.
        EXPECT_GT(seen.size(), 2u);
    }
}

// One, two and three finished races give 5, 7 and 10 points. Their ranges disagree with that: 2
// and 3 would draw 2, and 12 and 13 would draw 12, beyond the 10 entries. In the last case the
// maximum of 30 is cut to the 12 entries and stays exclusive, so 11 is the longest.
INSTANTIATE_TEST_SUITE_P(
    Experience, PathLength,
    testing::Values(LengthCase{"tutorial", {}, 6, 11, 12, 4, 4},
                    LengthCase{"tutorialWhateverTheCount",
                               {{std::string(starhop::Win::saveKey_winkatka), 6}},
                               6,
                               11,
                               12,
                               4,
                               4},
                    LengthCase{"noFinishedRaceIsRandom", tutorialDone(0), 6, 11, 12, 6, 10},
                    LengthCase{"oneFinishedRace", tutorialDone(1), 2, 3, 12, 5, 5},
                    LengthCase{"twoFinishedRaces", tutorialDone(2), 2, 3, 12, 7, 7},
                    LengthCase{"threeFinishedRaces", tutorialDone(3), 12, 13, 10, 10, 10},
                    LengthCase{"fourFinishedRacesIsRandom", tutorialDone(4), 6, 11, 12, 6, 10},
                    LengthCase{"manyFinishedRacesIsRandom", tutorialDone(40), 6, 11, 12, 6, 10},
                    LengthCase{"randomLengthKeepsWithinThePointData", tutorialDone(5), 8, 30, 12, 8,
                               11}),
    [](const auto& testInfo) { return testInfo.param.name; });

// The shuffle walks down from the last place, swapping entry n - 1 with entry byte mod n. With n =
// 10 the limit is 250: 254 and 250 are dropped and 13 gives 3, so entries 3 and 9 change places.
// With n = 9 the limit is 252: 252 is dropped and 251 gives 8, which leaves entry 8 where it is.
TEST_F(Generation, PointDataIsShuffledFromTheStrongSourceRejectingBiasedBytes) {
    startRun(tutorialDone(4));
    // Per draw, for 10 entries down to 2: bytes at or above 255 - 255 mod n are drawn again.
    run->strongRandom.bytes = {254, 250, 13, 252, 251, 0, 100, 5, 255, 9, 1, 7, 254, 3};
    generate([](PathGenerator& g) {
        g.randomize = true;
        g.pointDatas = pointTable(10);
    });
    EXPECT_EQ(tagsOf(generator->pointDatas), (std::vector<float>{7, 6, 9, 1, 4, 5, 2, 0, 8, 3}));
    // Nine accepted bytes, one for each n from 10 down to 2, and five rejected ones.
    EXPECT_EQ(run->strongRandom.next, 14u);
}

TEST_F(Generation, ShuffledEntriesMoveWithTheirObstacles) {
    startRun(tutorialDone(4));
    run->strongRandom.bytes = {13, 251, 0, 100, 5, 9, 1, 7, 3};
    generate([](PathGenerator& g) {
        g.randomize = true;
        g.pointDatas = pointTable(10);
    });
    const std::vector<PointData> original = pointTable(10);
    for (const PointData& moved : generator->pointDatas) {
        // The horizontal scatter tells which entry this was. The obstacles and the vertical
        // scatter must still belong to it, so swapping only part of an entry would show.
        const auto tag = static_cast<std::size_t>(std::lround(moved.poitionScatter.x / 0.25f));
        EXPECT_EQ(moved.obstacleDatas.size(), original[tag].obstacleDatas.size());
        EXPECT_EQ(moved.poitionScatter.y, original[tag].poitionScatter.y);
    }
}

struct KeptOrderCase {
    const char* name;
    Stored stored;
    bool randomize;
};

class KeptOrder : public Generation, public testing::WithParamInterface<KeptOrderCase> {};

TEST_P(KeptOrder, PointDataKeepsItsOrderAndTheStrongSourceIsNotAsked) {
    const KeptOrderCase& c = GetParam();
    startRun(c.stored);
    // The source has bytes ready, so next staying at 0 shows that none was asked for.
    run->strongRandom.bytes = {13, 251, 0, 100, 5, 9, 1, 7, 3};
    generate([&](PathGenerator& g) { g.randomize = c.randomize; });
    EXPECT_EQ(tagsOf(generator->pointDatas), tagsOf(pointTable(12)));
    EXPECT_EQ(run->strongRandom.next, 0u);
}

// Shuffling needs the tutorial done, randomize on and more than three finished races, and each
// case misses one of these. The tutorial case has nine races but no flag. A player with no
// finished race gets a random length and yet keeps the order.
INSTANTIATE_TEST_SUITE_P(Situations, KeptOrder,
                         testing::Values(KeptOrderCase{"tutorial", {{"saveKey_winkatka", 9}}, true},
                                         KeptOrderCase{"noFinishedRace", tutorialDone(0), true},
                                         KeptOrderCase{"threeFinishedRaces", tutorialDone(3), true},
                                         KeptOrderCase{"randomizeOff", tutorialDone(4), false}),
                         [](const auto& testInfo) { return testInfo.param.name; });

TEST_F(Generation, PointsClimbFromTheOriginWithinTheirScatter) {
    for (std::uint32_t seed = 1; seed <= 25; ++seed) {
        startRun(tutorialDone(3));
        run->random = platform::Random(seed);
        generate();
        ASSERT_EQ(pointCount(), 10);
        EXPECT_EQ(point(0).transform().position(), (platform::Vec3{0, 0, 0}));
        for (int i = 1; i < pointCount(); ++i) {
            // Entry i shapes point i. The horizontal place is measured from the middle line and
            // not from the point before, so the path does not drift sideways, while the heights
            // add up. For point 5 that means x from -4 to 5.25 and a rise of 3 to 4.
            const platform::Vec2 scatter =
                generator->pointDatas[static_cast<std::size_t>(i)].poitionScatter;
            const platform::Vec3 at = point(i).transform().position();
            const platform::Vec3 before = point(i - 1).transform().position();
            EXPECT_GE(at.x, -generator->xStep);
            EXPECT_LE(at.x, generator->xStep + scatter.x);
            EXPECT_GE(at.y, before.y + generator->yStep);
            EXPECT_LE(at.y, before.y + generator->yStep + scatter.y + 1e-4f);
            EXPECT_EQ(at.z, before.z);
        }
        run.reset();
    }
}

TEST_F(Generation, PointsAreChildrenOfThePathManagerInPathOrder) {
    startRun(tutorialDone(2));
    generate();
    // The manager lists its points in hierarchy order, so the order of the children decides the
    // path order. Two finished races fix the count at seven, which puts the finish at index 6.
    const auto& children = manager->transform().children();
    ASSERT_EQ(children.size(), 7u);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(children[static_cast<std::size_t>(i)], &point(i).gameObject());
        EXPECT_EQ(point(i).IsStart, i == 0);
        EXPECT_EQ(point(i).IsFinish, i == 6);
        EXPECT_EQ(point(i).transform().rotationZ(), 0);
    }
    EXPECT_FLOAT_EQ(PathManager::pathDist,
                    platform::distance(point(0).transform().position().xy(),
                                       point(6).transform().position().xy()));
}

TEST_F(Generation, StartHasNoObstaclesAndEveryOtherPointThoseOfItsEntry) {
    startRun(tutorialDone(3));
    generate();
    ASSERT_EQ(pointCount(), 10);
    EXPECT_TRUE(point(0).obstacleList.empty());
    EXPECT_TRUE(point(0).gameObject().getComponentsInChildren<starhop::Obstacle>(true).empty());
    for (int i = 1; i < pointCount(); ++i) {
        const auto& expected = generator->pointDatas[static_cast<std::size_t>(i)].obstacleDatas;
        const auto& made = point(i).obstacleList;
        ASSERT_EQ(made.size(), expected.size()) << "point " << i;
        for (std::size_t k = 0; k < made.size(); ++k) {
            const starhop::Obstacle& obstacle = *made[k];
            EXPECT_EQ(obstacle.gameObject().transform().parent(), point(i).obstacleGroup.get());
            EXPECT_EQ(obstacle.Point, &point(i));
            EXPECT_EQ(obstacle.isClockWiseMovement, expected[k].clockWiseMovement);
            EXPECT_EQ(obstacle.startDegrees, expected[k].startDegress);
            EXPECT_EQ(obstacle.distToPoint, expected[k].distToPoint);
            EXPECT_EQ(obstacle.degreesPerSecond, expected[k].perSecDegress);
            // Standing at its start angle, in the racers' plane.
            const float radians = expected[k].startDegress * platform::kDegToRad;
            const platform::Vec3 centre = point(i).transform().position();
            const platform::Vec3 at = obstacle.transform().position();
            EXPECT_NEAR(at.x, centre.x + std::sin(radians) * expected[k].distToPoint, 1e-4);
            EXPECT_NEAR(at.y, centre.y + std::cos(radians) * expected[k].distToPoint, 1e-4);
            EXPECT_EQ(at.z, 0);
        }
    }
    // The finish is entry 9, which has obstacles of its own.
    EXPECT_EQ(point(9).obstacleList.size(), 0u + 9 % 3);
}

TEST_F(Generation, GeneratedObstaclesWaitForTheMotionToStart) {
    startRun(tutorialDone(3));
    generate();
    const starhop::Obstacle& obstacle = *point(1).obstacleList[0];
    const platform::Vec3 placed = obstacle.transform().position();
    // Sixty frames are one second, in which this obstacle, at 45 degrees per second, would have
    // moved an eighth of a circle. The manager's AcvivateObstacleMotion is what starts it.
    run->frames(60);
    EXPECT_EQ(obstacle.transform().position(), placed);
}

TEST_F(Generation, GeneratedObstacleTrailsAreScaledToTheirSpeed) {
    startRun(tutorialDone(3));
    generate();
    const float templateTime = data.loader.templateOf<starhop::Obstacle>(**run, "obstacle")
                                   .instantiate(nullptr)
                                   .trail->time;
    const auto& two = point(2).obstacleList;  // speeds 45 and -180
    ASSERT_EQ(two.size(), 2u);
    // Both results fit a factor of 90 over the speed without its sign: 90 / 45 doubles the time
    // and 90 / 180 halves it. The trail then spans the same angle at either speed.
    EXPECT_FLOAT_EQ(two[0]->trail->time, templateTime * 2);
    EXPECT_FLOAT_EQ(two[1]->trail->time, templateTime / 2);
}

std::vector<std::string> picturesOf(const PathManager& manager) {
    std::vector<std::string> names;
    for (const auto& point : manager.points)
        names.push_back(point->spriteRenderer->sprite.name());
    return names;
}

TEST_F(Generation, PictureCycleRunsOnAcrossScenesAndStartsAgainWithANewRun) {
    using Names = std::vector<std::string>;
    startRun({});
    engine().setScenes({"race"},
                       [this](platform::Engine&, int, const std::string&) { generate(); });
    engine().loadScene(0);
    EXPECT_EQ(picturesOf(*manager), (Names{"planetStart", "planet2", "planet3", "planetFinish"}));
    // The start and the finish advance the cycle too, although they show their own pictures. From
    // 0, four points and three pictures leave it at 4 mod 3 = 1.
    EXPECT_EQ(PathGenerator::planetSpriteI, 1);

    engine().loadScene(0);
    run->frames(1);
    // The cycle goes on from 1: the start uses up that turn, and the two middle points show index
    // 2 and index 0.
    EXPECT_EQ(picturesOf(*manager), (Names{"planetStart", "planet3", "planet1", "planetFinish"}));

    run.reset();
    startRun({});
    generate();
    // planetSpriteI is static and outlives the engine, so a new run has to begin at 0 again or its
    // pictures would depend on earlier races.
    EXPECT_EQ(picturesOf(*manager), (Names{"planetStart", "planet2", "planet3", "planetFinish"}));
}

TEST_F(Generation, GeneratedPathIsTracedOncePointByPoint) {
    startRun(tutorialDone(1));
    generate();
    const auto paths = run->trace.events("path");
    ASSERT_EQ(paths.size(), 1u);
    const auto& points = paths[0]["points"];
    ASSERT_EQ(points.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        const auto& traced = points[static_cast<std::size_t>(i)];
        const platform::Vec3 at = point(i).transform().position();
        EXPECT_EQ(traced["x"], at.x);
        EXPECT_EQ(traced["y"], at.y);
        EXPECT_EQ(traced["z"], at.z);
        // The traced counts are 0, 1, 2, 0 and 1, those of entries 0 to 4.
        EXPECT_EQ(traced["obstacles"], i == 0 ? 0 : i % 3);
    }
}

}  // namespace
