// Pointers as a backend hands them to the input gate, in screen points: the gate lays the
// interface out, finds what each lands on and turns away, with one traced reason, what a
// phone would not let through: an ad over everything, a window over the race, a closing
// window, a button that cannot be pressed, the banner.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "platform/ads/ad_network.h"
#include "platform/ads/ad_request.h"
#include "platform/input.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/tap_area.h"
#include "platform/ui/toggle.h"
#include "platform/ui/window_animator.h"
#include "support/test_engine.h"

namespace {

using platform::Vec2;

// On a screen of the reference resolution a point is a reference unit. Its centre is
// (540, 960); an element at (x, y) from it stands at (540 + x, 960 - y).
constexpr platform::ScreenShape kScreen{.width = 1080, .height = 1920};

// One refusal as the trace records it, held as a plain value so that whole lists of them can be
// compared.
struct Refused {
    std::string kind;
    std::string reason;
    std::string object;  // empty: none named
};

// GoogleTest finds this by argument-dependent lookup and uses it to show readable values when a
// comparison fails.
void PrintTo(const Refused& r, std::ostream* out) {
    *out << r.kind << " " << r.reason << " " << r.object;
}

bool operator==(const Refused& a, const Refused& b) {
    return a.kind == b.kind && a.reason == b.reason && a.object == b.object;
}

// A small interface in front of a race area that fills the screen: two buttons, one of them
// locked, and two windows that start closed. Listeners count what gets through, and the trace
// tells what was turned away, so a test can check both sides of a tap.
class Pointers : public testing::Test {
protected:
    Pointers() {
        platform::Engine& engine = *run;
        platform::GameObject& raceObject = engine.createObject("Race");
        stretch(raceObject);
        race = &raceObject.addComponent<platform::TapArea>();
        // Centred 300 units below the middle, at screen point (540, 1260), and reaching from 300
        // to 780 across and from 1180 to 1340 down.
        start = &button("Start", nullptr, {0, -300}, {480, 160});
        locked = &button("Locked", nullptr, {0, -600}, {480, 160});
        locked->interactable = false;

        settings = &window("Settings", {0, 0}, {800, 800});
        // The position is relative to the panel, whose centre is that of the screen, so the switch
        // stands at (540, 1160).
        platform::GameObject& motionObject =
            element("Motion", settings->panel.get(), {0, -200}, {400, 100});
        motion = &motionObject.addComponent<platform::Toggle>();

        rate = &window("Rate", {0, -100}, {600, 400});
        rate->clips = {{"Open", 0.25f, false, {}, {}},
                       {"Close", 0.25f, true, {}, {}},
                       {"CloseWithComment", 0.25f, true, {}, {}}};
        // The panel is 100 below the centre and the button 100 below that, so Send also stands at
        // (540, 1160), exactly over the settings window's switch. The test of the closing window
        // depends on this overlap.
        send = &button("Send", rate->panel.get(), {0, -100}, {300, 100});
        send->Clicked.add({}, [this] {
            ++sends;
            rate->Play("CloseWithComment");
        });

        race->PointerDown.add({}, [this] { ++taps; });
        start->Clicked.add({}, [this] { ++starts; });
        input().setScreen(kScreen);
        run.frames(1);
    }

    platform::Input& input() { return run->input(); }

