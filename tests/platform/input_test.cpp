// The input gate: where each kind of input goes while an ad is on screen, while a window is
// up and while nothing is, one press a frame, and a back key that is quicker than a frame.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "platform/ads/ad_network.h"
#include "platform/input.h"
#include "platform/ui/button.h"
#include "platform/ui/tap_area.h"
#include "platform/ui/window_animator.h"
#include "support/test_engine.h"

namespace platform {
// gtest finds a printer by argument-dependent lookup, so this one has to stand in the enum's own
// namespace; without it a failed comparison would show a refusal as a bare number or as bytes.
// None gets its own word here, so describe is asked only about real refusals.
void PrintTo(InputRefusal refusal, std::ostream* out) {
    *out << (refusal == InputRefusal::None ? "taken" : describe(refusal));
}
}  // namespace platform

namespace {

using platform::InputRefusal;
using platform::Key;

// Whether the game saw the back key held in a frame.
class BackKeyProbe : public platform::Component {
public:
    int framesHeld = 0;

protected:
    // Samples the key once a frame, so the count is of frames in which the key was seen down, not
    // of presses: one press held for three frames adds 3.
    void onFrame() override {
        if (gameObject().engine().input().keyHeld(Key::Back))
            ++framesHeld;
    }
};

enum class Screen { NothingOpen, WindowOpen, AdOnScreen };
enum class Kind { PressOnStartScreen, PressOnWindow, TapKey, BackKey };

struct GateCase {
    std::string name;
    Kind kind;
    Screen screen;
    // Rows for the back key write None here, but backKeyDown hands the test no answer, so the
    // value is not compared for them.
    InputRefusal refusal;  // for presses and taps
    bool reaches;          // the press is clicked, the tap taps, the back key is held
    bool closesAd = false;
};

void PrintTo(const GateCase& c, std::ostream* out) {
    *out << c.name;
}

class Gate : public testing::Test {
protected:
    // The start button and the tap area have no parent, while the window's button lies under the
    // panel, so switching the panel is what opens and closes the window. The animator sits on the
    // window object above the panel and stays on an active object when the panel is off. The
    // closing frame lets the new objects run once before a test sends input.
    Gate() {
        platform::Engine& engine = *run;
        race = &engine.createObject("race").addComponent<platform::TapArea>();
        start = &engine.createObject("start").addComponent<platform::Button>();
        platform::GameObject& window = engine.createObject("window");
        panel = &engine.createObject("panel", &window);
        ok = &engine.createObject("ok", panel).addComponent<platform::Button>();
        animator = &window.addComponent<platform::WindowAnimator>();
        animator->panel = panel;
        panel->setActive(false);
        probe = &engine.createObject("probe").addComponent<BackKeyProbe>();
        race->PointerDown.add({}, [this] { ++taps; });
        start->Clicked.add({}, [this] { ++startClicks; });
        ok->Clicked.add({}, [this] { ++okClicks; });
        run.frames(1);
    }

    // Has to return void, as ASSERT_TRUE leaves the function with a plain return. A failure there
    // ends show alone, not the test that called it.
    void show(Screen screen) {
        if (screen == Screen::WindowOpen)
            panel->setActive(true);
        if (screen == Screen::AdOnScreen) {
            // The callback leaves its argument aside and only counts, so that a test can tell an
            // ad that ended once from one that ended twice or not at all.
            ASSERT_TRUE(run.ads->screen().present(platform::AdSource::Ads,
                                                  platform::AdKind::Interstitial, std::nullopt,
                                                  [this](bool) { ++adsEnded; }));
        }
    }
    platform::Input& input() { return run->input(); }

