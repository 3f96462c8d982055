// The engine's own components are named in scene data like the game's.

#include <gtest/gtest.h>

#include "platform/physics/collider2d.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_burst.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/trail_renderer.h"
#include "platform/scene/scene_error.h"
#include "platform/ui/button.h"
#include "scene_fixture.h"

using platform::Color;
using platform::Vec2;
using platform::Vec3;
using scene_testing::SceneFixture;

namespace {

// One scene carries seven engine component types at once, and each is read back by type. The press
// at the end checks that a handler named in the scene data reaches a component on another object.
TEST_F(SceneFixture, EngineComponentsTakeTheirFields) {
    // The button names its target by the component id "boom", which belongs to an object listed
    // earlier in the same file. The fields stay away from round defaults so that a value that was
    // not read shows up.
    files.write("scenes/look.json", R"({"objects": [
        {"id": "planet", "position": [0, 3, 0], "components": [
            {"type": "SpriteRenderer", "fields": {"sprite": "planet", "color": "grey",
                                                  "visible": false, "sortingOrder": 2}},
            {"type": "CircleCollider2D", "fields": {"radius": 0.75, "offset": [0, 1]}},
            {"type": "BoxCollider2D", "fields": {"size": [2, 3]}},
            {"type": "LineRenderer", "fields": {"positions": [[0, 0, 0], [1, 1, 0]],
                                                "width": 0.2, "enabled": false}},
            {"type": "TrailRenderer", "fields": {"time": 0.5, "emitting": false}},
            {"type": "ParticleBurst", "id": "boom", "fields": {"count": 12}}]},
        {"id": "camera", "components": [
            {"type": "Camera", "fields": {"orthographicSize": 8, "backgroundColor": [0, 0, 0.2, 1]}}]},
        {"id": "fire", "components": [{"type": "Button", "fields": {"onClick": [
            {"target": "boom", "handler": "ParticleBurst.Play"}]}}]}
    ]})");
    loadScene("look");

    auto* sprite = run->findComponent<platform::SpriteRenderer>();
    ASSERT_NE(sprite, nullptr);
    // The sprite name has to be in the catalogue that the fixture writes, or the load is refused
    // before any check here runs.
    EXPECT_EQ(sprite->sprite.name(), "planet");
    // "grey" is looked up in the shared colors.json, where it stands for [0.5, 0.5, 0.5, 1].
    EXPECT_EQ(sprite->color, (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_FALSE(sprite->visible);
    EXPECT_EQ(sprite->sortingOrder, 2);
    auto* circle = run->findComponent<platform::CircleCollider2D>();
    EXPECT_FLOAT_EQ(circle->radius, 0.75f);
    EXPECT_EQ(circle->offset, (Vec2{0, 1}));
    EXPECT_EQ(run->findComponent<platform::BoxCollider2D>()->size, (Vec2{2, 3}));
    auto* line = run->findComponent<platform::LineRenderer>();
    EXPECT_EQ(line->positions, (std::vector<Vec3>{{0, 0, 0}, {1, 1, 0}}));
    EXPECT_FLOAT_EQ(line->width, 0.2f);
    EXPECT_FALSE(line->enabled);
    auto* trail = run->findComponent<platform::TrailRenderer>();
    EXPECT_FLOAT_EQ(trail->time, 0.5f);
    EXPECT_FALSE(trail->emitting);
    auto* camera = run->findComponent<platform::Camera>();
    EXPECT_FLOAT_EQ(camera->orthographicSize, 8);
    EXPECT_EQ(camera->backgroundColor, (Color{0, 0, 0.2f, 1}));

    auto* burst = run->findComponent<platform::ParticleBurst>();
    EXPECT_EQ(burst->count, 12);
    // The load alone must not play the burst, so the count of 1 below can come only from the
    // press.
    EXPECT_EQ(burst->timesPlayed(), 0);
    // These two frames put the press in the third one: 2 frames run, then the press, then 1 more,
    // which gives the played frame 3 below.
    run.frames(2);
    run->input().press(*run->findComponent<platform::Button>());
    run.frames(1);
    EXPECT_EQ(burst->timesPlayed(), 1);
    EXPECT_EQ(burst->playedFrame(), 3u);
    // The burst plays where its own object stands, at [0, 3, 0], and not at the button's object,
    // which has no position set.
    EXPECT_EQ(burst->playedPosition(), (Vec3{0, 3, 0}));
}

TEST_F(SceneFixture, EngineComponentChecksRefuseImpossibleValues) {
    files.write("scenes/bad.json", R"({"objects": [
        {"id": "camera", "components": [{"type": "Camera", "fields": {"orthographicSize": 0}}]}]})");
    // The scene list is set outside the try block, so an error is accepted only from the load
    // itself.
    run->setScenes({"bad"}, loader.builder());
    try {
        run->loadScene(0);
        // FAIL ends the test, and is reached only when the load did not throw.
        FAIL() << "the scene was accepted";
    } catch (const platform::SceneError& error) {
        // The whole text is compared, so the path, the object, the component, the rule and the
        // value refused are all held fixed by this test.
        EXPECT_EQ(std::string(error.what()),
                  "assets/scenes/bad.json: object \"camera\", Camera: orthographicSize is above 0, "
                  "got 0");
    }
}

