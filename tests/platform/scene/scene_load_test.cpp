// A good scene file: every object and field as written, references resolved within the
// file, and the frame contract's order of creation kept. The first build of a file reads it;
// the builds after it copy what the first read, each naming its own objects, and must come
// out the same.

#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "scene_fixture.h"

using platform::Color;
using platform::GameObject;
using platform::Vec2;
using platform::Vec3;
using scene_testing::journal;
using scene_testing::Planet;
using scene_testing::SceneFixture;
using scene_testing::Spawner;

namespace {

// How many times the scene is loaded before it is looked at.
class SceneLoad : public SceneFixture, public testing::WithParamInterface<int> {
protected:
    // Loads the scene, then again until it has been built as often as the case says.
    void loadAsOften(const std::string& name) {
        loadScene(name);
        // Counts from 1 because the call above was already the first build; a parameter of 3 adds
        // two more. GetParam works in TEST_P alone, so the TEST_F tests below must call loadScene
        // themselves.
        for (int load = 1; load < GetParam(); ++load) {
            // The scene under test is at index 0 of the engine's list, so this builds the same
            // file anew.
            run->loadScene(0);
            run.frames(1);
        }
    }

    // Runs before each test, since the files must exist by the time a scene is loaded. Tests that
    // need another scene write it themselves and can still use these two.
    void SetUp() override {
        files.write("templates/moon.json", R"({"objects": [
            {"id": "moon", "components": [{"type": "Planet", "fields": {"radius": 0.25}}]}
        ]})");
        // The numbers expected by the tests below come from this text. It refers to things in both
        // ways, by object id and by component id, and has one inactive object that others still
        // point to.
        files.write("scenes/race.json", R"({"objects": [
            {"id": "world", "name": "World", "position": [1, 2, 0], "rotation": 90},
            {"id": "home", "name": "Home", "parent": "world", "tag": "Finish", "layer": 8,
             "position": [3, 0, 0], "scale": [2, 2, 1],
             "components": [{"type": "Planet", "id": "homePlanet", "fields": {"radius": 2.5}}]},
            {"id": "ringObject", "name": "Ring", "parent": "home", "active": false,
             "components": [{"type": "Planet", "id": "ringPlanet",
                             "fields": {"ring": "home", "moon": "homePlanet"}}]},
            {"id": "generator", "name": "Generator",
             "components": [{"type": "Spawner", "fields": {
                 "flag": true, "count": 7, "xStep": 4.5, "label": "go",
                 "v2": [1, -2], "v3": [1, 2, 3], "tint": [1, 0, 0, 0.5], "named": "grey",
                 "sprite": "planet", "sound": "Fly", "sprites": ["start", "planet", "finish"],
                 "planet": "ringObject", "anchor": "homePlanet", "nothing": null,
                 "planets": ["homePlanet", "ringPlanet"],
                 "planetTemplate": "moon", "anyTemplate": "moon",
                 "hops": [{}, {"scatter": [0.5, 1], "orbits": [
                     {"degrees": 90}, {"degrees": 180, "clockwise": false}]}]
             }}]}
        ]})");
    }

    GameObject& named(const std::string& name) {
        GameObject* found = scene_testing::findObject(*run, name);
        // gtest's ASSERT macros need a function that returns void, so a missing name is recorded
        // with EXPECT. Callers must ask for a name that the scene has.
        EXPECT_NE(found, nullptr) << "no object " << name;
        return *found;
    }
};

