// Buttons and tap areas: a pointer going down runs what the scene data bound, in order,
// and nothing when the button is not interactable.

#include <gtest/gtest.h>

#include "platform/scene/scene_error.h"
#include "platform/scene/scene_fixture.h"
#include "platform/ui/button.h"
#include "platform/ui/tap_area.h"

using platform::Button;
using scene_testing::journal;
using scene_testing::SceneFixture;

namespace {

class Buttons : public SceneFixture {
protected:
    // A target may be the id of a component (ctl) or of an object (controller, bot). The last
    // binding of start names Racer.Stop although bot carries a Bot, so it also covers an operation
    // that comes from a base type. hiddenRestart is not inactive itself; its parent is.
    void SetUp() override {
        files.write("scenes/menu.json", R"({"objects": [
            {"id": "controller", "components": [{"type": "Controller", "id": "ctl"}]},
            {"id": "bot", "name": "Bot1", "components": [{"type": "Bot"}]},
            {"id": "start", "components": [{"type": "Button", "fields": {"onClick": [
                {"target": "ctl", "handler": "Controller.StartGame"},
                {"target": "controller", "handler": "Controller.Restart", "arg": true},
                {"target": "ctl", "handler": "Controller.SetLevel", "arg": 3},
                {"target": "ctl", "handler": "Controller.Say", "arg": "hi"},
                {"target": "bot", "handler": "Racer.Stop"}
            ]}}]},
            {"id": "locked", "components": [{"type": "Button", "fields": {"interactable": false,
                "onClick": [{"target": "ctl", "handler": "Controller.Scale", "arg": 2}]}}]},
            {"id": "hiddenPanel", "active": false},
            {"id": "hiddenRestart", "parent": "hiddenPanel", "components": [{"type": "Button",
                "fields": {"onClick": [{"target": "ctl", "handler": "Controller.Restart",
                                        "arg": false}]}}]},
            {"id": "tap", "components": [{"type": "TapArea"}]}
        ]})");
        loadScene("menu");
    }

    // The object and its Button must exist, as neither pointer is checked. The scene's bot is
    // looked up as Bot1, its name; objects authored without a name are looked up by their id.
    Button& button(const std::string& name) {
        return *scene_testing::findObject(*run, name)->getComponent<Button>();
    }
    // The frame is part of the press: the tests look at the journal straight after this returns.
    void press(Button& target) {
        run->input().press(target);
        run.frames(1);
    }
};

TEST_F(Buttons, PressRunsTheBindingsInOrderWithTheirArguments) {
    press(button("start"));
    EXPECT_EQ(journal(), (std::vector<std::string>{"StartGame", "Restart true", "SetLevel 3",
                                                   "Say hi", "Stop Bot1"}));
}

TEST_F(Buttons, PressOnAButtonThatIsNotInteractableDoesNothing) {
    bool clicked = false;
    // A listener added in code stands beside the authored binding, to show that interactable holds
    // back both. Setting it to true later is enough to let both run; the scene is not loaded
    // again.
    button("locked").Clicked.add({}, [&] { clicked = true; });
    press(button("locked"));
    EXPECT_TRUE(journal().empty());
    EXPECT_FALSE(clicked);

    button("locked").interactable = true;
    press(button("locked"));
    // The scene gives a whole 2, which reaches Scale as a floating-point number.
    EXPECT_EQ(journal(), (std::vector<std::string>{"Scale 2.000000"}));
    EXPECT_TRUE(clicked);
}

TEST_F(Buttons, BindingToAGoneTargetIsSkipped) {
    // The fifth binding of start loses its target. The four before it must still run, and the
    // press must not throw.
    run->destroyImmediate(*scene_testing::findObject(*run, "Bot1"));
    press(button("start"));
    EXPECT_EQ(journal(),
              (std::vector<std::string>{"StartGame", "Restart true", "SetLevel 3", "Say hi"}));
}

