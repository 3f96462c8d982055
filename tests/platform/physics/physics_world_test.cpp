/*
 * Checks PhysicsWorld through its public calls alone: shapes are added as circles or boxes, moved
 * or removed by the id they got, and the outcome is read from the contacts of a step or from ray
 * queries. A contact is reported in the step where an overlap begins, so tests about staying,
 * parting or removal first run a step to use up that report, then change something and step again.
 * Ray tests need no step. The helper functions fill shape definitions whose owners are addresses,
 * and those addresses are what the checks compare.
 */
#include "platform/physics/physics_world.h"

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace platform {
namespace {

// Owners are only compared by address; distinct ints give distinct addresses.
int racer = 0;
int obstacle = 0;
int otherObstacle = 0;

// Designated initializers that skip members draw a warning from GCC 12, so the tests
// fill their definitions field by field.
CircleShapeDef circleAt(void* owner, Vec2 position, float radius = 0.5f, int layer = 0,
                        Vec2 offset = {}) {
    CircleShapeDef def;
    def.owner = owner;
    // Layer n answers to bit n of a ray mask, so shapes left on the default layer 0 are met by
    // rays cast with mask 1.
    def.layer = layer;
    def.position = position;
    def.offset = offset;
    def.radius = radius;
    return def;
}

// The size is the full width and height, not half of it. The default box reaches 0.5 from its
// centre, so a circle of radius 0.5 touches it from 0.9 away but not from 1.1.
BoxShapeDef boxAt(void* owner, Vec2 position, Vec2 size = {1, 1}, float angleRadians = 0,
                  int layer = 0, Vec2 offset = {}) {
    BoxShapeDef def;
    def.owner = owner;
    def.layer = layer;
    def.position = position;
    def.angleRadians = angleRadians;
    def.offset = offset;
    def.size = size;
    return def;
}

// Accepts the owners in either order, for tests that care about who met and not about which shape
// is listed as A.
bool isPair(const TriggerContact& c, void* a, void* b) {
    return (c.ownerA == a && c.ownerB == b) || (c.ownerA == b && c.ownerB == a);
}

// gtest builds a new fixture object for each test, so shapes, contacts and layer settings cannot
// carry over from one test to the next.
class PhysicsWorldTriggers : public ::testing::Test {
protected:
    ShapeId circle(void* owner, Vec2 position, float radius = 0.5f, int layer = 0) {
        return world.addCircle(circleAt(owner, position, radius, layer));
    }

    PhysicsWorld world;
};

TEST_F(PhysicsWorldTriggers, OverlapReportsOneContactWithBothOwners) {
    circle(&racer, {0, 0});
    // The centres are 0.6 apart and the radii add up to 1, so the circles overlap. Layer 31 is the
    // highest that a 32-bit mask can hold, and it touches layer 0 without any setup.
    circle(&obstacle, {0.6f, 0}, 0.5f, 31);

    const auto& contacts = world.step();

    ASSERT_EQ(contacts.size(), 1u);
    EXPECT_TRUE(isPair(contacts[0], &racer, &obstacle));
}

TEST_F(PhysicsWorldTriggers, ShapesApartReportNothing) {
    circle(&racer, {0, 0});
    // The radii add up to 1, which leaves a gap of 0.05.
    circle(&obstacle, {1.05f, 0});

    EXPECT_TRUE(world.step().empty());
}

TEST_F(PhysicsWorldTriggers, StayingOverlappedIsNotReportedAgain) {
    ShapeId a = circle(&racer, {0, 0});
    circle(&obstacle, {0.5f, 0});
    // Uses up the report of the overlap's beginning, so that whatever comes later would be a
    // repeat.
    ASSERT_EQ(world.step().size(), 1u);

    EXPECT_TRUE(world.step().empty());
    // From (0.1, 0.2) to (0.5, 0) is about 0.45, still less than the radii's sum of 1, so the
    // contact goes on through the move and is not a new one.
    world.move(a, {0.1f, 0.2f}, 0.3f);
    EXPECT_TRUE(world.step().empty());
}

TEST_F(PhysicsWorldTriggers, EveryNewPairInAStepIsReported) {
    circle(&racer, {0, 0});
    circle(&obstacle, {0.5f, 0});
    circle(&otherObstacle, {-0.5f, 0});
    // Shares the racer's owner but stands far from the rest, so it must add no contact.
    circle(&racer, {20, 0});

    const auto& contacts = world.step();

    // The third pair is the two obstacles. They stand at 0.5 and -0.5, exactly the sum of their
    // radii apart, and outlines that just touch count as a contact.
    ASSERT_EQ(contacts.size(), 3u);
    int racerPairs = 0;
    for (const auto& c : contacts) {
        racerPairs += isPair(c, &racer, &obstacle) || isPair(c, &racer, &otherObstacle);
    }
    EXPECT_EQ(racerPairs, 2);
}

// Contacts that begin in one step come newest first: by the shapes of the lower layer, and
// for each by those of the other, whatever heights they stand at.
TEST_F(PhysicsWorldTriggers, ContactsOfOneStepComeNewestFirstOnBothLayers) {
    // Only the addresses matter here, so the values are left unset.
    int obstacles[3];
    int racers[4];
    // Without these two settings the circle of radius 20 would also meet the other racers, and the
    // list would hold more than the six pairs across the layers.
    world.setLayersTouch(1, 1, false);
    world.setLayersTouch(2, 2, false);
    circle(&obstacles[0], {0, 0}, 0.5f, 1);
    circle(&obstacles[1], {0, 10}, 0.5f, 1);
    circle(&obstacles[2], {0, -5}, 0.5f, 1);
    circle(&racers[0], {0.5f, 10}, 0.5f, 2);
    circle(&racers[1], {-0.5f, 0}, 0.5f, 2);
    circle(&racers[2], {0.5f, -5}, 0.5f, 2);
    circle(&racers[3], {9, 0}, 20, 2);  // over all three obstacles

    const auto& contacts = world.step();

    // The obstacles are on the lower layer, so they lead, from the last added to the first. Within
    // one obstacle the racers run the same way: the big circle, added last, comes before the small
    // one that stands beside that obstacle.
    const std::vector<std::pair<void*, void*>> expected = {
        {&obstacles[2], &racers[3]}, {&obstacles[2], &racers[2]}, {&obstacles[1], &racers[3]},
        {&obstacles[1], &racers[0]}, {&obstacles[0], &racers[3]}, {&obstacles[0], &racers[1]}};
    ASSERT_EQ(contacts.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // The order inside a pair is part of the check here: ownerA is the shape of the lower
        // layer, although the test adds other shapes in between.
        EXPECT_EQ(contacts[i].ownerA, expected[i].first) << "contact " << i;
        EXPECT_EQ(contacts[i].ownerB, expected[i].second) << "contact " << i;
    }
}

// Apart by a hair the broad phase still pairs the shapes; apart by far it drops the pair.
// Both ways must lead to a fresh report on the way back.
class PhysicsWorldReentry : public PhysicsWorldTriggers,
                            public ::testing::WithParamInterface<float> {};

TEST_P(PhysicsWorldReentry, SeparatingAndOverlappingAgainIsReportedAgain) {
    ShapeId a = circle(&racer, {0, 0});
    circle(&obstacle, {0.8f, 0});
    ASSERT_EQ(world.step().size(), 1u);

    // The obstacle stands at 0.8 and the radii add up to 1. Moving to -0.25 makes the distance
    // 1.05, just apart; moving to -50 makes it 50.8.
    world.move(a, {-GetParam(), 0}, 0);
    // This step has to run while the shapes are apart. Without it the world would see just the
    // final position, where the old overlap still holds, and would have nothing new to report.
    EXPECT_TRUE(world.step().empty());
    world.move(a, {0, 0}, 0);
    const auto& contacts = world.step();

    ASSERT_EQ(contacts.size(), 1u);
    EXPECT_TRUE(isPair(contacts[0], &racer, &obstacle));
}

// 0.25 leaves a gap of 0.05, the hair's breadth case, and 50 is the far one.
INSTANTIATE_TEST_SUITE_P(Gaps, PhysicsWorldReentry, ::testing::Values(0.25f, 50.0f));

TEST_F(PhysicsWorldTriggers, MovingIntoAnotherShapeReportsIt) {
    ShapeId a = circle(&racer, {0, 0});
    ShapeId b = world.addBox(boxAt(&obstacle, {5, 0}));
    ASSERT_TRUE(world.step().empty());

    // An obstacle orbiting into a racer that is flying: both are moved in the same frame.
    world.move(a, {2, 0}, 0);
    // Neither move is enough alone: the circle at 2 ends at 2.5, well short of a box at 5, and the
    // box at 2.9 is far from a circle at 0. The step must therefore judge both at their new
    // places.
    world.move(b, {2.9f, 0}, 0.2f);
    const auto& contacts = world.step();

    ASSERT_EQ(contacts.size(), 1u);
    EXPECT_TRUE(isPair(contacts[0], &racer, &obstacle));
}

// One box and one circle, with the angle in radians and offsets given in the shape's own frame.
// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct ShapePairCase {
    std::string name;
    Vec2 boxSize;
    float boxAngle;
    Vec2 boxOffset;
    Vec2 circlePosition;
    Vec2 circleOffset;
    float radius;
    bool overlap;
};

class PhysicsWorldShapes : public ::testing::TestWithParam<ShapePairCase> {};

TEST_P(PhysicsWorldShapes, CircleMeetsBoxWhereTheirOutlinesOverlap) {
    const ShapePairCase& c = GetParam();
    PhysicsWorld world;
    // The box's body stands at the origin, so its offset, turned by its angle, is where its centre
    // ends up.
    world.addBox(boxAt(&obstacle, {0, 0}, c.boxSize, c.boxAngle, 0, c.boxOffset));
    world.addCircle(circleAt(&racer, c.circlePosition, c.radius, 0, c.circleOffset));

    EXPECT_EQ(world.step().size(), c.overlap ? 1u : 0u);
}

// This is pi/4, or 45 degrees. Cases that need a turn of 90 degrees use it twice.
const float kQuarterTurn = 0.785398163f;

// The cases come in near pairs where one value decides. With the circle at 1.1 and radius 0.5 its
// edge is at 0.6: outside an upright box that ends at 0.5, inside a turned one whose corner
// reaches 0.707.
INSTANTIATE_TEST_SUITE_P(
    Cases, PhysicsWorldShapes,
    ::testing::Values(
        ShapePairCase{"CircleOnBoxEdge", {1, 1}, 0, {}, {0.9f, 0}, {}, 0.5f, true},
        ShapePairCase{"CircleBesideBox", {1, 1}, 0, {}, {1.1f, 0}, {}, 0.5f, false},
        // Turned by 45 degrees the box's corner reaches 0.707 along the x axis.
        ShapePairCase{
            "CircleOnTurnedBoxCorner", {1, 1}, kQuarterTurn, {}, {1.1f, 0}, {}, 0.5f, true},
        ShapePairCase{"CircleInsideWideBox", {10, 1}, 0, {}, {4, 0}, {}, 0.1f, true},
        ShapePairCase{"CircleAboveWideBox", {10, 1}, 0, {}, {0, 1.2f}, {}, 0.5f, false},
        ShapePairCase{"BoxOffsetOntoCircle", {1, 1}, 0, {3, 0}, {3, 0}, {}, 0.1f, true},
        // The offset turns with the box: a quarter turn carries it from +x to +y.
        ShapePairCase{"TurnedBoxOffsetLeavesCircle",
                      {1, 1},
                      2 * kQuarterTurn,
                      {3, 0},
                      {3, 0},
                      {},
                      0.1f,
                      false},
        ShapePairCase{"CircleOffsetOntoBox", {1, 1}, 0, {}, {-3, 0}, {3, 0}, 0.1f, true}),
    [](const auto& testInfo) { return testInfo.param.name; });

TEST_F(PhysicsWorldTriggers, ShapeRemovedBeforeTheStepIsNotReported) {
    circle(&racer, {0, 0});
    ShapeId b = circle(&obstacle, {0.5f, 0});
    circle(&otherObstacle, {-0.5f, 0});
    // Removed before any step has seen it, so neither of its two possible contacts, with the racer
    // and with the other obstacle, may appear.
    world.remove(b);

    const auto& contacts = world.step();

    ASSERT_EQ(contacts.size(), 1u);
    EXPECT_TRUE(isPair(contacts[0], &racer, &otherObstacle));
    EXPECT_EQ(world.shapeCount(), 2u);
}

TEST_F(PhysicsWorldTriggers, RemovingATouchingShapeEndsItsContacts) {
    ShapeId a = circle(&racer, {0, 0});
    ShapeId b = circle(&obstacle, {0.5f, 0});
    ASSERT_EQ(world.step().size(), 1u);

    world.remove(b);
    // The end of a contact is not reported; the step after a removal is simply empty.
    EXPECT_TRUE(world.step().empty());
    world.move(a, {0.2f, 0}, 0);
    EXPECT_TRUE(world.step().empty());

    // Takes the place the removed shape had. Its overlap with the racer is a new contact with a
    // new owner, and must not be mistaken for the one that ended.
    circle(&otherObstacle, {0.5f, 0});
    const auto& contacts = world.step();
    ASSERT_EQ(contacts.size(), 1u);
    EXPECT_TRUE(isPair(contacts[0], &racer, &otherObstacle));
}

TEST_F(PhysicsWorldTriggers, StaleIdDoesNotReachTheShapeThatReusedItsSlot) {
    ShapeId old = circle(&obstacle, {0, 0});
    world.remove(old);
    ShapeId reused = circle(&otherObstacle, {0, 0});
    // The rest of the test rests on this: the new shape must get the old index, and the ids must
    // still differ, or a stale id would have nothing to confuse.
    ASSERT_EQ(reused.index, old.index);
    ASSERT_NE(reused, old);

    // Removing by a stale id does nothing, so the shape now in that slot stays.
    world.remove(old);
    EXPECT_EQ(world.shapeCount(), 1u);
    // In debug builds the move must die with this message. With NDEBUG gtest runs the statement in
    // place and expects it to return, so there the call has to be survivable.
    EXPECT_DEBUG_DEATH(world.move(old, {0.5f, 0}, 0), "removed shape");

    // Had the stale move landed, the new shape would sit on the racer.
    circle(&racer, {0.5f, 0}, 0.1f);
    const auto& contacts = world.step();
    ASSERT_EQ(contacts.size(), 1u);
    EXPECT_TRUE(isPair(contacts[0], &racer, &otherObstacle));
}

TEST_F(PhysicsWorldTriggers, ShapeCountFollowsAddsAndRemoves) {
    EXPECT_EQ(world.shapeCount(), 0u);
    ShapeId a = circle(&racer, {0, 0});
    ShapeId b = circle(&obstacle, {3, 0});
    EXPECT_EQ(world.shapeCount(), 2u);
    world.remove(a);
    // A second removal by the same id, and a removal by a default id, are both allowed and leave
    // the count at 1.
    world.remove(a);
    world.remove(ShapeId{});
    EXPECT_EQ(world.shapeCount(), 1u);
    world.remove(b);
    EXPECT_EQ(world.shapeCount(), 0u);
}

// Scene along the x axis: a circle on layer 3 nearest, then a circle and a box on layer 1.
int decoy = 0;
int nearCircle = 0;
int farBox = 0;
int turnedBox = 0;

// Distance is in world units, whatever the direction's own length. In cases without an owner, the
// point and the distance are not looked at.
struct RayCase {
    std::string name;
    Vec2 origin;
    Vec2 direction;
    float length;
    std::uint32_t mask;
    void* owner;  // nullptr: no hit
    Vec2 point;
    float distance;
};

class PhysicsWorldRays : public ::testing::TestWithParam<RayCase> {
protected:
    // Along +x the outlines begin at 2.5 for the decoy, 4 for the circle and 9 for the box. Up the
    // y axis stands a box of side 2 turned by 45 degrees, whose lowest corner is at 10 minus the
    // square root of 2.
    PhysicsWorldRays() {
        world.addCircle(circleAt(&decoy, {3, 0}, 0.5f, 3));
        world.addCircle(circleAt(&nearCircle, {5, 0}, 1, 1));
        world.addBox(boxAt(&farBox, {10, 0}, {2, 2}, 0, 1));
        world.addBox(boxAt(&turnedBox, {0, 10}, {2, 2}, kQuarterTurn, 1));
    }

    PhysicsWorld world;
};

TEST_P(PhysicsWorldRays, MeetsTheNearestShapeOnTheMask) {
    const RayCase& c = GetParam();
    std::optional<RayHit> hit = world.rayCast(c.origin, c.direction, c.length, c.mask);

    if (c.owner == nullptr) {
        EXPECT_FALSE(hit.has_value());
        return;
    }
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->owner, c.owner);
    EXPECT_NEAR(hit->point.x, c.point.x, 1e-4f);
    EXPECT_NEAR(hit->point.y, c.point.y, 1e-4f);
    EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
}

