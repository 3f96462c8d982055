// The start of a race: in the tutorial it begins in the same frame as the press; otherwise
// the connecting window stands between the press and the race for 2.2 s of scaled time. The
// phone's screen stays on from the press to the next scene.

#include "race/game_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/headless_sound.h"
#include "race/race_builders.h"
#include "services/services_run.h"
#include "windows/win.h"

namespace {

using starhop::GameController;

// Runs the race scene built in code and lets a test press start, then step frames to see when the
// race begins. The store chooses the path: empty gives the tutorial, a 1 under the tutorial's key
// gives the normal race. The builder runs again at each scene load and refills `scene`, so its
// pointers stay current across reloads.
class RaceStart : public ::testing::Test {
protected:
    explicit RaceStart(const std::vector<std::pair<std::string, int>>& stored = {}) : run(stored) {
        // The list is a static shared by the whole test program, so names from an earlier test
        // would otherwise still be in it.
        race_testing::initialized().clear();
        run->setScenes({"race"}, [this](platform::Engine& engine, int, const std::string&) {
            scene = race_testing::buildRace(engine);
            // Read when the scene loads, not at construction, so a test sets the flag before
            // load(). The extra racer is left out of scene.racers, so initializeCalls() does not
            // cover it.
            if (withInactiveRacer) {
                platform::GameObject& gone = engine.createUnbornObject("Bot3");
                gone.setActive(false);
                gone.addComponent<race_testing::TestRacer>();
            }
        });
    }

    void load() {
        run->loadScene(0);
        run.frames(1);
        // Added after the load because loading a scene drops the start handlers already there.
        GameController::onStart->add(platform::HandlerKey{this, {}}, [this] { ++onStarts; });
    }

    platform::Vec3 obstacleAt() const { return scene.obstacle->transform().position(); }
    // Steps one frame itself, so each call counts towards a test's frame total.
    bool obstacleMoves() {
        const platform::Vec3 before = obstacleAt();
        run.frames(1);
        return platform::distance(before, obstacleAt()) > 1e-4f;
    }
    std::vector<int> initializeCalls() const {
        std::vector<int> calls;
        for (const auto* racer : scene.racers)
            calls.push_back(racer->initializeCalls);
        return calls;
    }

