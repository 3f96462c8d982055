// Cloning templates: the clone stands where asked, its references stay inside it, and it
// has been created by the time the clone call returns.

#include <gtest/gtest.h>

#include "platform/scene/scene_error.h"
#include "scene_fixture.h"

using platform::GameObject;
using platform::Vec3;
using scene_testing::journal;
using scene_testing::Planet;
using scene_testing::SceneFixture;
using scene_testing::Spawner;

namespace {

// Checks clones made from a small template file: a root Planet with a child Planet, each holding a
// reference to the other. SetUp writes that file before a test body runs, satellite() asks the
// loader for a typed handle to it, and instantiate returns the Planet on the new root, from which
// halo() reaches the child. Tests then read transforms, references, the object count, or the
// journal, whose order shows when creation happened. World positions go through rotation and
// scale, so they are compared within 1e-5.
void expectNear(Vec3 actual, Vec3 wanted) {
    EXPECT_NEAR(actual.x, wanted.x, 1e-5);
    EXPECT_NEAR(actual.y, wanted.y, 1e-5);
    EXPECT_NEAR(actual.z, wanted.z, 1e-5);
}

class Templates : public SceneFixture {
protected:
    void SetUp() override {
        // The root's place (9, 9) and turn of 45 differ from what the tests ask for, so a value
        // left over from the template shows. The references cross: ring names an object that
        // stands later in the file, and moon names a component by its own id.
        files.write("templates/satellite.json", R"({"objects": [
            {"id": "root", "name": "Satellite", "position": [9, 9, 0], "rotation": 45,
             "components": [{"type": "Planet", "id": "core",
                             "fields": {"ring": "halo", "radius": 3}}]},
            {"id": "halo", "name": "Halo", "parent": "root", "position": [1, 0, 0],
             "components": [{"type": "Planet", "fields": {"moon": "core"}}]}
        ]})");
    }

    platform::TemplateOf<Planet> satellite() {
        return loader.templateOf<Planet>(*run, "satellite");
    }

    // Works only on a clone of the satellite template: the halo is the root's one child, and
    // neither the child nor its Planet is checked before use.
    static Planet& halo(Planet& root) {
        return *root.transform().children().front()->getComponent<Planet>();
    }
};

// The parent is moved, turned and scaled so that world and local values cannot be confused. The
// halo's local offset (1, 0, 0) doubles under the parent's scale of 2 and lands at 3 + 2 = 5 along
// x. A root still turned by 45 or 90 would send it elsewhere.
TEST_F(Templates, CloneStandsAtTheWorldPositionUnderItsParent) {
    GameObject& parent = run->createObject("Group");
    parent.transform().setLocalPosition({10, 0, 0});
    parent.transform().setLocalRotationZ(90);
    parent.transform().setLocalScale({2, 2, 1});

    Planet& root = satellite().instantiate(&parent, {3, 4, 0});
    EXPECT_EQ(root.transform().parent(), &parent);
    expectNear(root.transform().position(), {3, 4, 0});
    EXPECT_NEAR(root.transform().rotationZ(), 0, 1e-4);
    // The rest of the clone keeps its place relative to the root.
    expectNear(halo(root).transform().position(), {5, 4, 0});
}

// With no position given, the template's own values become local ones: 10 + 9 = 19 along x in the
// world, and the turn of 45 is kept.
TEST_F(Templates, CloneWithoutAPositionKeepsTheTemplatePlaceLocalToTheParent) {
    GameObject& parent = run->createObject("Group");
    parent.transform().setLocalPosition({10, 0, 0});
    Planet& root = satellite().instantiate(&parent);
    EXPECT_EQ(root.transform().localPosition(), (Vec3{9, 9, 0}));
    EXPECT_FLOAT_EQ(root.transform().localRotationZ(), 45);
    expectNear(root.transform().position(), {19, 9, 0});
}

// Two clones are needed here: ids looked up across the whole run could find the first clone's
// objects and still pass for a single one.
TEST_F(Templates, ReferencesInsideACloneStayInThatClone) {
    Planet& first = satellite().instantiate(nullptr, {0, 0, 0});
    Planet& second = satellite().instantiate(nullptr, {5, 0, 0});
    EXPECT_EQ(first.ring.get(), &halo(first).gameObject());
    EXPECT_EQ(halo(first).moon.get(), &first);
    EXPECT_EQ(second.ring.get(), &halo(second).gameObject());
    EXPECT_EQ(halo(second).moon.get(), &second);
    EXPECT_FLOAT_EQ(second.radius, 3);
}

