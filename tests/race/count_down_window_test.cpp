// The pre-race countdown: one number a second of real time, also while the game is
// paused, then the panel goes.

#include "race/count_down_window.h"

#include <gtest/gtest.h>

#include "platform/ui/text.h"
#include "support/test_engine.h"

namespace {

using starhop::CountDownWindow;
using testing_support::TestEngine;

// Runs a countdown on a live object and checks its label frame by frame, then the order of its
// ending: CountIsFinished is raised while the panel still exists, and the panel is gone
// afterwards. The fixture's handler counts the calls and looks at the panel at that moment.
class CountDown : public ::testing::Test {
protected:
    CountDown() {
        object = &run->createObject("CountDown");
        label = &object->addComponent<platform::Text>();
        countDown = &object->addComponent<CountDownWindow>();
        countDown->currentNumberText = label;
        countDown->CountIsFinished.add(platform::HandlerKey{this, {}}, [this] {
            ++finished;
            panelThereWhenFinished = static_cast<bool>(panel);
        });
        panel = object;
    }

    TestEngine run;
    platform::GameObject* object = nullptr;
    platform::Text* label = nullptr;
    CountDownWindow* countDown = nullptr;
    // A reference that tests false once the object is destroyed, which the plain pointer above
    // cannot tell.
    platform::Ref<platform::GameObject> panel;
    int finished = 0;
    bool panelThereWhenFinished = false;
};

TEST_F(CountDown, ShowsEachNumberForOneSecondOfRealTimeWhileThePauseHoldsTime) {
    run->setTimeScale(0);
    run.frames(1);
    countDown->Execution();
    EXPECT_EQ(label->text, "3");
    // A number stands for 60 frames: 59 leave it in place and the 60th changes it, so counting
    // from 3 ends on frame 180.
    run.frames(59);
    EXPECT_EQ(label->text, "3");
    run.frames(1);
    EXPECT_EQ(label->text, "2");
    run.frames(59);
    EXPECT_EQ(label->text, "2");
    run.frames(1);
    EXPECT_EQ(label->text, "1");
    run.frames(59);
    EXPECT_TRUE(panel);
    EXPECT_EQ(finished, 0);
    run.frames(1);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(panelThereWhenFinished);
    EXPECT_FALSE(panel);
}

TEST_F(CountDown, CountsFromItsOwnNumber) {
    // Set before Execution(), which shows this number at once; from 1 the count ends after 60
    // frames.
    countDown->currentNumber = 1;
    countDown->Execution();
    EXPECT_EQ(label->text, "1");
    run.frames(60);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(panel);
}

TEST_F(CountDown, AHiddenPanelDoesNotCount) {
    object->setActive(false);
    countDown->Execution();
    // Longer than the 180 frames a visible countdown from 3 would need.
    run.frames(240);
    EXPECT_TRUE(panel);
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(countDown->currentNumber, 3);
}

}  // namespace