    // Anchors at opposite corners tie the rectangle to the full extent of what it lies in, so no
    // size is set.
    void stretch(platform::GameObject& object) {
        auto& rect = object.addComponent<platform::RectTransform>();
        rect.anchorMin = {0, 0};
        rect.anchorMax = {1, 1};
    }
    // The position is an offset from the parent's centre with y pointing up, while screen points
    // count down from the top. A null parent makes a root object.
    platform::GameObject& element(const std::string& name, platform::GameObject* parent, Vec2 at,
                                  Vec2 size) {
        platform::GameObject& object = run->createObject(name, parent);
        object.transform().setLocalPosition({at.x, at.y, 0});
        object.addComponent<platform::RectTransform>().size = size;
        return object;
    }
    platform::Button& button(const std::string& name, platform::GameObject* parent, Vec2 at,
                             Vec2 size) {
        return element(name, parent, at, size).addComponent<platform::Button>();
    }
    platform::WindowAnimator& window(const std::string& name, Vec2 at, Vec2 size) {
        platform::GameObject& object = run->createObject(name);
        platform::GameObject& panel = element(name + "Panel", &object, at, size);
        // The animator sits on the outer object and only the panel is switched off, so the window
        // can be opened later by activating the panel.
        panel.setActive(false);
        auto& animator = object.addComponent<platform::WindowAnimator>();
        animator.panel = &panel;
        return animator;
    }
    // Opens the window and lets its animation end.
    void open(platform::WindowAnimator& animator) {
        animator.panel->setActive(true);
        animator.Play("Open");
        run.frames(20);
    }
    // With the default of 0 the ad can be closed at once; a larger value starts it in its
    // countdown. A failed ASSERT here leaves only this helper, and the calling test goes on.
    void showAd(double closableAfter = 0) {
        ASSERT_TRUE(run.ads->screen().present(
            platform::AdSource::Ads, platform::AdKind::Interstitial, std::nullopt,
            [this](bool) { ++adsEnded; }, closableAfter));
    }
    void showBanner() {
        run.ads->advertising().initialise("app");
        banner = run.ads->advertising().createBanner("banner", platform::BannerSize::Standard,
                                                     platform::BannerPosition::Bottom);
        banner->load(platform::AdRequest::Builder().build());
        banner->show();
        // The banner is not up as soon as it is asked for, so frames are run for it to load and
        // appear, and the check below confirms that it has.
        run.frames(120);
        ASSERT_TRUE(banner->onScreen());
    }

    // Gives each refusal traced since the test began, in order. The trace leaves the object out
    // when none is named, which becomes an empty string here.
    std::vector<Refused> refusals() const {
        std::vector<Refused> found;
        for (const auto& line : run.trace.events("input"))
            found.push_back({line["kind"], line["reason"], line.value("object", "")});
        return found;
    }