TEST_F(Buttons, FindsTheButtonBoundToAHandlerPreferringAnActiveOne) {
    // A handler is found by its full name or by the operation alone, but the match is on whole
    // names: Start does not find StartGame, and a third part after Scale finds nothing.
    EXPECT_EQ(platform::findButtonBoundTo(*run, "Controller.StartGame"), &button("start"));
    EXPECT_EQ(platform::findButtonBoundTo(*run, "StartGame"), &button("start"));
    // Both start and hiddenRestart are bound to this one; start is returned because it is active.
    EXPECT_EQ(platform::findButtonBoundTo(*run, "Controller.Restart"), &button("start"));
    // Being not interactable does not keep a button from being found.
    EXPECT_EQ(platform::findButtonBoundTo(*run, "Scale"), &button("locked"));
    EXPECT_EQ(platform::findButtonBoundTo(*run, "Controller.Say"), &button("start"));
    EXPECT_EQ(platform::findButtonBoundTo(*run, "Controller.Scale.Extra"), nullptr);
    EXPECT_EQ(platform::findButtonBoundTo(*run, "Start"), nullptr);

    // Both are inactive now: hierarchy order decides; once the panel shows, it wins.
    button("start").gameObject().setActive(false);
    EXPECT_EQ(platform::findButtonBoundTo(*run, "Restart"), &button("start"));
    scene_testing::findObject(*run, "hiddenPanel")->setActive(true);
    EXPECT_EQ(platform::findButtonBoundTo(*run, "Restart"), &button("hiddenRestart"));
}

TEST_F(Buttons, FindsAButtonOnAnInactiveObject) {
    // With start gone, hiddenRestart is the one button left for this handler. An inactive button
    // is returned when there is no active one, so a caller that needs a visible button has to
    // check that itself.
    run->destroyImmediate(button("start").gameObject());
    Button* found = platform::findButtonBoundTo(*run, "Controller.Restart");
    ASSERT_NE(found, nullptr);
    EXPECT_FALSE(found->gameObject().activeInHierarchy());
}

TEST_F(Buttons, TapAreaRaisesPointerDown) {
    auto* tap = scene_testing::findObject(*run, "tap")->getComponent<platform::TapArea>();
    int downs = 0;
    tap->PointerDown.add({}, [&] { ++downs; });
    for (int frame = 0; frame < 2; ++frame) {
        run->input().press(*tap);
        // A frame for each press, so that the two are counted one by one.
        run.frames(1);
    }
    EXPECT_EQ(downs, 2);
}

TEST_F(SceneFixture, RegistryKnowsWhichHandlersExist) {
    EXPECT_TRUE(registry.hasHandler("Controller.StartGame"));
    EXPECT_TRUE(registry.hasHandler("StartGame"));
    EXPECT_TRUE(registry.hasHandler("Bot.Stop"));  // shared from its base
    EXPECT_TRUE(registry.hasHandler("ParticleBurst.Play"));
    // Stop does exist, but on another type: with a type in front, both parts have to fit.
    EXPECT_FALSE(registry.hasHandler("Controller.Stop"));
    EXPECT_FALSE(registry.hasHandler("Nobody.StartGame"));
    EXPECT_FALSE(registry.hasHandler("Continue"));
}

TEST_F(SceneFixture, RegistryInvokesByNameAndRefusesMisuse) {
    auto& controller = run->createObject("Controller").addComponent<scene_testing::Controller>();
    registry.invoke("Controller.SetLevel", controller, 4);
    registry.invoke("Controller.StartGame", controller);
    EXPECT_EQ(journal(), (std::vector<std::string>{"SetLevel 4", "StartGame"}));
    // One kind of misuse a line: an argument of the wrong type, a missing one, one too many, an
    // operation of another type and an operation that does not exist.
    EXPECT_THROW(registry.invoke("Controller.SetLevel", controller, "four"), std::invalid_argument);
    EXPECT_THROW(registry.invoke("Controller.SetLevel", controller), std::invalid_argument);
    EXPECT_THROW(registry.invoke("Controller.StartGame", controller, 1), std::invalid_argument);
    EXPECT_THROW(registry.invoke("Racer.Stop", controller), std::invalid_argument);
    EXPECT_THROW(registry.invoke("Controller.Jump", controller), std::invalid_argument);
    // Still the two entries from above: none of the refused calls reached its handler before
    // throwing.
    EXPECT_EQ(journal().size(), 2u);
}