TEST_P(SceneLoad, SetsTheObjectsAsWritten) {
    loadAsOften("race");
    // The moon template is named by the spawner but is no object of the scene, so it does not
    // count. On the third build the number must still be 4, not 12.
    ASSERT_EQ(run->objectCount(), 4u);
    GameObject& world = named("World");
    GameObject& home = named("Home");
    GameObject& ring = named("Ring");
    EXPECT_EQ(home.transform().parent(), &world);
    EXPECT_EQ(ring.transform().parent(), &home);
    EXPECT_EQ(home.tag(), "Finish");
    EXPECT_EQ(home.layer(), 8);
    // The file gives World no tag, so this is the default.
    EXPECT_EQ(world.tag(), "Untagged");
    // Transforms are local to the parent: a quarter turn takes +x to +y.
    EXPECT_EQ(home.transform().localPosition(), (Vec3{3, 0, 0}));
    // Home's local (3, 0) turned by World's 90 degrees becomes (0, 3), and added to World's (1, 2)
    // gives (1, 5). Home's own scale plays no part in where it stands.
    EXPECT_NEAR(home.transform().position().x, 1, 1e-5);
    EXPECT_NEAR(home.transform().position().y, 5, 1e-5);
    EXPECT_EQ(home.transform().lossyScale(), (Vec3{2, 2, 1}));
    EXPECT_FALSE(ring.activeSelf());
    EXPECT_TRUE(home.activeSelf());
}

TEST_P(SceneLoad, SetsEveryKindOfField) {
    loadAsOften("race");
    Spawner* spawner = run->findComponent<Spawner>();
    ASSERT_NE(spawner, nullptr);
    EXPECT_TRUE(spawner->flag);
    EXPECT_EQ(spawner->count, 7);
    EXPECT_FLOAT_EQ(spawner->xStep, 4.5f);
    EXPECT_EQ(spawner->label, "go");
    EXPECT_EQ(spawner->v2, (Vec2{1, -2}));
    EXPECT_EQ(spawner->v3, (Vec3{1, 2, 3}));
    EXPECT_EQ(spawner->tint, (Color{1, 0, 0, 0.5f}));
    // The file gives this colour by name, where tint spells out its four channels.
    EXPECT_EQ(spawner->named, (Color{0.5f, 0.5f, 0.5f, 1}));

    ASSERT_TRUE(spawner->sprite);
    // The file holds just a name; the asset behind it supplies the image's path and its size in
    // units.
    EXPECT_EQ(spawner->sprite.name(), "planet");
    EXPECT_EQ(spawner->sprite.asset()->file, "sprites/planet.png");
    EXPECT_EQ(spawner->sprite.asset()->sizeInUnits(), (Vec2{2, 1}));
    EXPECT_EQ(spawner->sound.name(), "Fly");
    ASSERT_EQ(spawner->sprites.size(), 3u);
    EXPECT_EQ(spawner->sprites[0].name(), "start");
    EXPECT_EQ(spawner->sprites[2].name(), "finish");

    EXPECT_EQ(spawner->planetTemplate.name(), "moon");
    EXPECT_EQ(spawner->anyTemplate, spawner->planetTemplate);
}

TEST_P(SceneLoad, ResolvesReferencesWithinTheFile) {
    loadAsOften("race");
    Spawner* spawner = run->findComponent<Spawner>();
    // Looked up in the current build. On the third build the spawner must point to these objects,
    // not to those of the build that read the file.
    Planet* home = named("Home").getComponent<Planet>();
    Planet* ring = named("Ring").getComponent<Planet>();
    // An object id stands for the object's first component of the field's type.
    EXPECT_EQ(spawner->planet.get(), ring);
    // A component id in an object reference stands for the component's object.
    EXPECT_EQ(spawner->anchor.get(), &named("Home"));
    // A null written in the file leaves the reference empty.
    EXPECT_FALSE(spawner->nothing);
    ASSERT_EQ(spawner->planets.size(), 2u);
    EXPECT_EQ(spawner->planets[0].get(), home);
    EXPECT_EQ(spawner->planets[1].get(), ring);
    EXPECT_EQ(ring->ring.get(), &named("Home"));
    // A component id in a component field gives that very component.
    EXPECT_EQ(ring->moon.get(), home);
}