TEST_P(PhysicsWorldRays, AFanOfThatRayAloneMeetsWhatItMeets) {
    const RayCase& c = GetParam();
    const Vec2 directions[] = {c.direction};
    // The cases include zero, negative and infinite lengths and a zero direction, so the fan query
    // must treat those just as the single ray does.
    EXPECT_EQ(world.anyRayMeets(c.origin, directions, c.length, c.mask), c.owner != nullptr);
}

const std::uint32_t kLayer1 = 1u << 1;
const std::uint32_t kLayer3 = 1u << 3;
const float kInfinity = std::numeric_limits<float>::infinity();

// A shape that holds the ray's origin is passed over: from x = 5, inside the circle, the ray goes
// on to the box at 9, a distance of 4. A negative length is a miss, not a ray cast backwards; from
// x = 20 it would otherwise sweep over the whole scene.
INSTANTIATE_TEST_SUITE_P(
    Cases, PhysicsWorldRays,
    ::testing::Values(
        RayCase{"NearestOnMask", {0, 0}, {1, 0}, 20, kLayer1, &nearCircle, {4, 0}, 4},
        RayCase{"OtherLayerOnly", {0, 0}, {1, 0}, 20, kLayer3, &decoy, {2.5f, 0}, 2.5f},
        RayCase{"EitherLayer", {0, 0}, {1, 0}, 20, kLayer1 | kLayer3, &decoy, {2.5f, 0}, 2.5f},
        RayCase{"LayerOutsideScene", {0, 0}, {1, 0}, 20, 1u << 31, nullptr, {}, 0},
        RayCase{"EmptyMask", {0, 0}, {1, 0}, 20, 0, nullptr, {}, 0},
        RayCase{"EndsShortOfShape", {0, 0}, {1, 0}, 3.9f, kLayer1, nullptr, {}, 0},
        RayCase{"EndsJustInsideShape", {0, 0}, {1, 0}, 4.1f, kLayer1, &nearCircle, {4, 0}, 4},
        RayCase{
            "LongDirectionIsOnlyADirection", {0, 0}, {7, 0}, 20, kLayer1, &nearCircle, {4, 0}, 4},
        RayCase{"FromTheOtherSide", {20, 0}, {-1, 0}, 20, kLayer1, &farBox, {11, 0}, 9},
        RayCase{"OriginInsideShape", {5, 0}, {1, 0}, 20, kLayer1, &farBox, {9, 0}, 4},
        RayCase{"OriginInsideOnlyShape", {10, 0}, {1, 0}, 20, kLayer1, nullptr, {}, 0},
        RayCase{"TurnedBoxCorner",
                {0, 0},
                {0, 1},
                20,
                kLayer1,
                &turnedBox,
                {0, 10 - std::sqrt(2.0f)},
                10 - std::sqrt(2.0f)},
        RayCase{"UnlimitedLength", {0, 0}, {1, 0}, kInfinity, kLayer1, &nearCircle, {4, 0}, 4},
        RayCase{"ZeroDirection", {0, 0}, {0, 0}, 20, kLayer1, nullptr, {}, 0},
        RayCase{"ZeroLength", {0, 0}, {1, 0}, 0, kLayer1, nullptr, {}, 0},
        RayCase{"NegativeLength", {20, 0}, {1, 0}, -20, kLayer1, nullptr, {}, 0},
        // Both ends round to the same point: Box2D must never see such a ray.
        RayCase{"LengthLostFarOut", {0, 9e15f}, {0, 1}, 20, kLayer1, nullptr, {}, 0},
        RayCase{"LengthBelowRounding", {0, 0}, {1, 0}, 1e-30f, kLayer1, nullptr, {}, 0}),
    [](const auto& testInfo) { return testInfo.param.name; });

