// The connecting window: shown by activation, it reports the connection after its delay of
// scaled time, begins the race before it starts closing, and forgets old handlers each
// time it appears.

#include "race/connecting_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/window_animator.h"
#include "race/race_builders.h"
#include "race/time_scale_manager.h"
#include "support/test_engine.h"

namespace {

using starhop::ConnectingWindow;
using testing_support::TestEngine;

// Steps a connecting window frame by frame and checks when it reports, what it does to time and
// who hears it. A test shows the window by activating its object and then runs frames; listen()
// notes the frame of the report and whether the animator was already closing, while the run's
// trace supplies the window and connect lines. listen() has to come after the activation, because
// showing the window drops the handlers added before it.
class Connecting : public ::testing::Test {
protected:
    Connecting() {
        race_testing::buildTimeScaleManager(*run);
        run->bringToLife();
        object = &run->createObject("ConnectingWindow");
        // Hidden before the window is added to it, so that the window first appears at the test's
        // own setActive(true).
        object->setActive(false);
        platform::GameObject& panel = run->createObject("ConnectingPanel", object);
        window = &object->addComponent<ConnectingWindow>();
        window->WindowPanel = &panel;
        animator = &object->addComponent<platform::WindowAnimator>();
        animator->panel = &panel;
        window->WindowAnimator = animator;
    }

    // A handler that notes the frame of the connection, as the race controller's would.
    void listen() {
        ConnectingWindow::OnConnected->add(platform::HandlerKey{this, {}}, [this] {
            connectedOnFrame.push_back(static_cast<int>(run->clock().frame));
            closingWhenConnected = animator->state() == "Close";
        });
    }

    TestEngine run;
    platform::GameObject* object = nullptr;
    ConnectingWindow* window = nullptr;
    platform::WindowAnimator* animator = nullptr;
    std::vector<int> connectedOnFrame;
    // Starts true, so EXPECT_FALSE passes only if the handler ran and found the animator not yet
    // closing.
    bool closingWhenConnected = true;
};

TEST_F(Connecting, ReportsTheConnectionAfterItsDelayOfScaledTimeAndThenCloses) {
    run.frames(1);
    object->setActive(true);
    listen();
    EXPECT_FLOAT_EQ(run->timeScale(), 1);
    // Opened on frame 1 with a delay of 2.2 s, which is 132 frames at 60 a second: still silent at
    // frame 132, reported on frame 133.
    run.frames(131);
    EXPECT_TRUE(connectedOnFrame.empty());
    run.frames(1);
    EXPECT_EQ(connectedOnFrame, std::vector<int>{133});
    EXPECT_FALSE(closingWhenConnected);
    EXPECT_EQ(animator->state(), "Close");

    EXPECT_EQ(run.trace.events("connect").size(), 1u);
    const auto windows = run.trace.events("window");
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(windows[0]["type"], "ConnectingWindow");
    EXPECT_EQ(windows[0]["state"], "open");
    EXPECT_EQ(windows[0]["frame"], 1);
    EXPECT_EQ(windows[1]["state"], "close");
    EXPECT_EQ(windows[1]["frame"], 133);

    // Closing takes some frames more and hides only the panel; the window's own object stays
    // active.
    run.frames(15);
    EXPECT_FALSE(window->WindowPanel->activeSelf());
    EXPECT_TRUE(object->activeSelf());
}

TEST_F(Connecting, NeverReportsWhileTimeStandsStill) {
    run->setTimeScale(0);
    object->setActive(true);
    listen();
    run.frames(600);
    EXPECT_TRUE(connectedOnFrame.empty());
    run->setTimeScale(1);
    run.frames(131);
    EXPECT_TRUE(connectedOnFrame.empty());
    run.frames(1);
    EXPECT_EQ(connectedOnFrame.size(), 1u);
}

TEST_F(Connecting, ShowingTheWindowDoesNotPauseAndItsClosingResumesToNormalSpeed) {
    run->setTimeScale(0.5f);
    object->setActive(true);
    EXPECT_FLOAT_EQ(run->timeScale(), 0.5f);
    EXPECT_FALSE(starhop::TimeScaleManager::isPause);
    // At half speed 2.2 s of scaled time take 4.4 s, or 264 frames, so 265 leaves one to spare.
    // Closing sets the scale to 1, not back to 0.5.
    run.frames(265);
    EXPECT_FLOAT_EQ(run->timeScale(), 1);
}

TEST_F(Connecting, ShowingItAgainDropsTheHandlersAddedBefore) {
    object->setActive(true);
    listen();
    object->setActive(false);
    object->setActive(true);
    // The first showing's delayed call still reports; nobody hears it.
    run.frames(200);
    EXPECT_TRUE(connectedOnFrame.empty());
    EXPECT_EQ(run.trace.events("connect").size(), 2u);
}

}  // namespace