    // Declared first because the constructor body builds the scene through it, and because members
    // are destroyed in reverse order, so the banner handle is released before the engine goes.
    testing_support::TestEngine run{{}, true, platform::AdBehaviour{}};
    platform::TapArea* race = nullptr;
    platform::Button* start = nullptr;
    platform::Button* locked = nullptr;
    platform::WindowAnimator* settings = nullptr;
    platform::Toggle* motion = nullptr;
    platform::WindowAnimator* rate = nullptr;
    platform::Button* send = nullptr;
    std::shared_ptr<platform::BannerAd> banner;
    int taps = 0;
    int starts = 0;
    int sends = 0;
    int adsEnded = 0;
};

// What is put on the screen before the tap.
enum class Up { Nothing, Settings, Ad, AdCountingDown, Banner };

// One tap and its whole outcome. Without a refusal the trace must hold none, so a tap that lands
// nowhere and is not refused, as on a bare panel, is a case of its own.
struct PointerCase {
    std::string name;
    Up up;
    Vec2 at;
    std::string lands;  // the object pressed; empty: none
    std::optional<Refused> refused{};
};

void PrintTo(const PointerCase& c, std::ostream* out) {
    *out << c.name;
}

class PointerTable : public Pointers, public testing::WithParamInterface<PointerCase> {};

TEST_P(PointerTable, APointerGoesWhereAPhoneWouldSendIt) {
    const PointerCase& c = GetParam();
    switch (c.up) {
        case Up::Nothing:
            break;
        case Up::Settings:
            open(*settings);
            break;
        case Up::Ad:
            showAd();
            break;
        case Up::AdCountingDown:
            showAd(5);
            break;
        case Up::Banner:
            showBanner();
            break;
    }
    // The switch is judged by whether it changed, so the test does not depend on its starting
    // state.
    const bool motionWasOn = motion->isOn;
    const platform::PointerResult result = input().tap(c.at);
    // The tap reports at once what it landed on, but the listeners run in a frame, so the counters
    // can be read only after this.
    run.frames(2);
    EXPECT_EQ(result.pressed ? result.pressed->gameObject().name() : "", c.lands);
    // Each check works both ways: the element hit must react and the others must not.
    EXPECT_EQ(taps, c.lands == "Race" ? 1 : 0);
    EXPECT_EQ(starts, c.lands == "Start" ? 1 : 0);
    EXPECT_EQ(motion->isOn != motionWasOn, c.lands == "Motion");
    if (c.refused) {
        // The whole list is compared, so a second traced reason for the same tap would fail too.
        EXPECT_EQ(refusals(), std::vector<Refused>{*c.refused});
        EXPECT_EQ(result.refusal == platform::InputRefusal::None, false);
    } else {
        EXPECT_EQ(refusals(), std::vector<Refused>{});
    }
}

// The points follow from the layout: Locked, 600 below the centre, is at y = 960 + 600 = 1560. The
// settings panel spans 140 to 940 across and 560 to 1360 down, so (540, 1560) and (60, 200) lie
// outside it and are still refused as behind the window, a reason that comes before the button's
// own "not interactable". Buttons are refused as "press" and the race as "tap"; beneath an ad or
// on the banner no object is named.
INSTANTIATE_TEST_SUITE_P(
    Input, PointerTable,
    testing::Values(
        PointerCase{"OnAButton", Up::Nothing, {540, 1260}, "Start"},
        PointerCase{"OnTheRace", Up::Nothing, {100, 200}, "Race"},
        PointerCase{"OnAButtonThatCannotBePressed",
                    Up::Nothing,
                    {540, 1560},
                    "",
                    Refused{"press", "not interactable", "Locked"}},
        PointerCase{"OnTheWindowsToggle", Up::Settings, {540, 1160}, "Motion"},
        PointerCase{"OnTheWindowsPanel", Up::Settings, {540, 700}, ""},
        PointerCase{"OnAButtonBehindTheWindow",
                    Up::Settings,
                    {540, 1560},
                    "",
                    Refused{"press", "behind a window", "Locked"}},
        PointerCase{"OnTheRaceBehindTheWindow",
                    Up::Settings,
                    {60, 200},
                    "",
                    Refused{"tap", "behind a window", "Race"}},
        PointerCase{"UnderAnAd", Up::Ad, {540, 1260}, "", Refused{"tap", "ad on screen", ""}},
        PointerCase{"OnTheAdsCloseButton", Up::Ad, {1008, 72}, ""},
        PointerCase{"OnTheAdsCloseButtonInItsCountdown",
                    Up::AdCountingDown,
                    {1008, 72},
                    "",
                    Refused{"ad close", "close countdown", ""}},
        PointerCase{
            "OnTheBanner", Up::Banner, {540, 1850}, "", Refused{"tap", "on the banner", ""}}),
    [](const testing::TestParamInfo<PointerCase>& testInfo) { return testInfo.param.name; });

TEST_F(Pointers, TheAdsCloseButtonClosesTheAd) {
    showAd();
    EXPECT_TRUE(input().tap({1008, 72}).closedAd);
    run.frames(2);
    // The callback given when the ad was presented has run exactly once.
    EXPECT_EQ(adsEnded, 1);
    EXPECT_FALSE(run.ads->shownAd());
}

// The rate window's Send closes it with a clip of its own. Pressed again while the window
// fades, Send does nothing, and neither does the settings window's switch that the fading
// panel still covers; once it has gone the switch takes the press.
TEST_F(Pointers, AClosingWindowTakesNoPressAndCoversWhatLiesBehindUntilItHasGone) {
    open(*settings);
    // Opened second, the rate window lies in front of the settings window and covers part of its
    // panel.
    open(*rate);
    const Vec2 sendAt{540, 1160};
    ASSERT_EQ(input().tap(sendAt).pressed, send);
    // Long enough for the click to start the closing clip but not for the clip to end; the
    // assertion below makes sure the next tap falls in between.
    run.frames(6);
    ASSERT_TRUE(rate->closing());
    EXPECT_EQ(input().tap(sendAt).refusal, platform::InputRefusal::WindowClosing);
    run.frames(1);
    EXPECT_EQ(sends, 1);
    // The refused press must not fall through to the switch at the same point.
    EXPECT_FALSE(motion->isOn);
    EXPECT_EQ(refusals(), (std::vector<Refused>{{"press", "window closing", "Send"}}));

    // Where the fading panel does not reach, the settings window is the front one again.
    EXPECT_EQ(input().tap({540, 650}).refusal, platform::InputRefusal::None);
    // Lets the clip run out, after which the panel is inactive and no longer covers anything.
    run.frames(20);
    ASSERT_FALSE(rate->panel->activeInHierarchy());
    EXPECT_EQ(input().tap(sendAt).pressed, motion);
    run.frames(1);
    EXPECT_TRUE(motion->isOn);
}

TEST_F(Pointers, TakesOnePressAFrameAndTracesTheOther) {
    EXPECT_EQ(input().tap({540, 1260}).pressed, start);
    // No frame has run since the first tap, so this one is refused although the race lies free at
    // that point. The trace still names the race as what it would have hit.
    EXPECT_EQ(input().tap({100, 200}).refusal, platform::InputRefusal::AnotherPress);
    run.frames(1);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(refusals(), (std::vector<Refused>{{"tap", "another press this frame", "Race"}}));
}

}  // namespace