TEST_F(Templates, CloneIsCreatedInsideTheCallAndStartsItsFramesNextFrame) {
    // No frame has run when the journal is first read, so both created entries must come from the
    // call itself, root before child.
    satellite().instantiate(nullptr, {0, 0, 0});
    EXPECT_EQ(journal(), (std::vector<std::string>{"created Satellite", "created Halo"}));
    run.frames(1);
    EXPECT_EQ(journal(), (std::vector<std::string>{"created Satellite", "created Halo",
                                                   "first Satellite", "first Halo"}));
}

TEST_F(Templates, ComponentsCloneWhileTheSceneIsCreated) {
    files.write("scenes/race.json", R"({"objects": [
        {"name": "Gen", "components": [{"type": "Spawner",
                                        "fields": {"spawn": 2, "planetTemplate": "satellite"}}]},
        {"name": "After", "components": [{"type": "Planet"}]}
    ]})");
    loadScene("race");
    EXPECT_EQ(journal(),
              (std::vector<std::string>{"created Gen", "created Satellite", "created Halo",
                                        "created Satellite", "created Halo", "created After"}));
    Spawner* spawner = run->findComponent<Spawner>();
    ASSERT_EQ(spawner->spawned.size(), 2u);
    EXPECT_EQ(spawner->spawned[1]->transform().parent(), &spawner->gameObject());
    expectNear(spawner->spawned[1]->transform().position(), {0, 2, 0});
    // Gen, two clones of two objects each, and After: 1 + 4 + 1 = 6.
    EXPECT_EQ(run->objectCount(), 6u);
}

// One object in the run proves that the inner template stays a name until it is instantiated;
// cloning it along with its owner would never end.
TEST_F(Templates, TemplateMayNameItself) {
    files.write("templates/nested.json", R"({"objects": [
        {"id": "root", "components": [{"type": "Planet", "fields": {"moonTemplate": "nested"}}]}
    ]})");
    Planet& root = loader.templateOf<Planet>(*run, "nested").instantiate(nullptr, {0, 0, 0});
    EXPECT_EQ(root.moonTemplate.name(), "nested");
    EXPECT_EQ(run->objectCount(), 1u);
}

TEST_F(Templates, RootMustCarryTheTypeAsked) {
    try {
        loader.templateOf<Spawner>(*run, "satellite");
        FAIL() << "the template was accepted";
    } catch (const platform::SceneError& error) {
        EXPECT_NE(
            std::string(error.what()).find("the template \"satellite\" has no Spawner on its root"),
            std::string::npos)
            << error.what();
    }
    EXPECT_EQ(run->objectCount(), 0u);
}

TEST_F(Templates, FileIsReadOnceAndKept) {
    const platform::SceneDocument* first = &assets.templateDocument("satellite");
    // Reading the file again would now fail to parse, so the same address and a working clone both
    // show that the kept document is used.
    files.write("templates/satellite.json", "not JSON any more");
    EXPECT_EQ(&assets.templateDocument("satellite"), first);
    Planet& root = satellite().instantiate(nullptr, {0, 0, 0});
    EXPECT_EQ(root.gameObject().name(), "Satellite");
}

TEST_F(Templates, SceneCheckInspectsATemplateWithoutKeepingIt) {
    std::size_t planetsSeen = 0;
    // The check is registered before loadScene, which runs it, and it writes its count through the
    // captured reference. Returning an empty Refusal lets the load go on.
    registry.sceneCheck([&](platform::Engine&, const platform::SceneView& scene) {
        Spawner* spawner = scene.components<Spawner>().front();
        return scene.inspect(spawner->planetTemplate, [&](const platform::SceneView& clone) {
            planetsSeen = clone.components<Planet>().size();
            return platform::Refusal();
        });
    });
    files.write("scenes/race.json", R"({"objects": [
        {"components": [{"type": "Spawner", "fields": {"planetTemplate": "satellite"}}]}]})");
    loadScene("race");
    EXPECT_EQ(planetsSeen, 2u);
    // Only the scene's own object remains, under the default name GameObject, and the two
    // inspected Planets left no created entry in the journal.
    EXPECT_EQ(run->objectCount(), 1u);
    EXPECT_EQ(journal(), (std::vector<std::string>{"created GameObject"}));
}

}  // namespace
