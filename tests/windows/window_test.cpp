// The window base: every open pauses the game once, every close resumes it, and the panel
// is shown and hidden either at once or by the window's animations in real time.

#include "windows/window.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/ui/window_animator.h"
#include "race/race_builders.h"
#include "race/time_scale_manager.h"
#include "support/test_engine.h"
#include "windows/last_chance.h"
#include "windows/win.h"

namespace {

using testing_support::TestEngine;

class Windows : public ::testing::Test {
protected:
    // The manager that pauses and resumes is built before the engine starts, and each test then
    // adds its windows to the running scene.
    Windows() {
        race_testing::buildTimeScaleManager(*run);
        run->bringToLife();
    }

    // A window on its own object with its panel beneath, hidden.
    template <class W>
    W& window(const std::string& name, bool animated) {
        platform::GameObject& object = run->createObject(name);
        W& made = object.addComponent<W>();
        platform::GameObject& panel = run->createObject(name + "Panel", &object);
        panel.setActive(false);
        made.WindowPanel = &panel;
        // A window without an animator keeps none set, and that alone decides whether its panel
        // switches at once or is left to the animation.
        if (animated) {
            auto& animator = object.addComponent<platform::WindowAnimator>();
            animator.panel = &panel;
            made.WindowAnimator = &animator;
        }
        return made;
    }

    // The opens and closes in the order they happened, each as the window's type and its new
    // state.
    std::vector<std::pair<std::string, std::string>> traced() const {
        std::vector<std::pair<std::string, std::string>> lines;
        for (const auto& line : run.trace.events("window"))
            lines.emplace_back(line["type"], line["state"]);
        return lines;
    }