struct BadBinding {
    const char* name;
    // JSON text of the one element of onClick, which is why the messages speak of index 0.
    const char* binding;
    // What the message says after the file and the object. It is searched for within the whole
    // text, so it may stop early, as the first case does.
    const char* says;
};

// Scene data has to name a handler in full: StartGame alone is refused here, though
// findButtonBoundTo() and hasHandler() accept it. An argument left out is reported as null.
const BadBinding kBadBindings[] = {
    {"not an object", R"(3)", "Button.onClick[0]: expected {\"target\": id"},
    {"unknown key", R"({"target": "ctl", "handler": "Controller.StartGame", "args": 1})",
     "Button.onClick[0].args: unknown key of a binding"},
    {"no handler", R"({"target": "ctl"})", "Button.onClick[0].handler: missing"},
    {"handler without a type", R"({"target": "ctl", "handler": "StartGame"})",
     "Button.onClick[0].handler: expected \"Type.Operation\", got \"StartGame\""},
    {"unknown type", R"({"target": "ctl", "handler": "Game.StartGame"})",
     "Button.onClick[0].handler: unknown component type \"Game\""},
    {"unknown operation", R"({"target": "ctl", "handler": "Controller.Begin"})",
     "Button.onClick[0].handler: Controller has no operation \"Begin\""},
    {"no target", R"({"handler": "Controller.StartGame"})", "Button.onClick[0].target: missing"},
    {"dangling target", R"({"target": "ghost", "handler": "Controller.StartGame"})",
     "Button.onClick[0].target: no object or component with id \"ghost\" in the file"},
    {"target of another type", R"({"target": "bot", "handler": "Controller.StartGame"})",
     "Button.onClick[0].target: object \"bot\" has no Controller"},
    {"argument of the wrong kind",
     R"({"target": "ctl", "handler": "Controller.SetLevel", "arg": "x"})",
     "Button.onClick[0].arg: SetLevel takes a whole number, got \"x\""},
    {"missing argument", R"({"target": "ctl", "handler": "Controller.Restart"})",
     "Button.onClick[0].arg: Restart takes true or false, got null"},
    {"argument for none", R"({"target": "ctl", "handler": "Controller.StartGame", "arg": 1})",
     "Button.onClick[0].arg: StartGame takes no argument, got 1"},
};

// SceneFixture is a gtest Test already, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class BindingErrors : public SceneFixture, public testing::WithParamInterface<BadBinding> {};

TEST_P(BindingErrors, AreRefusedAtLoad) {
    files.write("scenes/bad.json", std::string(R"({"objects": [
        {"id": "controller", "components": [{"type": "Controller", "id": "ctl"}]},
        {"id": "bot", "components": [{"type": "Bot"}]},
        {"id": "press", "components": [{"type": "Button", "fields": {"onClick": [)") +
                                       GetParam().binding + "]}}]}]}");
    run->setScenes({"bad"}, loader.builder());
    try {
        run->loadScene(0);
        FAIL() << "the binding was accepted";
    } catch (const platform::SceneError& error) {
        // For the case "no target" this gives: assets/scenes/bad.json: object "press",
        // Button.onClick[0].target: missing.
        std::string wanted =
            std::string("assets/scenes/bad.json: object \"press\", ") + GetParam().says;
        EXPECT_NE(std::string(error.what()).find(wanted), std::string::npos)
            << "wanted: " << wanted << "\ngot: " << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Bindings, BindingErrors, testing::ValuesIn(kBadBindings),
                         [](const testing::TestParamInfo<BadBinding>& testInfo) {
                             // gtest does not take spaces in test names, so "not an object"
                             // becomes not_an_object. Two cases must not end up with the same name
                             // after this.
                             std::string name = testInfo.param.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

}  // namespace
