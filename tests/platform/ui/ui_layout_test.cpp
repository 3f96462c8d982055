// The interface's layout on any window: the reference resolution fits the window, anchors
// follow the edges, window animations scale and fade their panels, and pointers go to the
// front-most target with buttons before the tap area.

#include "platform/ui/ui_layout.h"
#include "platform/ui/layout_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/game_components.h"
#include "platform/scene/scene_error.h"
#include "platform/scene/scene_fixture.h"
#include "platform/ui/ad_banner.h"
#include "platform/ui/button.h"
#include "platform/ui/tap_area.h"
#include "platform/ui/window_animator.h"

using layout_testing::elementOf;
using layout_testing::expectRect;
using platform::layoutUi;
using platform::PixelRect;
using platform::pointerTargetAt;
using platform::UiLayout;
using scene_testing::findObject;
using scene_testing::SceneFixture;

namespace {

class Layout : public SceneFixture {
protected:
    void SetUp() override {
        // Positions are in reference units from the centre with y pointing up, and the order of
        // the objects is the order from back to front. "Group" has no RectTransform, so it moves
        // its children without being a rectangle for them; "Window" has none either and animates
        // its panel.
        files.write("scenes/menu.json", R"({"objects": [
            {"id": "tap", "name": "Tap", "components": [
                {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1]}},
                {"type": "TapArea"}]},
            {"id": "start", "name": "Start", "position": [0, -300, 0], "components": [
                {"type": "RectTransform", "fields": {"size": [480, 160]}},
                {"type": "Button"}]},
            {"id": "corner", "name": "Corner", "position": [-20, -20, 0], "components": [
                {"type": "RectTransform", "fields": {"size": [100, 100], "pivot": [1, 1],
                                                      "anchorMin": [1, 1], "anchorMax": [1, 1]}}]},
            {"id": "group", "name": "Group", "position": [100, 0, 0]},
            {"id": "strip", "name": "Strip", "parent": "group", "position": [10, 0, 0],
             "components": [{"type": "RectTransform", "fields": {"size": [40, 800]}}]},
            {"id": "foot", "name": "Foot", "parent": "strip", "components": [
                {"type": "RectTransform", "fields": {"size": [40, 40], "pivot": [0.5, 0],
                                                      "anchorMin": [0.5, 0], "anchorMax": [0.5, 0]}}]},
            {"id": "window", "name": "Window", "components": [
                {"type": "WindowAnimator", "fields": {"panel": "panel"}}]},
            {"id": "panel", "name": "Panel", "parent": "window", "components": [
                {"type": "RectTransform", "fields": {"size": [800, 400]}}]},
            {"id": "ok", "name": "Ok", "parent": "panel", "position": [0, -100, 0], "components": [
                {"type": "RectTransform", "fields": {"size": [200, 100]}},
                {"type": "Button"}]},
            {"id": "hidden", "name": "Hidden", "active": false, "components": [
                {"type": "RectTransform", "fields": {"size": [10, 10]}}]}
        ]})");
        loadScene("menu");
    }
};

// A window's size and the scale expected for it. The race tests below leave the scale at 0, as
// they do not read it.
struct Screen {
    int width;
    int height;
    float pixelsPerUnit;
};

TEST_F(Layout, FitsTheReferenceResolutionAndCentresByDefault) {
    // The scale is the smaller of width / 1080 and height / 1920. The first window has the
    // reference shape and gives 0.5; in the other two the height decides, 1080 / 1920 = 0.5625 and
    // 900 / 1920 = 0.46875.
    for (Screen screen :
         {Screen{540, 960, 0.5f}, Screen{1080, 1080, 0.5625f}, Screen{1600, 900, 0.46875f}}) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
        const UiLayout layout = layoutUi(*run, screen.width, screen.height);
        const float s = screen.pixelsPerUnit;
        EXPECT_FLOAT_EQ(layout.pixelsPerUnit, s);
        // The scene's y points up and the pixels' y down, so -300 becomes 300 below the centre,
        // less half the height of 160 to reach the top edge. On 540x960 that is 480 + 220 * 0.5 =
        // 590, and the button is 240 by 80.
        expectRect(elementOf(layout, "Start")->pixels,
                   {screen.width / 2.0f - 240 * s, screen.height / 2.0f + (300 - 80) * s, 480 * s,
                    160 * s});
        // Anchors from 0 to 1 stretch to the real window and not to the scaled reference, which on
        // 1600x900 would be just 1080 * 0.46875 = 506.25 pixels wide.
        expectRect(elementOf(layout, "Tap")->pixels,
                   {0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height)});
        // Its anchors and pivot are both the top-right corner, so -20, -20 sets its right and top
        // edges 20 units in; the left edge is then 20 + 100 = 120 units from the right.
        expectRect(elementOf(layout, "Corner")->pixels,
                   {screen.width - 120 * s, 20 * s, 100 * s, 100 * s});
    }
}