    TestEngine run;
};

TEST_F(Windows, OpeningAnOpenWindowDoesNothingAndDoesNotPauseAgain) {
    starhop::Win& win = window<starhop::Win>("Win", true);
    // A scale other than 1 tells a restored value from one that was merely reset to normal.
    run->setTimeScale(0.5f);
    win.Open();
    EXPECT_TRUE(win.isOpen());
    EXPECT_FLOAT_EQ(run->timeScale(), 0);
    // A few frames move the animation on, so a restart by the second Open would show as progress
    // back at 0.
    run.frames(3);
    win.Open(2.0f);
    // The speed of the second call is dropped as well: 1 remains from the first, not 2.
    EXPECT_FLOAT_EQ(win.WindowAnimator->speed, 1.0f);
    EXPECT_GT(win.WindowAnimator->progress(), 0.0f);

    win.Close();
    EXPECT_FALSE(win.isOpen());
    // A second pause would have remembered 0.
    EXPECT_FLOAT_EQ(run->timeScale(), 0.5f);
    EXPECT_EQ(traced(), (std::vector<std::pair<std::string, std::string>>{{"Win", "open"},
                                                                          {"Win", "close"}}));
}

TEST_F(Windows, ClosingAClosedWindowStillResumesTheGame) {
    starhop::Win& win = window<starhop::Win>("Win", false);
    starhop::LastChance& lastChance = window<starhop::LastChance>("LastChance", false);
    lastChance.Open();
    ASSERT_FLOAT_EQ(run->timeScale(), 0);

    // This window was never opened, yet its close gives back the pause that the other one took.
    // Pauses are not tied to the window that made them, so an extra close can set the game running
    // beneath an open window.
    win.Close();
    EXPECT_FLOAT_EQ(run->timeScale(), 1);
    EXPECT_TRUE(lastChance.isOpen());
    EXPECT_EQ(traced(), (std::vector<std::pair<std::string, std::string>>{{"LastChance", "open"},
                                                                          {"Win", "close"}}));
}

TEST_F(Windows, ANegativeSpeedPlaysTheAnimationForwardAtTheSameMagnitude) {
    starhop::Win& win = window<starhop::Win>("Win", true);
    win.Open(-2.0f);
    EXPECT_FLOAT_EQ(win.WindowAnimator->speed, 2.0f);
    EXPECT_EQ(win.WindowAnimator->state(), "Open");
    // The standard "Open" lasts 0.25 s at speed 1.
    run.frames(8);
    // At speed 2 the animation needs 0.125 s. A frame is a sixtieth of a second, so that is 7.5
    // frames and the eighth completes it.
    EXPECT_FLOAT_EQ(win.WindowAnimator->progress(), 1.0f);

    win.Close(-0.5f);
    EXPECT_FLOAT_EQ(win.WindowAnimator->speed, 0.5f);
    EXPECT_EQ(win.WindowAnimator->state(), "Close");
}

TEST_F(Windows, WithoutAnAnimatorThePanelShowsAndHidesAtOnce) {
    starhop::Win& win = window<starhop::Win>("Win", false);
    win.Open();
    EXPECT_TRUE(win.WindowPanel->activeSelf());
    win.Close();
    EXPECT_FALSE(win.WindowPanel->activeSelf());
}

TEST_F(Windows, WithAnAnimatorOnlyTheCloseAnimationHidesThePanelInRealTime) {
    starhop::Win& win = window<starhop::Win>("Win", true);
    win.Open();
    // No frame has run yet: the panel is shown by Open itself, and the animation only plays on it
    // afterwards.
    EXPECT_TRUE(win.WindowPanel->activeSelf());
    // The game is paused: the animation runs on real time all the same.
    run.frames(15);
    EXPECT_FALSE(win.WindowAnimator->playing());

    win.Close();
    // Close has just set the game running again. Stopping it by hand proves that the closing
    // animation does not depend on game time.
    run->setTimeScale(0);
    EXPECT_TRUE(win.WindowPanel->activeSelf());
    // The animation takes 0.25 s, which is 15 frames. After 14 the panel must still be there, and
    // the next one hides it.
    run.frames(14);
    EXPECT_TRUE(win.WindowPanel->activeSelf());
    run.frames(1);
    EXPECT_FALSE(win.WindowPanel->activeSelf());
}

TEST_F(Windows, CloseMainEventResumesAndLeavesThePanelAndTheAnimationAlone) {
    // CloseMainEvent is called from within a window, so a small derived class makes it reachable
    // here.
    class SelfClosing : public starhop::Window {
    public:
        void Finish() { CloseMainEvent(); }
    };
    SelfClosing& rate = window<SelfClosing>("Rate", true);
    rate.Open();
    // Twenty frames are more than the 15 of the opening animation, so it is at rest when the
    // window finishes.
    run.frames(20);
    rate.Finish();
    EXPECT_FALSE(rate.isOpen());
    EXPECT_FLOAT_EQ(run->timeScale(), 1);
    // The state would be "Close" had the ordinary closing run; hiding the panel is left to the
    // window that calls CloseMainEvent.
    EXPECT_EQ(rate.WindowAnimator->state(), "Open");
    EXPECT_TRUE(rate.WindowPanel->activeSelf());
}

struct TwoWindowsCase {
    const char* name;
    // True closes the windows in the order they were opened, false in the reverse order.
    bool closeFirstOpenedFirst;
};

class TwoWindows : public Windows, public ::testing::WithParamInterface<TwoWindowsCase> {};

TEST_P(TwoWindows, GameRunsAgainOnlyWhenBothHaveClosed) {
    starhop::Win& win = window<starhop::Win>("Win", true);
    starhop::LastChance& lastChance = window<starhop::LastChance>("LastChance", true);
    win.Open();
    lastChance.Open();
    ASSERT_FLOAT_EQ(run->timeScale(), 0);

    // Win and LastChance are different types, so both sides are cast to the base to give the
    // conditional one common type.
    starhop::Window& first = GetParam().closeFirstOpenedFirst
                                 ? static_cast<starhop::Window&>(win)
                                 : static_cast<starhop::Window&>(lastChance);
    starhop::Window& second = &first == &win ? static_cast<starhop::Window&>(lastChance)
                                             : static_cast<starhop::Window&>(win);
    // Two opens took two pauses and this close returns one of them, so the scale has to stay at 0
    // whichever window goes first.
    first.Close();
    run.frames(1);
    EXPECT_FLOAT_EQ(run->timeScale(), 0);
    second.Close();
    // The frame lets anything that works once a frame act before the scale is read.
    run.frames(1);
    EXPECT_FLOAT_EQ(run->timeScale(), 1);
}

INSTANTIATE_TEST_SUITE_P(Windows, TwoWindows,
                         ::testing::Values(TwoWindowsCase{"FirstOpenedClosesFirst", true},
                                           TwoWindowsCase{"LastOpenedClosesFirst", false}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(Windows, WinAndLastChancePublishThemselvesAndLastChanceOpensThroughTheBase) {
    starhop::Win& win = window<starhop::Win>("Win", false);
    starhop::LastChance& lastChance = window<starhop::LastChance>("LastChance", false);
    // Both instances are set as soon as the components exist, before any window has been opened.
    EXPECT_EQ(starhop::Win::instance.get(), &win);
    EXPECT_EQ(starhop::LastChance::instance.get(), &lastChance);

    lastChance.Open();
    EXPECT_TRUE(lastChance.isOpen());
    EXPECT_TRUE(lastChance.WindowPanel->activeSelf());
    EXPECT_FLOAT_EQ(run->timeScale(), 0);

    // The argument is the number of racers ahead, so 2 makes the player third.
    win.OnWin(2);
    EXPECT_EQ(win.place(), 3);
}

}  // namespace