    testing_support::TestEngine run{{}, true, platform::AdBehaviour{}};
    platform::TapArea* race = nullptr;
    platform::Button* start = nullptr;
    platform::GameObject* panel = nullptr;
    platform::WindowAnimator* animator = nullptr;
    platform::Button* ok = nullptr;
    BackKeyProbe* probe = nullptr;
    int taps = 0;
    int startClicks = 0;
    int okClicks = 0;
    int adsEnded = 0;
};

class GateTable : public Gate, public testing::WithParamInterface<GateCase> {};

TEST_P(GateTable, SendsEachInputWhereAPhoneWould) {
    const GateCase& c = GetParam();
    // The row with the window under an ad needs both up, and show opens the panel only for
    // WindowOpen. Left closed, the button would be inactive, and the row would not be about the ad
    // alone.
    if (c.kind == Kind::PressOnWindow)
        panel->setActive(true);
    show(c.screen);
    // Stays empty for the back key, which makes the comparison further down skip those rows.
    std::optional<InputRefusal> refusal;
    switch (c.kind) {
        case Kind::PressOnStartScreen:
            refusal = input().press(*start);
            break;
        case Kind::PressOnWindow:
            refusal = input().press(*ok);
            break;
        case Kind::TapKey:
            refusal = input().tapKey();
            break;
        case Kind::BackKey:
            input().backKeyDown();
            break;
    }
    // A press is answered at once, but its click is looked for only after frames have run. The key
    // is let go after them, so it is down throughout both.
    run.frames(2);
    input().backKeyUp();
    if (refusal) {
        EXPECT_EQ(*refusal, c.refusal);
    }
    const int reached = c.kind == Kind::PressOnStartScreen ? startClicks
                        : c.kind == Kind::PressOnWindow    ? okClicks
                        : c.kind == Kind::TapKey           ? taps
                                                           : probe->framesHeld;
    // Asks whether the input arrived at all, not how often: a press clicks once, while a back key
    // held through the two frames counts 2.
    EXPECT_EQ(reached > 0, c.reaches);
    EXPECT_EQ(adsEnded, c.closesAd ? 1 : 0);
    // The ad has to outlive each input that is not meant to close it: PressUnderAnAd expects it
    // still shown, BackKeyClosesTheAd expects it gone, and rows without an ad expect none.
    EXPECT_EQ(run.ads->shownAd().has_value(), c.screen == Screen::AdOnScreen && !c.closesAd);
}

INSTANTIATE_TEST_SUITE_P(
    Input, GateTable,
    testing::Values(GateCase{"PressWithNothingOpen", Kind::PressOnStartScreen, Screen::NothingOpen,
                             InputRefusal::None, true},
                    GateCase{"PressBehindAWindow", Kind::PressOnStartScreen, Screen::WindowOpen,
                             InputRefusal::BehindWindow, false},
                    GateCase{"PressUnderAnAd", Kind::PressOnStartScreen, Screen::AdOnScreen,
                             InputRefusal::AdOnScreen, false},
                    GateCase{"PressOnTheWindow", Kind::PressOnWindow, Screen::WindowOpen,
                             InputRefusal::None, true},
                    GateCase{"PressOnTheWindowUnderAnAd", Kind::PressOnWindow, Screen::AdOnScreen,
                             InputRefusal::AdOnScreen, false},
                    GateCase{"TapKeyWithNothingOpen", Kind::TapKey, Screen::NothingOpen,
                             InputRefusal::None, true},
                    GateCase{"TapKeyBehindAWindow", Kind::TapKey, Screen::WindowOpen,
                             InputRefusal::BehindWindow, false},
                    GateCase{"TapKeyUnderAnAd", Kind::TapKey, Screen::AdOnScreen,
                             InputRefusal::AdOnScreen, false},
                    GateCase{"BackKeyWithNothingOpen", Kind::BackKey, Screen::NothingOpen,
                             InputRefusal::None, true},
                    GateCase{"BackKeyWithAWindowOpen", Kind::BackKey, Screen::WindowOpen,
                             InputRefusal::None, true},
                    GateCase{"BackKeyClosesTheAd", Kind::BackKey, Screen::AdOnScreen,
                             InputRefusal::None, false, true}),
    [](const testing::TestParamInfo<GateCase>& testInfo) { return testInfo.param.name; });

// Closed, the window fades out on screen for a while: a finger that lands where its
// buttons were presses nothing of it, and the race behind is the race's again.
TEST_F(Gate, AClosingWindowTakesNoInput) {
    panel->setActive(true);
    animator->Play("Open");
    run.frames(30);
    animator->Play("Close");
    // One frame gets the closing under way without finishing it. The assertion after it guards the
    // premise: with the panel already inactive, the refusal below would say nothing about a window
    // that is still fading.
    run.frames(1);
    ASSERT_TRUE(panel->activeInHierarchy()) << "still fading out";
    EXPECT_EQ(input().press(*ok), InputRefusal::WindowClosing);
    // Sent in the same frame as the refused press, and still taken: a refused press does not use
    // up the frame's one press.
    EXPECT_EQ(input().tapKey(), InputRefusal::None);
    run.frames(1);
    EXPECT_EQ(okClicks, 0);
    EXPECT_EQ(taps, 1);
}

TEST_F(Gate, TakesOnePressAFrame) {
    EXPECT_EQ(input().press(*start), InputRefusal::None);
    // The refusal comes before any frame has run, and a tap and a press share the one place. The
    // counts after the frame show that the refused ones were dropped, not kept for later: one
    // click, no tap.
    EXPECT_EQ(input().tapKey(), InputRefusal::AnotherPress);
    EXPECT_EQ(input().press(*start), InputRefusal::AnotherPress);
    run.frames(1);
    EXPECT_EQ(startClicks, 1);
    EXPECT_EQ(taps, 0);

    EXPECT_EQ(input().tapKey(), InputRefusal::None);
    run.frames(1);
    EXPECT_EQ(taps, 1);
}

TEST_F(Gate, ABackKeyLetGoWithinAFrameIsHeldInThatFrameOnly) {
    input().backKeyDown();
    input().backKeyUp();
    run.frames(3);
    // Down and up both came before a frame ran, so the press has to be remembered until one has
    // seen it; the two frames after that add nothing.
    EXPECT_EQ(probe->framesHeld, 1);

    input().backKeyDown();
    run.frames(3);
    input().backKeyUp();
    run.frames(2);
    // 1 from the quick press and 3 from the frames with the key down; the two frames after the
    // release add none.
    EXPECT_EQ(probe->framesHeld, 4) << "a key held down is held until let go";
}

TEST_F(Gate, ABackKeyThatClosedTheAdIsNotTheGamesUntilLetGo) {
    show(Screen::AdOnScreen);
    input().backKeyDown();
    run.frames(3);
    EXPECT_EQ(adsEnded, 1);
    EXPECT_FALSE(run.ads->shownAd());
    // The key stayed down in frames after the ad had ended, yet the game saw none of them: the
    // press belongs to the ad until it is released.
    EXPECT_EQ(probe->framesHeld, 0);
    // No frame runs between the release and the new press, so the release has to take effect at
    // once for the next frame to count.
    input().backKeyUp();
    input().backKeyDown();
    run.frames(1);
    EXPECT_EQ(probe->framesHeld, 1);
}

TEST_F(Gate, TheAdsCloseButtonClosesOnlyAnAdThatIsThere) {
    EXPECT_EQ(input().closeAd(), InputRefusal::NoAd);
    show(Screen::AdOnScreen);
    EXPECT_EQ(input().closeAd(), InputRefusal::None);
    // No frame has run since the first request, so the ad is still there but on its way out. The
    // second request adds no second end, as the count of 1 below shows.
    EXPECT_EQ(input().closeAd(), InputRefusal::AdClosing) << "it is closing already";
    run.frames(2);
    EXPECT_EQ(adsEnded, 1);
}

}  // namespace
