// The pause bookkeeping of the windows: one remembered time scale, and a pause flag that
// outlasts each resume by half a second of real time.

#include "race/time_scale_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "race/race_builders.h"
#include "support/test_engine.h"

namespace {

using starhop::TimeScaleManager;
using testing_support::TestEngine;

// One row of the table: the steps run back to back from `startScale`, then scale and flag are read
// twice, 1 frame and 31 frames later.
struct PauseCase {
    const char* name;
    float startScale;
    std::string steps;  // 'P' pause, 'U' resume, in one frame
    float scaleAfter;
    bool pausedAfter;
    bool pausedHalfASecondLater;
};

class PauseSequences : public ::testing::TestWithParam<PauseCase> {};

TEST_P(PauseSequences, LeaveTheTimeScaleAndThePauseFlagAsTheBookkeepingSays) {
    const PauseCase& c = GetParam();
    TestEngine run;
    TimeScaleManager& manager = race_testing::buildTimeScaleManager(*run);
    run->bringToLife();
    run->setTimeScale(c.startScale);
    run.frames(1);

    // No frame passes between the steps, so no half second can run out among them.
    for (char step : c.steps)
        step == 'P' ? manager.Pause() : manager.Unpause();
    run.frames(1);
    EXPECT_FLOAT_EQ(run->timeScale(), c.scaleAfter);
    EXPECT_EQ(TimeScaleManager::isPause, c.pausedAfter);

    // With the frame above this makes 31, just past the 30 that half a second takes. The scale is
    // read again because clearing the flag must leave it alone.
    run.frames(30);
    EXPECT_FLOAT_EQ(run->timeScale(), c.scaleAfter);
    EXPECT_EQ(TimeScaleManager::isPause, c.pausedHalfASecondLater);
}

// The rows fit a single remembered scale that returns to 1 on a resume. In "PPU" the second pause
// remembers the 0 set by the first, so the resume gives back 0; another resume then finds 1.
INSTANTIATE_TEST_SUITE_P(
    TimeScaleManager, PauseSequences,
    ::testing::Values(PauseCase{"PauseThenResume", 1, "PU", 1, true, false},
                      PauseCase{"PauseAtHalfSpeedThenResume", 0.5f, "PU", 0.5f, true, false},
                      PauseCase{"PauseOnly", 1, "P", 0, true, true},
                      PauseCase{"TwoPausesOneResumeStaysFrozen", 1, "PPU", 0, true, false},
                      PauseCase{"TwoPausesTwoResumes", 1, "PPUU", 1, true, false},
                      PauseCase{"ThreePausesTwoResumesRunsAgain", 1, "PPPUU", 1, true, false},
                      PauseCase{"ResumeWithoutPauseGivesNormalSpeed", 0.5f, "U", 1, false, false}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// At 60 frames a second the flag must survive frame 29 and fall in frame 30. The scale, in
// contrast, is back at once, before any frame runs.
TEST(TimeScaleManager, PauseFlagClearsExactlyHalfASecondOfRealTimeAfterTheResume) {
    TestEngine run;
    TimeScaleManager& manager = race_testing::buildTimeScaleManager(*run);
    run->bringToLife();
    manager.Pause();
    run.frames(10);
    manager.Unpause();
    EXPECT_FLOAT_EQ(run->timeScale(), 1);
    EXPECT_TRUE(TimeScaleManager::isPause);
    run.frames(29);
    EXPECT_TRUE(TimeScaleManager::isPause);
    run.frames(1);
    EXPECT_FALSE(TimeScaleManager::isPause);
}

// The first resume's half second keeps running through the second pause: 12 frames before it and
// 18 after make 30. The flag falls while the scale is still held at 0, so the two can disagree.
TEST(TimeScaleManager, AnEarlierResumeClearsThePauseFlagOfAPauseBegunWithinItsHalfSecond) {
    TestEngine run;
    TimeScaleManager& manager = race_testing::buildTimeScaleManager(*run);
    run->bringToLife();
    manager.Pause();
    manager.Unpause();
    run.frames(12);
    manager.Pause();
    run.frames(18);
    EXPECT_FLOAT_EQ(run->timeScale(), 0);
    EXPECT_FALSE(TimeScaleManager::isPause);
}

// The remembered scale stays 1 and the flag stays down, so this change does not count as a pause.
TEST(TimeScaleManager, ChangeTimeScaleSetsItWithoutTouchingTheBookkeeping) {
    TestEngine run;
    TimeScaleManager& manager = race_testing::buildTimeScaleManager(*run);
    run->bringToLife();
    manager.ChangeTimeScale(0.25f);
    EXPECT_FLOAT_EQ(run->timeScale(), 0.25f);
    EXPECT_FLOAT_EQ(manager.actualTimeScale, 1);
    EXPECT_FALSE(TimeScaleManager::isPause);
}

TEST(TimeScaleManager, SceneLoadInTheMiddleOfAPauseStartsAtNormalSpeedAndUnpaused) {
    TestEngine run;
    run->setScenes({"race"}, [](platform::Engine& engine, int, const std::string&) {
        race_testing::buildTimeScaleManager(engine);
    });
    run->loadScene(0);
    // A Ref turns empty when its object is destroyed, which lets the test see below that the first
    // manager went with its scene.
    platform::Ref<TimeScaleManager> first = TimeScaleManager::instance.get();
    ASSERT_TRUE(first);
    first->Pause();
    run.frames(5);
    ASSERT_FLOAT_EQ(run->timeScale(), 0);

    // The flag is static and the scale belongs to the engine, so neither would reset merely
    // because the old manager is gone.
    run->loadScene(0);
    run.frames(1);
    TimeScaleManager* second = TimeScaleManager::instance.get();
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(first);
    EXPECT_FLOAT_EQ(run->timeScale(), 1);
    EXPECT_FALSE(TimeScaleManager::isPause);
    EXPECT_FLOAT_EQ(second->actualTimeScale, 1);
}

}  // namespace