    starhop::testing::ServicesRun run;
    race_testing::RaceScene scene;
    bool withInactiveRacer = false;
    int onStarts = 0;
};

class NormalRaceStart : public RaceStart {
protected:
    NormalRaceStart() : RaceStart({{std::string(starhop::Tutorial::saveKey), 1}}) {}
};

TEST_F(RaceStart, TutorialRaceBeginsInTheSameFrameWithoutCountdownOrConnecting) {
    load();
    EXPECT_FALSE(obstacleMoves());
    scene.controller->StartGame();

    EXPECT_TRUE(GameController::isStarted);
    EXPECT_EQ(race_testing::initialized(), (std::vector<std::string>{"Player", "Bot1", "Bot2"}));
    EXPECT_FALSE(scene.countDown->gameObject().activeSelf());
    EXPECT_FALSE(scene.connecting->gameObject().activeSelf());
    EXPECT_EQ(onStarts, 0);
    EXPECT_TRUE(run.trace.events("window").empty());
    EXPECT_TRUE(obstacleMoves());
}

TEST_F(NormalRaceStart, RaceBeginsOnlyWhenTheConnectingWindowReportsTheConnection) {
    load();
    EXPECT_TRUE(obstacleMoves());
    scene.controller->StartGame();

    EXPECT_TRUE(scene.connecting->gameObject().activeSelf());
    EXPECT_TRUE(scene.countDown->gameObject().activeSelf());
    EXPECT_EQ(onStarts, 1);
    // 2.2 s at 60 frames a second is 132 frames: after 131 (about 2.18 s) the race must still
    // wait, and the next frame begins it.
    run.frames(131);
    EXPECT_FALSE(GameController::isStarted);
    EXPECT_TRUE(race_testing::initialized().empty());

    run.frames(1);
    EXPECT_TRUE(GameController::isStarted);
    EXPECT_EQ(initializeCalls(), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(race_testing::initialized(), (std::vector<std::string>{"Player", "Bot1", "Bot2"}));
    EXPECT_EQ(onStarts, 1);
}

TEST_F(NormalRaceStart, TheConnectingDelayIsScaledTime) {
    load();
    scene.controller->StartGame();
    run->setTimeScale(0);
    // Five seconds of frames at time scale 0 add nothing to the delay, so the full 132 frames are
    // still to come; the 133 below leave one spare.
    run.frames(300);
    EXPECT_FALSE(GameController::isStarted);
    run->setTimeScale(1);
    run.frames(133);
    EXPECT_TRUE(GameController::isStarted);
}

// Presses are not merged: each raises onStart at once and begins its own wait, so after 132 frames
// Initialize has run twice for each racer.
TEST_F(NormalRaceStart, ASecondPressBeginsTheRaceForEveryRacerTwice) {
    load();
    scene.controller->StartGame();
    scene.controller->StartGame();
    run.frames(132);
    EXPECT_EQ(initializeCalls(), (std::vector<int>{2, 2, 2}));
    EXPECT_EQ(onStarts, 2);
}

// `tutorial` is stored inverted, true as 0 and false as 1. `finishedRaces` goes under Win's key
// and comes back as the event's number: 2 finished races give EV_START_2.
struct StartEventCase {
    const char* name;
    bool tutorial;
    int finishedRaces;
    const char* event;
};

class StartEvent : public ::testing::TestWithParam<StartEventCase> {};

TEST_P(StartEvent, IsSentOnEveryPressWithTheFinishedRacesBeforeThisOne) {
    const StartEventCase& c = GetParam();
    starhop::testing::ServicesRun run(
        {{std::string(starhop::Tutorial::saveKey), c.tutorial ? 0 : 1},
         {std::string(starhop::Win::saveKey_winkatka), c.finishedRaces}});
    race_testing::RaceScene scene;
    run->setScenes({"race"}, [&](platform::Engine& engine, int, const std::string&) {
        scene = race_testing::buildRace(engine);
    });
    run->loadScene(0);
    run.frames(1);
    scene.controller->StartGame();
    scene.controller->StartGame();
    EXPECT_EQ(run.analytics.events, (std::vector<std::string>{c.event, c.event}));
}

INSTANTIATE_TEST_SUITE_P(
    GameController, StartEvent,
    ::testing::Values(StartEventCase{"FirstTutorialRace", true, 0, "EV_START_0"},
                      StartEventCase{"TutorialAgainAfterFinishes", true, 2, "EV_START_2"},
                      StartEventCase{"NormalRace", false, 7, "EV_START_7"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(RaceStart, PressingStartPlaysTheRaceMusic) {
    load();
    // Loading may already have played a clip, so the list is emptied to leave only what the press
    // plays.
    platform::HeadlessSound::ofRun().played.clear();
    scene.controller->StartGame();
    const auto& played = platform::HeadlessSound::ofRun().played;
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].source, "MusicSource");
    EXPECT_EQ(played[0].clip, "musicMain");
}

TEST_F(NormalRaceStart, TheScreenIsKeptOnFromTheStartPressToTheNextScene) {
    load();
    // The device notes the switches in order: this first false comes from loading the scene, and
    // the last one below from loading it again.
    EXPECT_EQ(run.device.screenKeptOn, std::vector<bool>{false});
    scene.controller->StartGame();
    EXPECT_EQ(run.device.screenKeptOn, (std::vector<bool>{false, true}));
    run->loadScene(0);
    run.frames(1);
    EXPECT_EQ(run.device.screenKeptOn, (std::vector<bool>{false, true, false}));
}

TEST_F(NormalRaceStart, ASceneReloadDropsTheStartHandlersOfThePreviousScene) {
    load();
    // Loaded directly rather than through load(), which would add the counting handler again;
    // scene.controller now points into the new scene.
    run->loadScene(0);
    run.frames(1);
    scene.controller->StartGame();
    EXPECT_EQ(onStarts, 0);
}

TEST_F(RaceStart, AnInactiveRacerTakesNoPartInTheRace) {
    withInactiveRacer = true;
    load();
    EXPECT_EQ(scene.controller->charactersInTheSceneList.size(), 3u);
    scene.controller->StartGame();
    EXPECT_EQ(race_testing::initialized(), (std::vector<std::string>{"Player", "Bot1", "Bot2"}));
}

}  // namespace
