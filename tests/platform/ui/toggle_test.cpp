// Toggles: a pointer going down flips one that is interactable, its graphic shows exactly
// while it is on, and every change runs the bindings of the scene data.

#include "platform/ui/toggle.h"

#include <gtest/gtest.h>

#include "platform/scene/scene_error.h"
#include "platform/scene/scene_fixture.h"
#include "platform/ui/button.h"

using platform::Toggle;
using scene_testing::findObject;
using scene_testing::journal;
using scene_testing::SceneFixture;

namespace {

// A component of the scene that holds toggles in its fields, as a window does.
class Holder : public platform::Component {
public:
    platform::Ref<Toggle> agree;
    platform::Ref<Toggle> unused;
};

class Toggles : public SceneFixture {
protected:
    // The registry lets scene data fill the two fields; addToggleField() makes them known by name
    // to isToggleField() and findToggleHeldIn(). Both are needed before load(), whose scenes may
    // contain a Holder.
    void SetUp() override {
        registry.component<Holder>("Holder")
            .field("agree", &Holder::agree)
            .field("unused", &Holder::unused);
        platform::addToggleField<Holder>("Holder.agree", &Holder::agree);
        platform::addToggleField<Holder>("Holder.unused", &Holder::unused);
    }

    // The text goes into the list after the controller and a comma, so it must hold at least one
    // object and no comma at its end. The controller is there for bindings that target ctl.
    void load(const std::string& objects) {
        files.write("scenes/menu.json", R"({"objects": [
            {"id": "controller", "components": [{"type": "Controller", "id": "ctl"}]},
            )" + objects + "]}");
        loadScene("menu");
    }
    // The marks of switch and hiddenSwitch are authored the wrong way round: one active under a
    // toggle that is off, the other inactive under one that is on. A test can thus tell that the
    // toggle has set them.
    void loadSwitches() {
        load(R"(
            {"id": "holder", "components": [{"type": "Holder",
                "fields": {"agree": "hiddenSwitch", "unused": null}}]},
            {"id": "switch", "components": [{"type": "Toggle", "fields": {"graphic": "mark",
                "onValueChanged": [{"target": "ctl", "handler": "Controller.StartGame"},
                                   {"target": "ctl", "handler": "Controller.SetLevel",
                                    "arg": 2}]}}]},
            {"id": "mark", "parent": "switch", "components": [{"type": "Image"}]},
            {"id": "locked", "components": [{"type": "Toggle",
                "fields": {"isOn": true, "interactable": false, "graphic": "lockedMark"}}]},
            {"id": "lockedMark", "parent": "locked", "components": [{"type": "Image"}]},
            {"id": "panel", "active": false},
            {"id": "hiddenSwitch", "parent": "panel", "components": [{"type": "Toggle",
                "fields": {"isOn": true, "graphic": "hiddenMark"}}]},
            {"id": "hiddenMark", "parent": "hiddenSwitch", "active": false,
             "components": [{"type": "Image"}]}
        )");
    }

    Toggle& toggle(const std::string& name) {
        return *findObject(*run, name)->getComponent<Toggle>();
    }
    // The object's own flag, whatever its parents are: a mark may count as shown under an inactive
    // panel.
    bool shown(const std::string& name) { return findObject(*run, name)->activeSelf(); }
    void pointerDown(Toggle& target) {
        run->input().press(target);
        run.frames(1);
    }
};

TEST_F(Toggles, GraphicFollowsTheAuthoredValueWhenCreated) {
    loadSwitches();
    EXPECT_FALSE(toggle("switch").isOn);
    EXPECT_FALSE(shown("mark"));
    EXPECT_TRUE(shown("lockedMark"));
    // Authored hidden under an inactive panel: shown once the toggle is created.
    findObject(*run, "panel")->setActive(true);
    EXPECT_TRUE(shown("hiddenMark"));
}

TEST_F(Toggles, PointerDownFlipsShowsTheGraphicAndRunsTheBindingsAtEachChange) {
    loadSwitches();
    pointerDown(toggle("switch"));
    EXPECT_TRUE(toggle("switch").isOn);
    EXPECT_TRUE(shown("mark"));
    // SetLevel gets the argument from the scene data, not the new value of the toggle.
    EXPECT_EQ(journal(), (std::vector<std::string>{"StartGame", "SetLevel 2"}));

    pointerDown(toggle("switch"));
    EXPECT_FALSE(toggle("switch").isOn);
    EXPECT_FALSE(shown("mark"));
    // Two bindings for each of two changes: switching off runs them as well.
    EXPECT_EQ(journal().size(), 4u);
}

TEST_F(Toggles, PointerDownOnAToggleThatIsNotInteractableChangesNothing) {
    loadSwitches();
    pointerDown(toggle("locked"));
    EXPECT_TRUE(toggle("locked").isOn);
    EXPECT_TRUE(shown("lockedMark"));

    // Code may still set it.
    toggle("locked").setIsOn(false);
    EXPECT_FALSE(shown("lockedMark"));
}