// A component the engine could not take is refused at load, naming its field.
struct ImpossibleValue {
    // Becomes part of the test's name, so it is unique in the table and made of letters and
    // digits.
    const char* name;
    const char* component;  // {"type": ..., "fields": ...}
    // The end of the message only; the test puts the file and the object "thing" in front of it.
    const char* says;
};

// Sizes are tried at zero and below it, counts and font sizes beyond their limits. The large
// numbers still fit an int: 2000000000 is under 2147483647, so the component's own check refuses
// them and not the reading of the number.
const ImpossibleValue kImpossibleValues[] = {
    {"CircleWithoutRadius", R"({"type": "CircleCollider2D", "fields": {"radius": 0}})",
     "CircleCollider2D: radius is above 0, got 0"},
    {"CircleTurnedInsideOut", R"({"type": "CircleCollider2D", "fields": {"radius": -1}})",
     "CircleCollider2D: radius is above 0, got -1"},
    {"FlatBox", R"({"type": "BoxCollider2D", "fields": {"size": [2, 0]}})",
     "BoxCollider2D: size is above 0 in x and y, got [2, 0]"},
    {"BoxTurnedInsideOut", R"({"type": "BoxCollider2D", "fields": {"size": [-1, 3]}})",
     "BoxCollider2D: size is above 0 in x and y, got [-1, 3]"},
    {"BurstOfMillions", R"({"type": "ParticleBurst", "fields": {"count": 2000000000}})",
     "ParticleBurst: count is from 0 to 1000, got 2000000000"},
    {"TextWithoutSize", R"({"type": "Text", "fields": {"fontSize": 0}})",
     "Text: fontSize is from 1 to 1000, got 0"},
    {"TextTallerThanAnyScreen", R"({"type": "Text", "fields": {"fontSize": 2147483647}})",
     "Text: fontSize is from 1 to 1000, got 2147483647"},
    {"CameraSeeingNothing", R"({"type": "Camera", "fields": {"orthographicSize": -2}})",
     "Camera: orthographicSize is above 0, got -2"},
};

// Joins the fixture's files and program run to one row of the table per test.
class EngineComponentChecks : public SceneFixture,
                              public testing::WithParamInterface<ImpossibleValue> {};

TEST_P(EngineComponentChecks, RefuseWhatTheEngineCannotTake) {
    // The row's JSON is spliced in as the sole component of "thing". The first literal is made a
    // std::string because two plain character pointers cannot be added.
    files.write("scenes/bad.json", std::string(R"({"objects": [{"id": "thing", "components": [)") +
                                       GetParam().component + "]}]}");
    run->setScenes({"bad"}, loader.builder());
    try {
        run->loadScene(0);
        FAIL() << "the scene was accepted";
    } catch (const platform::SceneError& error) {
        EXPECT_EQ(std::string(error.what()),
                  std::string("assets/scenes/bad.json: object \"thing\", ") + GetParam().says);
    }
    // A refused component must not leave its object in the run.
    EXPECT_EQ(run->objectCount(), 0u);
}

// The names are used as they stand, with no character replaced, which is why the table keeps to
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, EngineComponentChecks, testing::ValuesIn(kImpossibleValues),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
