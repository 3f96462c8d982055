// The accessibility choices: what a first start takes from the device, what the store
// keeps, and the rows of the authored settings window that change them at once; reduced
// motion as the player meets it, a window shown whole in the frame it opens.

#include "windows/accessibility.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/render/sprite_renderer.h"
#include "platform/scene/scene_fixture.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_layout.h"
#include "racers/color_blind_mark.h"
#include "support/test_engine.h"
#include "windows/accessibility_switch.h"
#include "windows/authored_race.h"

namespace {

using starhop::Accessibility;

// One row of the table: what the store and the device hold beforehand, then the choices that must
// come out of them. An empty `stored` stands for a player who has chosen nothing yet. `textScale`
// is a percentage, while the presentation holds a factor, so 150 here is 1.5 there.
struct Start {
    const char* what;
    std::vector<std::pair<std::string, int>> stored;
    bool deviceReducesMotion;
    bool deviceWantsContrast;
    bool assist;
    int textScale;
    bool reduceMotion;
};

class Choices : public testing::TestWithParam<Start> {};

// The getters are read before Apply(), so each has to settle between store and device by itself;
// Apply() must then carry the same values to the presentation and to colorBlindAssistShown.
TEST_P(Choices, AreTheStoredOnesOrTheDevicesUntilThePlayerChooses) {
    const Start& start = GetParam();
    testing_support::TestEngine run(start.stored, false);
    // The device flags are set once the engine exists but before any choice is read, so the second
    // row passes only if the device is asked at reading time and not remembered from construction.
    run.device.reducedMotion = start.deviceReducesMotion;
    run.device.moreContrast = start.deviceWantsContrast;
    EXPECT_EQ(Accessibility::ColorBlindAssist(), start.assist);
    EXPECT_EQ(Accessibility::TextScale(), start.textScale);
    EXPECT_EQ(Accessibility::ReduceMotion(), start.reduceMotion);
    Accessibility::Apply();
    EXPECT_EQ(run->presentation().textScale, start.textScale / 100.0f);
    EXPECT_EQ(run->presentation().reduceMotion, start.reduceMotion);
    EXPECT_EQ(Accessibility::colorBlindAssistShown.get(), start.assist);
}

// A stored 0 differs from no entry: with both device flags on, the second row expects assistance
// and reduced motion, the third expects neither because the player turned them off. The last row
// stores 200, which must fall back to 100 and not to the nearest size.
INSTANTIATE_TEST_SUITE_P(
    Starts, Choices,
    testing::Values(
        Start{"a first start", {}, false, false, false, 100, false},
        Start{"a device that asks for less motion and more contrast",
              {},
              true,
              true,
              true,
              100,
              true},
        Start{"the player's choice over the device's",
              {{"ColorBlindAssist_SaveKey", 0}, {"ReduceMotion_SaveKey", 0}},
              true,
              true,
              false,
              100,
              false},
        Start{"choices made on a device that asks for nothing",
              {{"ColorBlindAssist_SaveKey", 1},
               {"ReduceMotion_SaveKey", 1},
               {"TextScale_SaveKey", 150}},
              false,
              false,
              true,
              150,
              true},
        Start{"a text size of 125", {{"TextScale_SaveKey", 125}}, false, false, false, 125, false},
        Start{"a text size the game does not offer",
              {{"TextScale_SaveKey", 200}},
              false,
              false,
              false,
              100,
              false}),
    [](const testing::TestParamInfo<Start>& testInfo) {
        // GoogleTest allows only letters, digits and underscores in these names, so the sentence
        // in `what` cannot serve; the index can, and it keeps the names unique. The second row
        // runs as Case1.
        return "Case" + std::to_string(testInfo.index);
    });

TEST(Choices, AStoredTextSizeTheGameDoesNotOfferIsNamedInTheDeveloperLog) {
    testing_support::TestEngine run({{"TextScale_SaveKey", 90}}, false);
    EXPECT_EQ(Accessibility::TextScale(), 100);
    // back() on an empty vector is undefined, so an empty log has to end the test here.
    ASSERT_FALSE(run.logLines.empty());
    EXPECT_NE(run.logLines.back().find("TextScale_SaveKey 90"), std::string::npos)
        << run.logLines.back();
}

// The authored race scene on its start screen, with the settings window open.
class SettingsRows : public testing::Test {
protected:
    explicit SettingsRows(std::vector<std::pair<std::string, int>> stored = {})
        : game(std::move(stored)) {
        game.frames(2);
        game.press("Settings.Open");
        // Lets the quarter-second opening animation run out before a row is pressed: 30 frames of
        // a 60th are half a second.
        game.frames(30);
    }

