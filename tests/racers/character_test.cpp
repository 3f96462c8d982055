// The hop of every racer: how it is requested, when it begins and ends frame by frame,
// how long it takes at any frame rate, time standing still, the trail, the nose, and what
// touching things does.

#include "racers/character.h"

#include <gtest/gtest.h>

#include <cmath>

#include "path/point.h"
#include "racer_builders.h"
#include "racers/bot.h"
#include "racers/player.h"

namespace {

using platform::Vec3;
using racer_testing::RaceTest;
using starhop::Bot;
using starhop::Character;
using starhop::Point;
using testing_support::TestEngine;

// The setter takes false without effect: it neither creates nor cancels a request. A caller that
// passes a condition every frame cannot lose a hop already asked for; the racer itself lowers the
// flag on arrival.
TEST(Character, HopFlagIsRaisedByTrueAndNeverLoweredFromOutside) {
    TestEngine run;
    starhop::Character& racer = run->createObject("Bot1").addComponent<starhop::Bot>();
    EXPECT_FALSE(racer.IsMovingToTheNextPoint());

    racer.IsMovingToTheNextPoint(false);
    EXPECT_FALSE(racer.IsMovingToTheNextPoint());
    racer.IsMovingToTheNextPoint(true);
    EXPECT_TRUE(racer.IsMovingToTheNextPoint());
    racer.IsMovingToTheNextPoint(true);
    EXPECT_TRUE(racer.IsMovingToTheNextPoint());
    racer.IsMovingToTheNextPoint(false);
    EXPECT_TRUE(racer.IsMovingToTheNextPoint());
}

TEST(Character, PlayerAndBotAreBothRacersOfTheScene) {
    TestEngine run;
    run->createObject("Player").addComponent<starhop::Player>();
    run->createObject("Bot1").addComponent<starhop::Bot>();
    const auto racers = run->findComponents<starhop::Character>();
    ASSERT_EQ(racers.size(), 2u);
    EXPECT_EQ(racers[0]->gameObject().name(), "Player");
    EXPECT_EQ(racers[1]->gameObject().name(), "Bot1");
}

// The count is shared by all racers, so a value left by an earlier race must not carry into the
// next. It also means that a racer created in mid-race would wipe the count.
TEST(Character, EveryRacerCreatedPutsTheFinishedCountBackToZero) {
    TestEngine run;
    Character::finished = 3;
    run->createObject("Bot1").addComponent<Bot>();
    EXPECT_EQ(Character::finished, 0);
}

// One racer on a straight path; the frames of its hops are written down as they happen.
class Hop : public RaceTest {
protected:
    Character* racer = nullptr;
    // Frame numbers of each hop's start and of each arrival; the vectors' addresses double as
    // handler keys.
    std::vector<std::uint64_t> began, reached;

    void SetUp() override {}

    void race(const std::vector<Vec3>& points) {
        buildPath(points);
        racer = &addRacer<Bot>("Bot1");
        start();
        racer->BeganToMoveToNextWayPoint.add(platform::HandlerKey{&began},
                                             [this](Character&) { began.push_back(frame()); });
        racer->ReachedWayPoint.add(platform::HandlerKey{&reached}, [this](Character& c, Point&) {
            // Were it lowered after the handlers, a request raised in one of them would be wiped
            // out with it.
            EXPECT_FALSE(c.IsMovingToTheNextPoint()) << "the flag is down while handlers run";
            reached.push_back(frame());
        });
        // Only the movement: the bot's own decisions would request hops of their own.
        racer->Character::Initialize();
    }

