// The first-run lesson and the tap gate: taps are held back until the first hint is up,
// the tap that answers it hops and lets time run again, and without the lesson every tap
// passes. Its analytics events go out as the lesson goes on, its completion only once.

#include "race/tutorial.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "race/input_controller.h"
#include "race/race_builders.h"
#include "services/services_run.h"

namespace {

using starhop::Tutorial;

// The base of all tests here: a race scene on a store that is empty unless a derived fixture seeds
// it, with a counter on the taps that get through the gate.
class Lesson : public ::testing::Test {
protected:
    explicit Lesson(const std::vector<std::pair<std::string, int>>& stored = {}) : run(stored) {
        race_testing::initialized().clear();
        // Runs again for each load and overwrites scene, so after a reload the tests reach the new
        // scene's objects through the same member.
        run->setScenes({"race"}, [this](platform::Engine& engine, int, const std::string&) {
            scene = race_testing::buildRace(engine);
        });
        run->loadScene(0);
        run.frames(1);
        // Attached to the first scene's input; the tests that load a second scene don't read
        // touches.
        scene.input->TouchDown.add(platform::HandlerKey{this, {}}, [this] { ++touches; });
    }

    // The race starts before the lesson, which fixes the order of their analytics events:
    // EV_START_0, then EV_TUTSTART_0.
    void start() {
        scene.controller->StartGame();
        scene.tutorial->OnClick_Start();
    }
    // Each tap also uses up a frame, which counts in the lesson's timing.
    void tap() {
        run->input().press(*scene.tapArea);
        run.frames(1);
    }
    std::vector<int> tracedSteps() const {
        std::vector<int> steps;
        for (const auto& line : run.trace.events("tutorial"))
            steps.push_back(line["step"]);
        return steps;
    }