TEST_F(Toggles, SettingTheValueItHasRunsNoBinding) {
    loadSwitches();
    // It is off already, so this is no change. Of the next two calls only the first is one, which
    // leaves a single run of the bindings.
    toggle("switch").setIsOn(false);
    EXPECT_TRUE(journal().empty());
    toggle("switch").setIsOn(true);
    toggle("switch").setIsOn(true);
    EXPECT_EQ(journal(), (std::vector<std::string>{"StartGame", "SetLevel 2"}));
}

TEST_F(Toggles, AButtonMaySetIt) {
    load(R"(
        {"id": "t", "components": [{"type": "Toggle", "fields": {"graphic": "tMark"}}]},
        {"id": "tMark", "parent": "t", "components": [{"type": "Image"}]},
        {"id": "tick", "components": [{"type": "Button", "fields": {"onClick": [
            {"target": "t", "handler": "Toggle.SetIsOn", "arg": true}]}}]}
    )");
    // The binding sets a value and does not flip it, and the graphic follows as it does after a
    // pointer down.
    run->input().press(*findObject(*run, "tick")->getComponent<platform::Button>());
    run.frames(1);
    EXPECT_TRUE(toggle("t").isOn);
    EXPECT_TRUE(shown("tMark"));
}

TEST_F(Toggles, SettingAToggleOfAnInactiveObjectMovesItsGraphicToo) {
    loadSwitches();
    // The panel has not been active yet. When it becomes so, the graphic must follow the value set
    // here and not the authored one, which was on.
    toggle("hiddenSwitch").setIsOn(false);
    findObject(*run, "panel")->setActive(true);
    EXPECT_FALSE(shown("hiddenMark"));
}

TEST_F(Toggles, APointerDownOnAHiddenToggleIsNotDelivered) {
    loadSwitches();
    pointerDown(toggle("hiddenSwitch"));
    // A delivered press would have switched it off.
    EXPECT_TRUE(toggle("hiddenSwitch").isOn);
}

TEST_F(Toggles, FoundByTheFieldThatHoldsIt) {
    loadSwitches();
    EXPECT_TRUE(platform::isToggleField("Holder.agree"));
    EXPECT_FALSE(platform::isToggleField("Holder.nothing"));
    // isOn is a field of Toggle, but it was not added with addToggleField().
    EXPECT_FALSE(platform::isToggleField("Toggle.isOn"));
    EXPECT_EQ(platform::findToggleHeldIn(*run, "Holder.agree"), &toggle("hiddenSwitch"));
    // A known field that holds nothing and, below, a name that is not known both give null, so the
    // result alone does not tell them apart.
    EXPECT_EQ(platform::findToggleHeldIn(*run, "Holder.unused"), nullptr);
    EXPECT_EQ(platform::findToggleHeldIn(*run, "Holder.nothing"), nullptr);
}

TEST_F(Toggles, AShownToggleWinsOverAHiddenOneInTheSameField) {
    // Both holders are active; what differs is the toggle each one holds. The first holder's
    // toggle is inactive, so the search has to go on to the second.
    load(R"(
        {"id": "hiddenHolder", "components": [{"type": "Holder", "fields": {"agree": "a"}}]},
        {"id": "shownHolder", "components": [{"type": "Holder", "fields": {"agree": "b"}}]},
        {"id": "a", "active": false, "components": [{"type": "Toggle"}]},
        {"id": "b", "components": [{"type": "Toggle"}]}
    )");
    EXPECT_EQ(platform::findToggleHeldIn(*run, "Holder.agree"), &toggle("b"));
}

// Each in a run of its own: a refused scene leaves its run unusable.
class RefusedGraphic : public Toggles, public testing::WithParamInterface<const char*> {};

// A toggle that is off hides its graphic. Were that its own object or its parent, the toggle would
// go with it, and a hidden toggle gets no pointer down to switch it on again.
TEST_P(RefusedGraphic, AGraphicThatWouldHideTheToggleItselfIsRefused) {
    try {
        load(GetParam());
        ADD_FAILURE() << "the scene was accepted";
    } catch (const platform::SceneError& error) {
        EXPECT_NE(std::string(error.what()).find("graphic must be an image on another"),
                  std::string::npos)
            << error.what();
    }
}

// In the first case the graphic is the toggle's own object, which does carry an image; in the
// second it is the parent.
INSTANTIATE_TEST_SUITE_P(
    OwnObjectOrParent, RefusedGraphic,
    testing::Values(R"({"id": "t", "components": [{"type": "Toggle", "fields": {"graphic": "t"}},
                                                  {"type": "Image"}]})",
                    R"({"id": "row", "components": [{"type": "Image"}]},
                       {"id": "t", "parent": "row", "components": [{"type": "Toggle",
                           "fields": {"graphic": "row"}}]})"));

}  // namespace