    starhop::AccessibilitySwitch& row(Accessibility::Choice choice) {
        for (auto* row : game.engine().findComponents<starhop::AccessibilitySwitch>())
            if (row->choice == choice)
                return *row;
        // A fatal assertion needs a function returning void, so the failure is only recorded and
        // the first row found is handed back to have something to return.
        ADD_FAILURE() << "no row for the choice";
        return *game.engine().findComponent<starhop::AccessibilitySwitch>();
    }
    void press(Accessibility::Choice choice) {
        auto* button = row(choice).getComponent<platform::Button>();
        ASSERT_NE(button, nullptr);
        // The press goes through the engine's input, so a button that refuses it fails here. The
        // assertion leaves only this helper; the calling test carries on.
        ASSERT_EQ(game.engine().input().press(*button), platform::InputRefusal::None);
        game.frames(1);
    }
    bool shownOn(Accessibility::Choice choice) {
        starhop::AccessibilitySwitch& r = row(choice);
        // Exactly one of the two pictures may be active; with that checked, objON alone tells the
        // state.
        EXPECT_NE(r.objON->activeSelf(), r.objOFF->activeSelf());
        return r.objON->activeSelf();
    }
    // One entry for each mark directly under an object named "Player", so comparing with a
    // one-element list also proves that there is exactly one such mark.
    std::vector<bool> marksShown() {
        std::vector<bool> shown;
        for (auto* mark : game.engine().findComponents<starhop::ColorBlindMark>())
            if (mark->transform().parent()->name() == "Player")
                shown.push_back(mark->getComponent<platform::SpriteRenderer>()->visible);
        return shown;
    }

    game_loop_testing::AuthoredRaceRun game;
};

TEST_F(SettingsRows, ColourBlindAssistanceIsStoredAndMarksThePlayerAtOnce) {
    EXPECT_FALSE(shownOn(Accessibility::Choice::colorBlindAssist));
    EXPECT_EQ(marksShown(), std::vector<bool>{false});
    press(Accessibility::Choice::colorBlindAssist);
    // The fallback of -1 tells a missing entry from a stored 0, which matters after the second
    // press: switching off must write 0.
    EXPECT_EQ(game.stored("ColorBlindAssist_SaveKey", -1), 1);
    EXPECT_TRUE(shownOn(Accessibility::Choice::colorBlindAssist));
    EXPECT_EQ(marksShown(), std::vector<bool>{true});
    press(Accessibility::Choice::colorBlindAssist);
    EXPECT_EQ(game.stored("ColorBlindAssist_SaveKey", -1), 0);
    EXPECT_EQ(marksShown(), std::vector<bool>{false});
}

// Three presses from 100 give 125, 150 and 100 again, so the last step checks the wrap. `size` is
// held across the presses, and its label must follow without the window being reopened.
TEST_F(SettingsRows, TheTextSizeGoesRoundItsThreeSizesAndEveryLabelFollows) {
    starhop::AccessibilitySwitch& size = row(Accessibility::Choice::textScale);
    EXPECT_EQ(size.value->text, "100%");
    for (int expected : {125, 150, 100}) {
        press(Accessibility::Choice::textScale);
        EXPECT_EQ(game.stored("TextScale_SaveKey", -1), expected);
        EXPECT_EQ(size.value->text, std::to_string(expected) + "%");
        EXPECT_EQ(game.engine().presentation().textScale, expected / 100.0f);
    }
}

TEST_F(SettingsRows, ReducedMotionIsStoredAndTakesEffectAtOnce) {
    EXPECT_FALSE(game.engine().presentation().reduceMotion);
    press(Accessibility::Choice::reduceMotion);
    EXPECT_EQ(game.stored("ReduceMotion_SaveKey", -1), 1);
    EXPECT_TRUE(shownOn(Accessibility::Choice::reduceMotion));
    EXPECT_TRUE(game.engine().presentation().reduceMotion);
}

// How the settings window stands in the frame its button was pressed, and in the frame it was
// closed, with and without reduced motion.
struct Motion {
    // Stored as 1 or 0, so the unreduced case is an explicit choice too and does not depend on the
    // device.
    bool reduced;
    float openedOpacity;  // of the panel, in the frame of the press
    // Whether the panel is still active right after the press on close: true while a closing
    // animation has yet to play, false when it goes at once.
    bool panelAfterClose;
};

class WindowMotion : public testing::TestWithParam<Motion> {};

TEST_P(WindowMotion, WithReducedMotionAWindowIsWholeInTheFrameItOpensAndGoneInTheFrameItCloses) {
    game_loop_testing::AuthoredRaceRun game({{"ReduceMotion_SaveKey", GetParam().reduced}});
    game.frames(2);
    game.press("Settings.Open");
    // Looked up once and asked again after closing, which works because closing deactivates the
    // panel and leaves the object in place.
    const platform::GameObject* panel = scene_testing::findObject(game.engine(), "SettingsPanel");
    ASSERT_NE(panel, nullptr);
    const platform::UiLayout layout = platform::layoutUi(game.engine(), 540, 960);
    const platform::UiElement* shown = nullptr;
    for (const platform::UiElement& element : layout.elements)
        if (element.object == panel)
            shown = &element;
    ASSERT_NE(shown, nullptr);
    EXPECT_NEAR(shown->opacity, GetParam().openedOpacity, 0.1f);
    if (GetParam().reduced) {
        EXPECT_FLOAT_EQ(shown->opacity, 1);
        // An element's own scale shows in its pixelsPerUnit, so equality with the layout's value
        // means the panel is not shrunk by an opening animation.
        EXPECT_FLOAT_EQ(shown->pixelsPerUnit, layout.pixelsPerUnit) << "at its full size";
    }
    game.press("Settings.Close");
    EXPECT_EQ(panel->activeSelf(), GetParam().panelAfterClose);
}

// A frame of a 60th of a second into the quarter-second animation, without.
INSTANTIATE_TEST_SUITE_P(Motions, WindowMotion,
                         testing::Values(Motion{false, 1.0f / 15, true}, Motion{true, 1, false}));

}  // namespace