TEST_F(Layout, ChildrenHangInTheNearestRectangleAboveThem) {
    const UiLayout layout = layoutUi(*run, 1080, 1920);
    // The strip stands 110 right of the centre: its plain parent's offset and its own.
    expectRect(elementOf(layout, "Strip")->pixels, {540 + 110 - 20, 960 - 400, 40, 800});
    // "Foot" hangs from the strip's lower edge, not the screen's: the strip covers rows 560 to
    // 1360, and a pivot at the bottom puts the foot on rows 1320 to 1360.
    expectRect(elementOf(layout, "Foot")->pixels, {540 + 110 - 20, 960 + 400 - 40, 40, 40});
}

TEST_F(Layout, ListsActiveElementsBackToFrontUnlessAskedForAll) {
    const UiLayout shown = layoutUi(*run, 540, 960);
    std::vector<std::string> names;
    for (const auto& element : shown.elements)
        names.push_back(element.object->name());
    // Parents come before their children, so a child is drawn over its parent. "Group" and
    // "Window" are missing because they have no RectTransform, and "Hidden" because it is
    // inactive.
    EXPECT_EQ(names,
              (std::vector<std::string>{"Tap", "Start", "Corner", "Strip", "Foot", "Panel", "Ok"}));
    EXPECT_EQ(elementOf(shown, "Hidden"), nullptr);
    // The pointer leads into a temporary layout that lives until the end of the statement. It can
    // be compared with null here but must not be kept; the tests that read several elements hold
    // the layout in a variable.
    EXPECT_NE(elementOf(layoutUi(*run, 540, 960, {.includeInactive = true}), "Hidden"), nullptr);
}

TEST_F(Layout, AWindowOpeningGrowsAndFadesInItsPanelWithItsContents) {
    auto* animator = findObject(*run, "Window")->getComponent<platform::WindowAnimator>();
    animator->Play("Open");
    // The second argument is frames per second: 5 frames at 40 a second take 0.125 s. Time has to
    // pass before the layout is made, because the layout shows the animation as it stands at that
    // moment.
    run.frames(5, 40);  // half of the quarter second that "Open" lasts
    const UiLayout half = layoutUi(*run, 1080, 1920);
    const auto* panel = elementOf(half, "Panel");
    EXPECT_NEAR(panel->opacity, 0.5f, 1e-3f);
    // Half-way the panel is at 0.9 of its size, 800 by 400 becoming 720 by 360, and it grows about
    // its own centre, which stays at 540, 960.
    expectRect(panel->pixels, {540 - 360, 960 - 180, 720, 360});
    const auto* ok = elementOf(half, "Ok");
    EXPECT_NEAR(ok->opacity, 0.5f, 1e-3f);
    EXPECT_NEAR(ok->pixelsPerUnit, 0.9f, 1e-3f);
    // The panel's scale reaches the button's offset as well as its size: 100 below the centre
    // becomes 90, and 200 by 100 becomes 180 by 90. Scaling the size alone would let the button
    // drift within the panel as it opens.
    expectRect(ok->pixels, {540 - 90, 960 + 90 - 45, 180, 90});

    // With these ten frames 0.375 s have gone by, more than the 0.25 s of the opening, so the
    // panel has come to rest at full size: 540 - 400 = 140 and 960 - 200 = 760.
    run.frames(10, 40);
    expectRect(elementOf(layoutUi(*run, 1080, 1920), "Panel")->pixels, {140, 760, 800, 400});
    animator->Play("Close");
    run.frames(5, 40);
    EXPECT_NEAR(elementOf(layoutUi(*run, 1080, 1920), "Panel")->opacity, 0.5f, 1e-3f);
}

// With no pixels to stand on, the layout lists no elements at all instead of rectangles shrunk to
// nothing.
TEST_F(Layout, AWindowOfSizeZeroHasNoElements) {
    EXPECT_TRUE(layoutUi(*run, 0, 0).elements.empty());
}

struct Press {
    const char* where;
    float x;
    float y;
    const char* lands;  // the object whose target takes it, or "" for none
};