    // Runs frames until the arrival; the frame whose step put the racer on the target.
    std::uint64_t landingFrame(const Vec3& target, double fps = 60) {
        // Stays 0 if the racer is not seen on the target. The loop runs on past the landing
        // because the arrival is reported a frame later; 1000 frames bound it if no arrival comes.
        std::uint64_t landed = 0;
        for (int i = 0; i < 1000 && reached.empty(); ++i) {
            run.frames(1, fps);
            // Positions closer than 0.00001 are the same place for the racer too.
            if (!landed && (racer->transform().position() - target).sqrLength() < 1e-10f)
                landed = frame();
        }
        return landed;
    }
};

// Six units at velocity 10 take 0.6 s, 36 frames, so the request after 10 frames falls in
// mid-flight. The 120 frames that follow would hold a second hop too, had that request been kept
// for later.
TEST_F(Hop, TwoRequestsInAFrameOrARequestInFlightMakeOneHop) {
    race({{0, 0, 0}, {0, 6, 0}, {0, 12, 0}});
    racer->IsMovingToTheNextPoint(true);
    racer->IsMovingToTheNextPoint(true);
    run.frames(10);
    racer->IsMovingToTheNextPoint(true);
    run.frames(120);
    EXPECT_EQ(began.size(), 1u);
    EXPECT_EQ(reached.size(), 1u);
    EXPECT_EQ(racer->CurrentPointAt, path.points[1]);
    EXPECT_FALSE(racer->IsMovingToTheNextPoint());
}

// One unit takes 6 frames, so 40 frames have room for both hops. The second arrival raises the
// flag again, but the path has ended there, so began stays at two.
TEST_F(Hop, ARequestRaisedOnArrivalStartsTheNextHopInTheFollowingFrame) {
    race({{0, 0, 0}, {0, 1, 0}, {0, 2, 0}});
    racer->ReachedWayPoint.add(platform::HandlerKey{this},
                               [](Character& c, Point&) { c.IsMovingToTheNextPoint(true); });
    racer->IsMovingToTheNextPoint(true);
    run.frames(40);
    ASSERT_EQ(began.size(), 2u);
    ASSERT_GE(reached.size(), 1u);
    EXPECT_EQ(began[1], reached[0] + 1);
}

// The last point has no successor, so NextPoint is null after arriving there. A later request has
// nowhere to go: it leaves the flag up and the racer unmoved.
TEST_F(Hop, AtTheFinishTheRacerNeverFliesAgain) {
    race({{0, 0, 0}, {0, 1, 0}});
    racer->IsMovingToTheNextPoint(true);
    run.frames(30);
    ASSERT_EQ(reached.size(), 1u);
    EXPECT_FALSE(racer->NextPoint);
    const Vec3 parked = racer->transform().position();

    racer->IsMovingToTheNextPoint(true);
    run.frames(60);
    EXPECT_EQ(began.size(), 1u);
    EXPECT_TRUE(racer->IsMovingToTheNextPoint()) << "the request stays pending";
    EXPECT_EQ(racer->transform().position(), parked);
}

struct RateCase {
    double fps;
    int flightFrames;  // the frames that move the racer: 1.2 s, the last one partial
};

class HopDuration : public Hop, public ::testing::WithParamInterface<RateCase> {};

// The hop's first step falls in the frame it begins, hence the + 1 below: at 60 fps a hop begun in
// frame n lands in n + 71, after 72 steps, and arrives in n + 72.
TEST_P(HopDuration, TwelveUnitsAtVelocityTenFlyForOnePointTwoSecondsThenArriveAFrameLater) {
    const RateCase c = GetParam();
    race({{0, 0, 0}, {0, 12, 0}, {0, 20, 0}});
    // The frame counts in the table hold for this velocity: 12 / 10 = 1.2 s.
    ASSERT_EQ(racer->characterData.Velocity, 10);
    const Vec3 target = path.points[1]->transform().position();

    racer->IsMovingToTheNextPoint(true);
    const std::uint64_t landed = landingFrame(target, c.fps);
    ASSERT_EQ(began.size(), 1u);
    ASSERT_EQ(reached.size(), 1u);
    ASSERT_NE(landed, 0u);
    EXPECT_EQ(static_cast<int>(landed - began[0] + 1), c.flightFrames);
    EXPECT_EQ(reached[0], landed + 1);
    // Checks the table itself: 173 frames at 144 fps are 1.2014 s, less than a frame over.
    EXPECT_NEAR(c.flightFrames / c.fps, 1.2, 1.0 / c.fps);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, HopDuration,
                         ::testing::Values(RateCase{30, 36}, RateCase{60, 72}, RateCase{144, 173}),
                         [](const auto& testInfo) {
                             // Cast to int first: std::to_string of a double would put a decimal
                             // point in the name, which GoogleTest rejects.
                             return std::to_string(static_cast<int>(testInfo.param.fps)) + "fps";
                         });

struct LandingCase {
    const char* name;
    Vec3 from;
    Vec3 to;
    double fps;
    int flightFrames;  // the frames that move the racer, the one that lands included
};

// GoogleTest finds this by argument-dependent lookup and shows the case's name in a failure
// instead of its raw bytes.
void PrintTo(const LandingCase& c, std::ostream* os) {
    *os << c.name;
}

class HopLanding : public Hop, public ::testing::WithParamInterface<LandingCase> {};

// Far from the origin a position in single precision rounds at every step; the hop must
// still land exactly on its target in the frame its flight time ends.
TEST_P(HopLanding, LandsExactlyOnTheTargetInTheFrameItsFlightTimeEnds) {
    const LandingCase c = GetParam();
    // A third point 5 units on keeps the target from being the finish.
    race({c.from, c.to, c.to + Vec3{0, 5, 0}});
    const Vec3 target = path.points[1]->transform().position();

    racer->IsMovingToTheNextPoint(true);
    std::uint64_t landed = 0;  // the frame whose step put the racer exactly on the target
    for (int i = 0; i < 1000 && reached.empty(); ++i) {
        run.frames(1, c.fps);
        // No tolerance here, unlike landingFrame: a step that stopped a rounding error short of
        // the target would not count as landed.
        if (!landed && racer->transform().position() == target)
            landed = frame();
    }
    ASSERT_EQ(reached.size(), 1u);
    ASSERT_NE(landed, 0u) << "never exactly on the target";
    EXPECT_EQ(static_cast<int>(landed - began[0] + 1), c.flightFrames);
    EXPECT_EQ(reached[0], landed + 1);
}

// Flight frames are length / 10 * fps, rounded up. Aslant covers (7.2, 9.6), which is 12 units
// long, so 72 frames; FiveUnits takes 0.5 s, 30 frames; Short needs 0.01 s, less than one frame,
// and lands in its first step.
INSTANTIATE_TEST_SUITE_P(
    Hops, HopLanding,
    ::testing::Values(LandingCase{"From0", {0, 0, 0}, {0, 12, 0}, 60, 72},
                      LandingCase{"From12", {0, 12, 0}, {0, 24, 0}, 60, 72},
                      LandingCase{"From24", {0, 24, 0}, {0, 36, 0}, 60, 72},
                      LandingCase{"From100", {0, 100, 0}, {0, 112, 0}, 60, 72},
                      LandingCase{"Downwards", {0, 112, 0}, {0, 100, 0}, 60, 72},
                      LandingCase{"Aslant", {3, 12, 0}, {10.2f, 21.6f, 0}, 60, 72},
                      LandingCase{"From12At30fps", {0, 12, 0}, {0, 24, 0}, 30, 36},
                      LandingCase{"From12At144fps", {0, 12, 0}, {0, 24, 0}, 144, 173},
                      LandingCase{"Short", {0, 12, 0}, {0, 12.1f, 0}, 60, 1},
                      LandingCase{"FiveUnits", {0, 12, 0}, {0, 17, 0}, 60, 30}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(Hop, TheHopLeavesFromThePointsCentreAndTakesItsFirstStepAtOnce) {
    race({{2, 0, 0}, {2, 10, 0}, {2, 20, 0}});
    // A parked racer stands off the centre. Without that difference the test could not tell
    // whether the hop starts from the centre or from where the racer stood.
    ASSERT_NE(racer->transform().position(), path.points[0]->transform().position());
    racer->IsMovingToTheNextPoint(true);
    run.frames(1);
    ASSERT_EQ(began.size(), 1u);
    const Vec3 at = racer->transform().position();
    EXPECT_FLOAT_EQ(at.x, 2);
    EXPECT_NEAR(at.y, 10.0f / 60.0f, 1e-4f);
    EXPECT_FLOAT_EQ(at.z, 0) << "depth too is the point's";
}

// Thirty steps are flown before the stop and 42 after it. A hop that went by real time would jump
// ahead on resuming and land too early.
TEST_F(Hop, AtTimeScaleZeroAFlyingRacerStandsStillAndThenFliesOn) {
    race({{0, 0, 0}, {0, 12, 0}, {0, 20, 0}});
    racer->IsMovingToTheNextPoint(true);
    run.frames(30);
    run->setTimeScale(0);
    const Vec3 frozen = racer->transform().position();
    run.frames(91);
    EXPECT_EQ(racer->transform().position(), frozen);
    EXPECT_TRUE(racer->IsMovingToTheNextPoint());
    EXPECT_TRUE(reached.empty());

    run->setTimeScale(1);
    const std::uint64_t landed = landingFrame(path.points[1]->transform().position());
    ASSERT_EQ(reached.size(), 1u);
    // The 72 moving frames of the flight, around the 91 that stood still.
    EXPECT_EQ(landed - began[0] + 1, 72u + 91u);
}

TEST_F(Hop, TrailIsOffBeforeTheFirstHopAndOnFromItsStart) {
    race({{0, 0, 0}, {0, 6, 0}, {0, 12, 0}});
    run.frames(30);
    EXPECT_FALSE(racer->trail->emitting);
    racer->IsMovingToTheNextPoint(true);
    run.frames(1);
    EXPECT_TRUE(racer->trail->emitting);
    run.frames(60);
    ASSERT_EQ(reached.size(), 1u);
    EXPECT_TRUE(racer->trail->emitting) << "nothing turns it off during the race";
}

struct NoseCase {
    Vec3 next;
    // Rotation about z, counterclockwise, with 0 for straight up: to the right is -90, up and to
    // the left 45.
    float degrees;
};

class Nose : public Hop, public ::testing::WithParamInterface<NoseCase> {};

TEST_P(Nose, TheRacersLocalUpPointsAlongTheFlight) {
    race({{0, 0, 0}, GetParam().next, {0, 40, 0}});
    racer->IsMovingToTheNextPoint(true);
    run.frames(2);
    // Reduces the difference to within half a turn, so that 270 passes for -90 and -180 for 180.
    const float turned =
        std::remainder(racer->transform().rotationZ() - GetParam().degrees, 360.0f);
    EXPECT_NEAR(turned, 0, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Directions, Nose,
                         ::testing::Values(NoseCase{{0, 10, 0}, 0}, NoseCase{{10, 0, 0}, -90},
                                           NoseCase{{-10, 10, 0}, 45}, NoseCase{{0, -10, 0}, 180}));

TEST_F(Hop, TracesTheHopAndTheArrivalWithPointIndices) {
    race({{0, 0, 0}, {0, 1, 0}, {0, 2, 0}});
    racer->IsMovingToTheNextPoint(true);
    run.frames(30);
    const auto hops = run.trace.events("hop");
    const auto arrivals = run.trace.events("arrive");
    ASSERT_EQ(hops.size(), 1u);
    ASSERT_EQ(arrivals.size(), 1u);
    EXPECT_EQ(hops[0]["racer"], "Bot1");
    EXPECT_EQ(hops[0]["from"], 0);
    EXPECT_EQ(hops[0]["to"], 1);
    EXPECT_EQ(arrivals[0]["racer"], "Bot1");
    EXPECT_EQ(arrivals[0]["point"], 1);
    EXPECT_LT(hops[0]["frame"].get<int>(), arrivals[0]["frame"].get<int>());
}

// Touching things: a bot parked on the start point's slot, and a collider put on it.
class Contact : public RaceTest {
protected:
    Bot* bot = nullptr;

    // The mini-map and the audio are set up so that the tests can see a death through the icon it
    // removes and the sound it plays.
    void SetUp() override {
        buildPath({{0, 0, 0}, {0, 6, 0}, {0, 12, 0}});
        addMiniMap();
        addAudio();
        bot = &addRacer<Bot>("Bot1");
        start();
    }
    void touch(const std::string& tag) {
        racer_testing::buildObstacleAt(*run, bot->transform().position(), 0.25f, tag);
        run.frames(1);
    }
};

TEST_F(Contact, ATouchWithoutTheObstacleTagChangesNothing) {
    touch("Untagged");
    touch("Player");
    ASSERT_TRUE(platform::Ref<Bot>(bot));
    EXPECT_EQ(miniMap->characterIcons.size(), 1u);
    EXPECT_EQ(bot->explosionParticles->timesPlayed(), 0);
    EXPECT_TRUE(run.trace.events("death").empty());
}

TEST_F(Contact, AnObstacleKillsABotWhichExplodesWhereItWasAndIsGone) {
    // Taken before the touch, because the bot is destroyed by it: the Ref turns false then, while
    // the raw pointer would dangle.
    platform::Ref<Bot> alive(bot);
    platform::Ref<platform::ParticleBurst> burst = bot->explosionParticles;
    const Vec3 at = bot->transform().position();
    touch("Obstacle");

    EXPECT_FALSE(alive);
    EXPECT_TRUE(miniMap->characterIcons.empty());
    ASSERT_TRUE(burst) << "the explosion outlives the racer";
    EXPECT_EQ(burst->timesPlayed(), 1);
    EXPECT_EQ(burst->playedPosition(), at);
    // With no parent the burst is out of the racer's hierarchy and can play on after the racer is
    // gone.
    EXPECT_EQ(burst->transform().parent(), nullptr);
    EXPECT_EQ(played(), std::vector<std::string>{"soundDie"});
    const auto deaths = run.trace.events("death");
    ASSERT_EQ(deaths.size(), 1u);
    EXPECT_EQ(deaths[0]["racer"], "Bot1");
}

// Both contacts come in the same frame, so the second must find the racer already dead, or the
// burst and the trace would come twice.
TEST_F(Contact, TwoObstaclesInOneFrameKillOnce) {
    racer_testing::buildObstacleAt(*run, bot->transform().position());
    racer_testing::buildObstacleAt(*run, bot->transform().position());
    platform::Ref<platform::ParticleBurst> burst = bot->explosionParticles;
    run.frames(1);
    EXPECT_EQ(burst->timesPlayed(), 1);
    EXPECT_EQ(run.trace.events("death").size(), 1u);
}

}  // namespace