TEST_P(SceneLoad, ReadsArraysOfRecordsKeepingDefaults) {
    loadAsOften("race");
    Spawner* spawner = run->findComponent<Spawner>();
    ASSERT_EQ(spawner->hops.size(), 2u);
    // The first hop is an empty record in the file, so it still makes an element, with its fields
    // at their defaults.
    EXPECT_EQ(spawner->hops[0].scatter, (Vec2{}));
    EXPECT_TRUE(spawner->hops[0].orbits.empty());
    EXPECT_EQ(spawner->hops[1].scatter, (Vec2{0.5f, 1}));
    ASSERT_EQ(spawner->hops[1].orbits.size(), 2u);
    EXPECT_FLOAT_EQ(spawner->hops[1].orbits[0].degrees, 90);
    // The first orbit leaves clockwise out and gets true; the second writes false. Together they
    // tell the default from a value that was read.
    EXPECT_TRUE(spawner->hops[1].orbits[0].clockwise);
    EXPECT_FLOAT_EQ(spawner->hops[1].orbits[1].degrees, 180);
    EXPECT_FALSE(spawner->hops[1].orbits[1].clockwise);
}

TEST_P(SceneLoad, BindsEachBuildsButtonsToItsOwnTargets) {
    // The button stands before the controller in the file, so its targets are ids that come later
    // in the text.
    files.write("scenes/buttons.json", R"({"objects": [
        {"id": "panel", "name": "Panel", "components": [
            {"type": "Button", "fields": {"onClick": [
                {"target": "controller", "handler": "Controller.SetLevel", "arg": 3},
                {"target": "controller", "handler": "Controller.StartGame"}]}}]},
        {"id": "controller", "name": "Controller", "components": [{"type": "Controller"}]}
    ]})");
    loadAsOften("buttons");
    run.frames(1);
    // Drops what creation and the first frames wrote, so that the journal holds nothing but the
    // effects of the press.
    journal().clear();
    auto* button = run->findComponent<platform::Button>();
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(button->onClick.size(), 2u);
    auto* controller = named("Controller").getComponent<scene_testing::Controller>();
    EXPECT_EQ(button->onClick[0].target(), controller);
    EXPECT_EQ(button->onClick[1].target(), controller);
    run->input().press(*button);
    run.frames(1);
    // One press runs both handlers in the order of the list: the first with its argument 3, the
    // second without any.
    EXPECT_EQ(journal(), (std::vector<std::string>{"SetLevel 3", "StartGame"}));
}

INSTANTIATE_TEST_SUITE_P(FirstAndLaterBuilds, SceneLoad, testing::Values(1, 3),
                         [](const testing::TestParamInfo<int>& loads) {
                             // Any value but 1 gets the second name. A third value in the list
                             // would need a name of its own, because gtest refuses duplicates.
                             return loads.param == 1 ? "FirstBuild" : "ThirdBuild";
                         });

TEST_F(SceneLoad, LeavesUnsetFieldsAtTheirDefaults) {
    // The object has no id and no name either; neither is required, and the name falls back to
    // GameObject.
    files.write("scenes/bare.json", R"({"objects": [{"components": [{"type": "Spawner"}]}]})");
    loadScene("bare");
    Spawner* spawner = run->findComponent<Spawner>();
    ASSERT_NE(spawner, nullptr);
    EXPECT_FLOAT_EQ(spawner->xStep, 12);
    EXPECT_EQ(spawner->label, "unset");
    EXPECT_FALSE(spawner->sprite);
    EXPECT_FALSE(spawner->planetTemplate);
    EXPECT_EQ(spawner->gameObject().name(), "GameObject");
}