TEST(PhysicsWorldRayCast, UnlimitedRayEndsAtTheLongestReach) {
    PhysicsWorld world;
    world.addCircle(circleAt(&nearCircle, {0, 900}, 1));
    // The near edge of this circle lies one unit past the longest reach, so an infinite length
    // must be cut to that limit for the downward ray to miss.
    world.addCircle(circleAt(&farBox, {0, -PhysicsWorld::kMaxRayLength - 2}, 1));

    std::optional<RayHit> up = world.rayCast({0, 0}, {0, 1}, kInfinity, 1);
    ASSERT_TRUE(up.has_value());
    EXPECT_EQ(up->owner, &nearCircle);
    // Box2D's circle test loses digits on a long ray; a hundredth is still well inside.
    EXPECT_NEAR(up->distance, 899, 0.01f);
    EXPECT_FALSE(world.rayCast({0, 0}, {0, -1}, kInfinity, 1).has_value());
}

TEST(PhysicsWorldRayCast, RemovedShapeIsNotMet) {
    PhysicsWorld world;
    ShapeId nearer = world.addCircle(circleAt(&nearCircle, {5, 0}, 1));
    world.addCircle(circleAt(&farBox, {10, 0}, 1));
    // No step follows, so the removal must already count for the next ray.
    world.remove(nearer);

    std::optional<RayHit> hit = world.rayCast({0, 0}, {1, 0}, 20, 1);

    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->owner, &farBox);
}