// The panel covers rows 760 to 1160, so the press on the start button at row 1260 and the one at
// 100, 100 are both off it, and still neither reaches what is behind. A window on screen blocks
// the whole screen, not just the area of its panel.
TEST_F(Layout, AWindowOnScreenTakesEveryPointerFromWhatLiesBehindIt) {
    const UiLayout layout = layoutUi(*run, 1080, 1920);
    // "Ok" is centred 100 units below the panel's centre, at row 1060 and 50 either way; the third
    // press is on the panel but 200 pixels to the right of the button's edge.
    const Press presses[] = {
        {"on the start button behind the window", 540, 960 + 300, ""},
        {"on the window's button", 540, 960 + 100, "Ok"},
        {"on the window's panel, off its button", 540 + 300, 960, ""},
        {"off the window, where the tap area is", 100, 100, ""},
        {"off the screen", -10, 5000, ""},
    };
    for (const Press& press : presses) {
        SCOPED_TRACE(press.where);
        platform::Component* target = pointerTargetAt(layout, press.x, press.y);
        EXPECT_EQ(target ? target->gameObject().name() : "", press.lands);
    }
}

TEST_F(Layout, PointersGoToTheFrontMostTargetButtonsBeforeTheTapArea) {
    platform::GameObject* panel = scene_testing::findObject(*run, "Panel");
    ASSERT_NE(panel, nullptr);
    // Hiding the panel is enough to let pointers through again, though the "Window" object above
    // it stays active. It has to happen before the layout is made, since an existing layout would
    // still list the panel.
    panel->setActive(false);
    const UiLayout layout = layoutUi(*run, 1080, 1920);
    const Press presses[] = {
        {"on the start button", 540, 960 + 300, "Start"},
        {"off every button", 100, 100, "Tap"},
        {"off the screen", -10, 5000, ""},
    };
    for (const Press& press : presses) {
        SCOPED_TRACE(press.where);
        platform::Component* target = pointerTargetAt(layout, press.x, press.y);
        EXPECT_EQ(target ? target->gameObject().name() : "", press.lands);
    }
}

// "Tap" comes later in the scene and so stands in front of the button, over the whole screen. The
// press at the centre is on both and goes to the button all the same; the one at 10, 10 is on the
// tap area alone.
TEST_F(SceneFixture, AButtonBehindTheTapAreaStillTakesThePointer) {
    files.write("scenes/over.json", R"({"objects": [
        {"id": "start", "name": "Start", "components": [
            {"type": "RectTransform", "fields": {"size": [480, 160]}}, {"type": "Button"}]},
        {"id": "tap", "name": "Tap", "components": [
            {"type": "RectTransform", "fields": {"size": [1080, 1920]}}, {"type": "TapArea"}]}
    ]})");
    loadScene("over");
    const UiLayout layout = layoutUi(*run, 1080, 1920);
    platform::Component* onButton = pointerTargetAt(layout, 540, 960);
    platform::Component* offButton = pointerTargetAt(layout, 10, 10);
    // Stops here if either press found nothing, as the next lines follow both pointers.
    ASSERT_TRUE(onButton && offButton);
    EXPECT_EQ(onButton->gameObject().name(), "Start");
    EXPECT_EQ(offButton->gameObject().name(), "Tap");
}

class BadAnchors : public SceneFixture, public testing::WithParamInterface<const char*> {};

// The parameter is the raw text of the RectTransform's fields, set into an otherwise plain scene,
// so the anchors are the one thing the load can refuse.
TEST_P(BadAnchors, AreRefusedAtLoad) {
    files.write("scenes/bad.json", std::string(R"({"objects": [{"id": "x", "components": [)") +
                                       R"({"type": "RectTransform", "fields": {)" + GetParam() +
                                       "}}]}]}");
    run->setScenes({"bad"}, loader.builder());
    try {
        run->loadScene(0);
        FAIL() << "the anchors were accepted";
    } catch (const platform::SceneError& error) {
        EXPECT_NE(std::string(error.what()).find("anchorMin and anchorMax are fractions"),
                  std::string::npos)
            << error.what();
    }
}

// The first case goes below 0 and the second above 1. The third stays between 0 and 1 but has its
// left anchor at 0.8 and its right at 0.2, so the range alone would not catch it.
INSTANTIATE_TEST_SUITE_P(OutsideTheParentOrCrossed, BadAnchors,
                         testing::Values(R"("anchorMin": [-0.1, 0])", R"("anchorMax": [1, 1.5])",
                                         R"("anchorMin": [0.8, 0], "anchorMax": [0.2, 1])"));

