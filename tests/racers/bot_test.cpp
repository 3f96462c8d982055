// The computer racers: the fan of rays they look along, how often they look by the
// player's experience, their appearance after the start press in real time, the finish
// count and their looks from the shop.

#include "racers/bot.h"

#include <gtest/gtest.h>

#include "path/point.h"
#include "race/game_controller.h"
#include "racer_builders.h"
#include "racers/ray_fan.h"
#include "windows/win.h"

namespace {

using platform::Vec3;
using racer_testing::buildObstacleAt;
using racer_testing::kObstacleMask;
using racer_testing::RaceTest;
using starhop::Bot;
using starhop::Character;

// A bot at the origin whose next point stands 10 units straight up.
class Fan : public RaceTest {
protected:
    Bot* bot = nullptr;

    void SetUp() override {
        platform::GameObject& next = run->createObject("Point");
        next.transform().setPosition({0, 10, 0});
        bot = &run->createObject("Bot1").addComponent<Bot>();
        bot->layer = static_cast<int>(kObstacleMask);
        bot->NextPoint = &next.addComponent<starhop::Point>();
    }
    // Shapes join the physics world at the next step.
    void place(Vec3 at, float radius = 0.3f, int layer = racer_testing::kObstacleLayer) {
        buildObstacleAt(*run, at, radius).setLayer(layer);
        run.frames(1);
    }
};

struct FanCase {
    const char* name;
    Vec3 obstacle;
    bool fanSees;
    bool singleRaySees;
};

class FanCases : public Fan, public ::testing::WithParamInterface<FanCase> {};

TEST_P(FanCases, TheFanSeesWhatLiesBetweenTheBotAndTheNextPointsCentre) {
    place(GetParam().obstacle);
    EXPECT_EQ(bot->CanSeeObstacleMultycast(), GetParam().fanSees);
    EXPECT_EQ(starhop::rayFanSeesObstacle(*bot, kObstacleMask), GetParam().fanSees);
    EXPECT_EQ(bot->CanSeeObstacle(), GetParam().singleRaySees);
}

INSTANTIATE_TEST_SUITE_P(
    Obstacles, FanCases,
    ::testing::Values(FanCase{"OnTheWay", {0, 5, 0}, true, true},
                      // Only the rays turned by 5.74 and 8.05 degrees pass it.
                      FanCase{"BesideTheCentreRay", {0.6f, 5, 0}, true, false},
                      FanCase{"OnTheOtherSide", {-0.6f, 5, 0}, true, false},
                      FanCase{"OutsideTheFan", {1.6f, 5, 0}, false, false},
                      FanCase{"BeyondTheNextPointsCentre", {0, 11, 0}, false, true},
                      FanCase{"Behind", {0, -3, 0}, false, false}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(Fan, ColliderOffTheMaskIsNotSeen) {
    place({0, 5, 0}, 0.3f, racer_testing::kRacerLayer);
    EXPECT_FALSE(bot->CanSeeObstacleMultycast());
    EXPECT_FALSE(bot->CanSeeObstacle());
}

TEST_F(Fan, AnObstacleAroundTheBotItselfIsNotSeen) {
    place({0, 0, 0}, 1.0f);
    EXPECT_FALSE(bot->CanSeeObstacleMultycast());
}

TEST_F(Fan, WithoutANextPointThereIsNothingToSee) {
    place({0, 5, 0});
    bot->NextPoint = nullptr;
    EXPECT_FALSE(bot->CanSeeObstacleMultycast());
    EXPECT_FALSE(bot->CanSeeObstacle());
}

struct PauseCase {
    int finishedRaces;
    float seconds;
};

class Pause : public ::testing::TestWithParam<PauseCase> {};

TEST_P(Pause, ThePauseBetweenLooksShrinksWithTheFinishedRaces) {
    EXPECT_NEAR(Bot::PauseBetweenLooks(GetParam().finishedRaces), GetParam().seconds, 5e-4f);
}

INSTANTIATE_TEST_SUITE_P(ByFinishedRaces, Pause,
                         ::testing::Values(PauseCase{0, 3.0f}, PauseCase{1, 1.333f},
                                           PauseCase{2, 0.857f}, PauseCase{3, 0.632f},
                                           PauseCase{4, 0.5f}, PauseCase{5, 0.414f},
                                           PauseCase{6, 0.353f}, PauseCase{7, 0.308f},
                                           PauseCase{8, 0.273f}, PauseCase{9, 0.25f},
                                           PauseCase{10, 0.25f}, PauseCase{100, 0.25f}));

// A bot racing on a path whose second hop is blocked by an obstacle the test takes away.
class Looks : public RaceTest {
protected:
    Bot* bot = nullptr;
    std::vector<double> hopStarts;  // seconds of scaled time
    platform::Ref<platform::GameObject> blocker;

    void race(int finishedRaces) {
        run.store.setInt(starhop::Win::saveKey_winkatka, finishedRaces);
        buildPath({{0, 0, 0}, {0, 1.5f, 0}, {0, 12, 0}, {0, 24, 0}});
        bot = &addRacer<Bot>("Bot1");
        start();
        bot->BeganToMoveToNextWayPoint.add(platform::HandlerKey{this}, [this](Character&) {
            hopStarts.push_back(run->clock().scaledTime);
        });
        // Across the way from point 1 to point 2, and beyond the first hop's target.
        blocker = &buildObstacleAt(*run, {0, 6, 0}, 1.5f);
        bot->Initialize();
    }
};

TEST_F(Looks, TheFirstLookComesBetweenAThirdAndAWholeSecondAfterTheStart) {
    race(0);
    const double began = run->clock().scaledTime;
    ASSERT_TRUE(framesUntil([&] { return !hopStarts.empty(); }, 90));
    EXPECT_GE(hopStarts[0] - began, 0.3 - 1e-6);
    EXPECT_LE(hopStarts[0] - began, 1.0 + 2.0 / 60);
}

class LookPause : public Looks, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(LookPause, ABlockedBotLooksAgainAfterAWholePause) {
    race(GetParam().finishedRaces);
    ASSERT_TRUE(framesUntil([&] { return !hopStarts.empty(); }, 90));
    run.frames(12);  // the first hop is over; the way on is blocked
    ASSERT_EQ(bot->CurrentPointAt, path.points[1]);
    run->destroyImmediate(*blocker);

    ASSERT_TRUE(framesUntil([&] { return hopStarts.size() == 2; }, 400));
    // The hop begins in the frame of the look or in the next.
    EXPECT_NEAR(hopStarts[1] - hopStarts[0], GetParam().seconds, 1.5 / 60);
}

INSTANTIATE_TEST_SUITE_P(ByFinishedRaces, LookPause,
                         ::testing::Values(PauseCase{0, 3.0f}, PauseCase{1, 1.333f},
                                           PauseCase{4, 0.5f}, PauseCase{9, 0.25f},
                                           PauseCase{30, 0.25f}));

TEST_F(Looks, ABlockedWayKeepsTheBotParked) {
    race(9);
    ASSERT_TRUE(framesUntil([&] { return !hopStarts.empty(); }, 90));
    run.frames(300);
    EXPECT_EQ(hopStarts.size(), 1u);
    EXPECT_EQ(bot->CurrentPointAt, path.points[1]);
    EXPECT_FALSE(bot->IsMovingToTheNextPoint());
}

TEST_F(Looks, LooksStandStillWhileTimeDoes) {
    race(9);
    run->setTimeScale(0);
    run.frames(120);
    EXPECT_TRUE(hopStarts.empty());
    run->setTimeScale(1);
    EXPECT_TRUE(framesUntil([&] { return !hopStarts.empty(); }, 90));
}

TEST_F(Looks, AFinishedBotCountsOnceAndNeverLooksAgain) {
    race(9);
    run->destroyImmediate(*blocker);
    ASSERT_TRUE(framesUntil([&] { return !bot->NextPoint; }, 600));
    EXPECT_EQ(Character::finished, 1);
    // A look without a next point would see nothing and raise the flag.
    run.frames(120);
    EXPECT_FALSE(bot->IsMovingToTheNextPoint());
    EXPECT_EQ(Character::finished, 1);
    const auto finishes = run.trace.events("finish");
    ASSERT_EQ(finishes.size(), 1u);
    EXPECT_EQ(finishes[0]["racer"], "Bot1");
    EXPECT_EQ(finishes[0]["place"], 1);
}

TEST_F(Looks, ADeadBotAddsNothingToTheFinished) {
    race(9);
    ASSERT_TRUE(framesUntil([&] { return !hopStarts.empty(); }, 90));
    buildObstacleAt(*run, bot->transform().position());
    run.frames(2);
    EXPECT_TRUE(run->findComponents<Bot>().empty());
    EXPECT_EQ(Character::finished, 0);
}

TEST_F(Looks, BotsFinishingOneAfterAnotherArePlacedByTheCount) {
    buildPath({{0, 0, 0}, {0, 1, 0}});
    addRacer<Bot>("Bot1");
    addRacer<Bot>("Bot2");
    start();
    racers[0]->Deactivate();
    racers[1]->Deactivate();
    EXPECT_EQ(Character::finished, 2);
    const auto finishes = run.trace.events("finish");
    ASSERT_EQ(finishes.size(), 2u);
    EXPECT_EQ(finishes[1]["racer"], "Bot2");
    EXPECT_EQ(finishes[1]["place"], 2);
}

// Before the start a bot and its icon are hidden; after the press each appears after its
// own delay of real time.
class Appearance : public RaceTest {
protected:
    Bot* bot = nullptr;

    void SetUp() override {
        buildPath({{0, 0, 0}, {0, 5, 0}});
        addMiniMap();
        bot = &addRacer<Bot>("Bot1");
        bot->connectDelay = 1.0f;
        start();
    }
    bool shown() const { return bot->getComponent<platform::SpriteRenderer>()->visible; }
    bool iconShown() const { return miniMap->characterIcons[0].icon->activeSelf(); }
};

TEST_F(Appearance, BotAndIconStayHiddenUntilTheStartPress) {
    run.frames(120);
    EXPECT_FALSE(shown());
    EXPECT_FALSE(iconShown());
}

TEST_F(Appearance, TheConnectDelayRunsInRealTimeThroughAPause) {
    starhop::GameController::onStart->invoke();
    run->setTimeScale(0);
    run.frames(59);
    EXPECT_FALSE(shown());
    run.frames(2);
    EXPECT_TRUE(shown());
    EXPECT_TRUE(iconShown());
}

}  // namespace