// A fan's answer is the rays' own, one by one: shapes placed at random around fans cast at
// random, many of them grazing a ray's side or its end, far from the origin as well; every
// other fan points straight along an axis, where its rays' ends are the edges of its reach.
TEST(PhysicsWorldRayFan, MeetsWhatAnyOfItsRaysWouldMeet) {
    // The seed is fixed so that a failing scene can be found again by its number.
    std::mt19937 random(15);
    auto uniform = [&](float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random);
    };
    const Vec2 axes[] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    int owner = 0;
    int met = 0;
    for (int scene = 0; scene < 400; ++scene) {
        PhysicsWorld world;
        // Up to 3000 from the origin, floats are about 0.0002 apart, so grazing cases also test
        // how the fan copes with rounding.
        const Vec2 origin{uniform(-5, 5), uniform(-10, 3000)};
        const float length = uniform(0.5f, 20);
        const bool straight = scene % 2 == 0;
        const float heading = uniform(-3.2f, 3.2f);
        // Even scenes take the four axes in turn: scenes 0, 2, 4 and 6 use the first to the
        // fourth, and scene 8 starts over.
        const Vec2 along =
            straight ? axes[scene / 2 % 4] : Vec2{std::cos(heading), std::sin(heading)};
        const Vec2 side{-along.y, along.x};
        for (int i = 0; i < 6; ++i) {
            const float radius = uniform(0.1f, 0.6f);
            // Beside some point of the ray at about a radius from it, or about a radius past
            // its end.
            const bool pastTheEnd = i % 3 == 0;
            // Shapes 0 and 3 have their centre 0.9 to 1.1 radii past the ray's end, so the end
            // falls just inside or just outside a circle's outline.
            const float at =
                pastTheEnd ? length + radius * uniform(0.9f, 1.1f) : uniform(-0.2f, 1.2f) * length;
            // For the other shapes the outline is cut by up to 0.02 or missed by up to 0.4, on
            // alternating sides of the ray.
            const float aside = pastTheEnd
                                    ? radius * uniform(-0.3f, 0.3f)
                                    : (radius + uniform(-0.02f, 0.4f)) * (i % 2 ? 1.0f : -1.0f);
            const Vec2 centre = origin + along * at + side * aside;
            const int layer = i % 3;
            // Of the six shapes this picks number 3, so a scene has one box, turned at random,
            // among five circles.
            if (i % 4 == 3)
                world.addBox(boxAt(&owner, centre, {radius * 2, radius}, uniform(0, 3), layer));
            else
                world.addCircle(circleAt(&owner, centre, radius, layer));
        }
        Vec2 directions[7];
        for (Vec2& direction : directions) {
            const float turn = heading + uniform(-0.03f, 0.03f);
            // The scale from 0.5 to 3 must not alter the answer, since a direction gives no
            // length. In straight scenes the rays differ in nothing else.
            direction =
                (straight ? along : Vec2{std::cos(turn), std::sin(turn)}) * uniform(0.5f, 3);
        }
        // The masks take in layer 0, then layers 0 and 1, then all three that the shapes use.
        for (std::uint32_t mask : {1u, 3u, 7u}) {
            bool anyRay = false;
            for (Vec2 direction : directions)
                anyRay = anyRay || world.rayCast(origin, direction, length, mask).has_value();
            met += anyRay;
            EXPECT_EQ(world.anyRayMeets(origin, directions, length, mask), anyRay)
                << "scene " << scene << ", mask " << mask;
        }
    }
    // 400 scenes with three masks ask 1200 questions. The wide bounds show that both answers are
    // common without tying the test to exact random values.
    EXPECT_GT(met, 200) << "the scenes should meet something often";
    EXPECT_LT(met, 1000) << "and miss often too";
}