// The race scene as shipped, on a phone-shaped, a square and a landscape window.
class RaceLayout : public testing::Test {
protected:
    void SetUp() override {
        // The components are registered before the scene is loaded, because the loader looks up
        // the types the scene names in this registry. The frame at the end lets the scene's
        // objects start before anything is laid out.
        starhop::app::registerGameComponents(registry);
        loader.install(*run);
        run->loadScene(0);
        run.frames(1);
    }

    // The lesson learnt and the policy accepted: no window is up.
    testing_support::TestEngine run{{{"saveKey", 1}, {"PrivacyAgree_SaveKey", 1}}, false};
    // Members are built in the order they are declared, so assets and registry must stay above the
    // loader, which is constructed from them.
    platform::Assets assets;
    platform::ComponentRegistry registry;
    platform::SceneLoader loader{assets, registry};
    const Screen screens[3] = {{540, 960, 0}, {1080, 1080, 0}, {1600, 900, 0}};
};

// Every window shown: no button may fall off the screen.
TEST_F(RaceLayout, KeepsEveryButtonOnScreenOnAnyWindowShape) {
    for (Screen screen : screens) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
        // Inactive objects are laid out too, so the buttons of closed windows are checked without
        // opening them one by one.
        const UiLayout layout =
            layoutUi(*run, screen.width, screen.height, {.includeInactive = true});
        int buttons = 0;
        for (const auto& element : layout.elements) {
            if (!element.object->getComponent<platform::Button>())
                continue;
            ++buttons;
            SCOPED_TRACE(element.object->name());
            const PixelRect& r = element.pixels;
            EXPECT_GE(r.x, 0);
            EXPECT_GE(r.y, 0);
            EXPECT_LE(r.x + r.w, screen.width);
            EXPECT_LE(r.y + r.h, screen.height);
        }
        // Guards against passing for want of buttons, as would happen if the lookup by component
        // stopped finding them.
        EXPECT_GT(buttons, 0);
    }
}

// Every window shown: nothing a pointer presses lies under the banner's strip.
TEST_F(RaceLayout, KeepsEveryButtonClearOfTheBannerOnAnyScreenShape) {
    const Screen shapes[] = {
        {540, 960, 0}, {390, 844, 0}, {1170, 2532, 0}, {1080, 1920, 0}, {1920, 1080, 0}};
    for (Screen screen : shapes) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
        const PixelRect strip = platform::layoutBanner(screen.width, screen.height).strip;
        const UiLayout layout =
            layoutUi(*run, screen.width, screen.height, {.includeInactive = true});
        int pressable = 0;
        for (const auto& element : layout.elements) {
            const auto* target = element.object->getComponent<platform::PointerTarget>();
            // The tap area is let off because it fills the screen and so must lie under the strip;
            // the others are held to the rule whatever kind of pointer target they are.
            if (!target || element.object->getComponent<platform::TapArea>())
                continue;
            PixelRect r = element.pixels;
            if (element.clipped) {
                // Only what its scroll view shows of it can be pressed.
                const float bottom = std::min(r.y + r.h, element.clip.y + element.clip.h);
                // The lower edge is worked out first, from the element's own top, since this line
                // changes it. An element on rows 700 to 900 in a view on rows 750 to 850 is left
                // with 750 to 850, a height of 100.
                r.y = std::max(r.y, element.clip.y);
                r.h = bottom - r.y;
            }
            // An element scrolled wholly out of its view comes out with no height or less: on rows
            // 900 to 1000 under a view that ends at 850, it has 850 - 900 = -50. It cannot be
            // pressed, so it is neither checked nor counted.
            if (r.h <= 0)
                continue;
            ++pressable;
            EXPECT_LE(r.y + r.h, strip.y) << element.object->name() << " reaches "
                                          << r.y + r.h - strip.y << " px into the strip";
        }
        EXPECT_GT(pressable, 0);
    }
}

// Inactive objects are left out here, since an open window would take the pointer before the tap
// area. The presses are two pixels in from the edges, which on the landscape window is far outside
// the area the scaled reference covers.
TEST_F(RaceLayout, ATapInAnyCornerOfTheWindowReachesTheTapArea) {
    for (Screen screen : screens) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
        const UiLayout layout = layoutUi(*run, screen.width, screen.height);
        const float right = screen.width - 2.0f;
        const float bottom = screen.height - 2.0f;
        for (auto [x, y] :
             {std::pair{2.0f, 2.0f}, {right, 2.0f}, {2.0f, bottom}, {right, bottom}}) {
            platform::Component* target = pointerTargetAt(layout, x, y);
            EXPECT_TRUE(target && dynamic_cast<platform::TapArea*>(target)) << x << "," << y;
        }
    }
}

}  // namespace