    // Declared before scene and so destroyed after it, as scene points to objects that live in
    // this engine.
    starhop::testing::ServicesRun run;
    race_testing::RaceScene scene;
    int touches = 0;
};

// The flag is in the store before the scene loads, which is when the tutorial decides whether the
// lesson is on.
class NoLesson : public Lesson {
protected:
    NoLesson() : Lesson({{std::string(Tutorial::saveKey), 1}}) {}
};

TEST_F(Lesson, TapsBeforeTheFirstHintDoNothingEvenThoughTheRaceHasStarted) {
    ASSERT_TRUE(Tutorial::isActive);
    tap();
    start();
    ASSERT_TRUE(starhop::GameController::isStarted);
    tap();
    // The tap above took frame 1 and these take 2 to 89, so the next tap is pressed just before
    // frame 90 brings up the hint. It is still held back, though step is 1 once its frame has run.
    run.frames(88);
    tap();
    EXPECT_EQ(touches, 0);
    EXPECT_EQ(Tutorial::step, 1);
    EXPECT_TRUE(scene.hints[0]->activeSelf());
    EXPECT_FLOAT_EQ(run->timeScale(), 0);
}

TEST_F(Lesson, TheTapThatAnswersTheFirstHintHopsAndTimeRunsOnlyFromTheNextFrame) {
    start();
    run.frames(90);
    ASSERT_EQ(Tutorial::step, 1);
    // The hint has no time limit: half a second later it still waits for the tap.
    run.frames(30);
    EXPECT_EQ(Tutorial::step, 1);
    EXPECT_EQ(touches, 0);

    tap();
    EXPECT_EQ(touches, 1);
    EXPECT_EQ(Tutorial::step, 2);
    EXPECT_FLOAT_EQ(run->clock().scaledDelta, 0);
    EXPECT_FALSE(scene.hints[0]->activeSelf());
    run.frames(1);
    EXPECT_GT(run->clock().scaledDelta, 0);

    // Later taps pass as ordinary ones and leave the step alone.
    tap();
    EXPECT_EQ(touches, 2);
    EXPECT_EQ(Tutorial::step, 2);
}

TEST_F(Lesson, TheHintsFollowTheLessonsTimes) {
    start();
    run.frames(89);
    EXPECT_FALSE(scene.hints[0]->activeSelf());
    run.frames(1);
    EXPECT_TRUE(scene.hints[0]->activeSelf());
    tap();
    EXPECT_FALSE(scene.hints[0]->activeSelf());
    // The tap's own frame ran with a scaled delta of 0, so counting starts after it: 59 frames and
    // one more make the second until the next hint, which then stays for 120 frames.
    run.frames(59);
    EXPECT_FALSE(scene.hints[1]->activeSelf());
    run.frames(1);
    EXPECT_TRUE(scene.hints[1]->activeSelf());
    run.frames(119);
    EXPECT_TRUE(scene.hints[1]->activeSelf());
    run.frames(1);
    EXPECT_FALSE(scene.hints[1]->activeSelf());
    EXPECT_FLOAT_EQ(run->timeScale(), 1);
    // Hiding the second hint adds no step of its own.
    EXPECT_EQ(tracedSteps(), (std::vector<int>{0, 1, 2}));
}

TEST_F(Lesson, TheLessonFreezesTimeOutsideThePauseBookkeeping) {
    start();
    run.frames(90);
    ASSERT_FLOAT_EQ(run->timeScale(), 0);
    // The engine's scale is 0 while the manager still reports no pause and keeps a scale of 1.
    EXPECT_FALSE(starhop::TimeScaleManager::isPause);
    EXPECT_FLOAT_EQ(starhop::TimeScaleManager::instance.get()->actualTimeScale, 1);
}

TEST_F(Lesson, SendsTutStartWithTheStepWhenItStartsAndWhenTheFirstHintShows) {
    start();
    EXPECT_EQ(run.analytics.events, (std::vector<std::string>{"EV_START_0", "EV_TUTSTART_0"}));
    run.frames(90);
    EXPECT_EQ(run.analytics.events,
              (std::vector<std::string>{"EV_START_0", "EV_TUTSTART_0", "EV_TUTSTART_1"}));
}

TEST_F(Lesson, ALostTutorialRaceMakesTheNextSceneATutorialRaceAgain) {
    start();
    run.frames(90);
    tap();
    // The step is static and stands at 2 here, so it outlives the scene and has to be set back by
    // the new one.
    run->loadScene(0);
    run.frames(1);
    EXPECT_TRUE(Tutorial::isActive);
    EXPECT_EQ(Tutorial::step, 0);
    EXPECT_FLOAT_EQ(run->timeScale(), 1);

    run.analytics.events.clear();
    scene.tutorial->OnClick_Start();
    EXPECT_EQ(run.analytics.events, std::vector<std::string>{"EV_TUTSTART_0"});
}

TEST_F(Lesson, CompletingTheTutorialStoresTheFlagAndSendsTutCmpltOncePerInstallation) {
    Tutorial::EndTutorial();
    Tutorial::EndTutorial();
    EXPECT_EQ(run.store.getInt(Tutorial::saveKey, 0), 1);
    EXPECT_EQ(run.analytics.events, std::vector<std::string>{"EV_TUTCMPLT"});
    // The method follows the stored flag at once, while the field below keeps what was settled
    // when the scene loaded.
    EXPECT_FALSE(Tutorial::IsActive());
    // The scene goes on as a tutorial race; the flag counts from the next one.
    EXPECT_TRUE(Tutorial::isActive);

    run->loadScene(0);
    run.frames(1);
    EXPECT_FALSE(Tutorial::isActive);
    Tutorial::EndTutorial();
    EXPECT_EQ(run.analytics.events, std::vector<std::string>{"EV_TUTCMPLT"});
}

TEST_F(NoLesson, EveryTapPassesAlsoBeforeTheRaceStarts) {
    EXPECT_FALSE(Tutorial::isActive);
    tap();
    tap();
    EXPECT_EQ(touches, 2);
    // Removes the fixture's own handler too, so the third tap reaches nobody and the count stays.
    scene.input->TouchDown.clear();
    tap();
    EXPECT_EQ(touches, 2);
}

TEST_F(NoLesson, StartingTheLessonDoesNothing) {
    start();
    // Well past frame 90, where a running lesson would show its first hint.
    run.frames(200);
    EXPECT_EQ(Tutorial::step, 0);
    EXPECT_FALSE(scene.hints[0]->activeSelf());
    EXPECT_EQ(run.analytics.events, std::vector<std::string>{"EV_START_0"});
    EXPECT_TRUE(tracedSteps().empty());
}

}  // namespace