TEST(PhysicsWorldRayFan, AWideFanIsAskedInFull) {
    PhysicsWorld world;
    world.addCircle(circleAt(&nearCircle, {0, 5}, 0.5f));
    std::vector<Vec2> directions(11, Vec2{1, 0});
    EXPECT_FALSE(world.anyRayMeets({0, 0}, directions, 20, 1));
    // The first ten rays still miss, so the answer turns on the last one alone; a query that
    // stopped early would say no.
    directions.back() = {0, 1};
    EXPECT_TRUE(world.anyRayMeets({0, 0}, directions, 20, 1));
}

TEST(PhysicsWorldRayCast, MovedShapeIsMetWhereItNowStands) {
    PhysicsWorld world;
    ShapeId moving = world.addCircle(circleAt(&nearCircle, {5, 0}, 1));
    // Without a step in between, the ray must miss the old place and find the circle at the new
    // one, 5 away less its radius of 1.
    world.move(moving, {0, 5}, 0);

    EXPECT_FALSE(world.rayCast({0, 0}, {1, 0}, 20, 1).has_value());
    std::optional<RayHit> hit = world.rayCast({0, 0}, {0, 1}, 20, 1);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->distance, 4, 1e-4f);
}

}  // namespace
}  // namespace platform

namespace {

TEST(PhysicsLayersApart, MakeNoContactWhileOtherPairsStillDo) {
    platform::PhysicsWorld world;
    int a = 0, b = 0, c = 0;
    // All three circles overlap one another. Setting layer 8 apart from itself drops the pair of a
    // and b and leaves the two pairs with c.
    world.setLayersTouch(8, 8, false);
    world.addCircle({.owner = &a, .layer = 8, .position = {0, 0}, .offset = {}, .radius = 1});
    world.addCircle({.owner = &b, .layer = 8, .position = {0.5f, 0}, .offset = {}, .radius = 1});
    world.addCircle({.owner = &c, .layer = 9, .position = {0.2f, 0}, .offset = {}, .radius = 1});
    const auto& contacts = world.step();
    EXPECT_EQ(contacts.size(), 2u) << "only the two pairs across layers 8 and 9";
    for (const auto& contact : contacts)
        EXPECT_TRUE(contact.ownerA == &c || contact.ownerB == &c);
    EXPECT_FALSE(world.layersTouch(8, 8));
    EXPECT_TRUE(world.layersTouch(8, 9));
}

}  // namespace