TEST_F(SceneLoad, CreatesInFileOrderAndRunsFirstFramesAfterEveryCreation) {
    files.write("scenes/order.json", R"({"objects": [
        {"name": "A", "components": [{"type": "Planet"}]},
        {"name": "B", "components": [{"type": "Spawner"}]},
        {"name": "Hidden", "active": false, "components": [{"type": "Planet"}]},
        {"name": "C", "components": [{"type": "Planet"}]}
    ]})");
    loadScene("order");
    // Before any frame has run, the journal shows creations alone, in file order. The inactive
    // object's Planet writes nothing, neither here nor in the frame that follows.
    EXPECT_EQ(journal(), (std::vector<std::string>{"created A", "created B", "created C"}));
    run.frames(1);
    EXPECT_EQ(journal(), (std::vector<std::string>{"created A", "created B", "created C", "first A",
                                                   "first B", "first C"}));
}

TEST_F(SceneLoad, BuildsAgainOnEveryLoadOfTheScene) {
    loadScene("race");
    run->loadScene(0);
    run.frames(1);
    Spawner* second = run->findComponent<Spawner>();
    ASSERT_NE(second, nullptr);
    // Four and not eight: the second load replaces the first build's objects.
    EXPECT_EQ(run->objectCount(), 4u);
    // The reference must lead to the Ring that now exists, not to the one from the first load.
    EXPECT_EQ(second->planet.get(), named("Ring").getComponent<Planet>());
}

TEST_F(SceneLoad, KeepsAliveWhatTheFileSaysAcrossLoads) {
    files.write("scenes/menu.json", R"({"objects": [
        {"name": "Music", "keepAlive": true}, {"name": "Menu"}
    ]})");
    // Replaces the scene list, so index 0 is now the menu and index 1 the race.
    run->setScenes({"menu", "race"}, loader.builder());
    run->loadScene(0);
    run->loadScene(1);
    run.frames(1);
    // The race's four objects and Music make five; Menu lacks keepAlive and goes with its scene.
    EXPECT_EQ(run->objectCount(), 5u);
    // The surviving object comes before the roots of the scene loaded after it.
    EXPECT_EQ(run->roots().front()->name(), "Music");
}

TEST_F(SceneLoad, InstallGivesTheEngineTheCatalogueSceneList) {
    files.write("scenes.json", R"(["race", "menu"])");
    // The order of names in scenes.json becomes the engine's order, and the scenes can then be
    // loaded by name.
    loader.install(*run);
    EXPECT_EQ(run->sceneNames(), (std::vector<std::string>{"race", "menu"}));
    run->loadScene("race");
    EXPECT_EQ(run->objectCount(), 4u);
}

}  // namespace

TEST_F(SceneFixture, IncludedFilesFollowTheMainFileAndShareItsIds) {
    // References cross the files in both directions: the generator here names a component of the
    // included file, and the shop there names its parent from this one.
    files.write("scenes/split.json", R"({"include": ["split/windows"], "objects": [
        {"id": "hud", "name": "Hud"},
        {"id": "gen", "name": "Generator",
         "components": [{"type": "Spawner", "fields": {"planet": "shopPlanet"}}]}
    ]})");
    files.write("scenes/split/windows.json", R"({"objects": [
        {"id": "shop", "name": "Shop", "parent": "hud",
         "components": [{"type": "Planet", "id": "shopPlanet", "fields": {"moon": "shopPlanet"}}]},
        {"id": "shopPanel", "name": "ShopPanel", "parent": "shop"}
    ]})");
    loadScene("split");
    GameObject* shop = scene_testing::findObject(*run, "Shop");
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->transform().parent(), scene_testing::findObject(*run, "Hud"));
    EXPECT_EQ(scene_testing::findObject(*run, "ShopPanel")->transform().parent(), shop);
    EXPECT_EQ(run->findComponent<Spawner>()->planet.get(), shop->getComponent<Planet>());
    // Generator is created first although it refers to the shop's planet. Creation follows the
    // order of the files, main file before included one, and not the references.
    EXPECT_EQ(journal(), (std::vector<std::string>{"created Generator", "created Shop"}));
}
