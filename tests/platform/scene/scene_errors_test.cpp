// Bad scene data is refused with a message that names the file, the object, the component
// and the field, and a refused scene leaves no object behind.

#include <gtest/gtest.h>

#include <cctype>
#include <map>

#include "platform/scene/scene_error.h"
#include "scene_fixture.h"

using scene_testing::SceneFixture;

namespace {

// A scene whose generator has the given fields, among objects the fields may name.
std::string generatorScene(const std::string& fields) {
    // The argument is pasted in unquoted as the value of "fields", so it must be a complete JSON
    // object such as {"count": 1.5}. The other objects are there to be named: "homePlanet" is a
    // valid Planet, "empty" has no component, and "ctl" is a component of another type. A case can
    // thus be wrong in the one field it gives while the rest of the scene is good.
    return R"({"objects": [
        {"id": "home", "components": [{"type": "Planet", "id": "homePlanet"}]},
        {"id": "empty"},
        {"id": "control", "components": [{"type": "Controller", "id": "ctl"}]},
        {"id": "gen", "components": [{"type": "Spawner", "fields": )" +
           fields + R"(}]}
    ]})";
}

// One row of the table: the files to write and the text that the refusal must contain.
struct BadFile {
    // Free text; the characters a test name cannot hold are replaced when the tests are named.
    const char* name;
    // Keyed by the path below the assets directory. A key that is also in the shared catalogue,
    // such as sprites.json, replaces that file. With no entry no scene is written, which is how
    // the missing file is tested.
    std::map<std::string, std::string> files;  // besides the shared catalogue
    // Parts are searched for one by one, so their order in the message is not checked, and a part
    // may leave out the path or the end of a long text.
    std::vector<std::string> says;             // parts of the message, each as it stands
};

// Stands above the table because the table's rows copy it while they are built, and objects of one
// source file are built in the order they are defined.
const std::string kScene = "scenes/bad.json";

// Valid as a template, but its root has no Planet, so it fails only where a field asks for a
// template of that type.
const std::string kPlainTemplate = R"({"objects": [{"id": "root"}]})";
// The fault is inside the template, so the message has to name both the template file and the
// scene field that asked for it.
const std::string kBrokenTemplate = R"({"objects": [
    {"id": "root", "components": [{"type": "Planet", "fields": {"radius": "big"}}]}]})";
// "stray" is the second object and has no parent, while a template may have only its first object
// without one.
const std::string kOrphanTemplate = R"({"objects": [
    {"id": "root", "components": [{"type": "Planet"}]}, {"id": "stray"}]})";

// Places in a message follow the data: an object goes by its id, or by its index and name when it
// has no id, as in objects[1] "Lost". Fields go by a path with indexes from zero, so the misspelt
// key in the first orbit of the first hop is Spawner.hops[0].orbits[0].degres. Limits are tried
// one step outside: 1000001 for a float, 2147483648 and -2147483649 for an int. In rows with an
// included file, the path in the message shows which of the files is blamed.
const BadFile kBadFiles[] = {
    {"missing scene file", {}, {"assets/scenes/bad.json: the file is missing"}},
    {"malformed JSON", {{kScene, R"({"objects": [)"}}, {"assets/scenes/bad.json: not valid JSON"}},
    {"objects not an array",
     {{kScene, R"({"objects": {}})"}},
     {"assets/scenes/bad.json: objects: expected an array of objects, got {}"}},
    {"an object that is not an object",
     {{kScene, R"({"objects": [3]})"}},
     {"assets/scenes/bad.json: objects[0]: expected an object, got 3"}},
    {"unknown key of an object",
     {{kScene, R"({"objects": [{"id": "a", "postion": [0, 0, 0]}]})"}},
     {"assets/scenes/bad.json: object \"a\", postion: unknown key"}},
    {"object without an id named by its place",
     {{kScene, R"({"objects": [{}, {"name": "Lost", "tag": 5}]})"}},
     {"assets/scenes/bad.json: objects[1] \"Lost\", tag: expected a text, got 5"}},
    {"layer out of range",
     {{kScene, R"({"objects": [{"id": "a", "layer": 40}]})"}},
     {"object \"a\", layer: a layer is from 0 to 31, got 40"}},
    {"component without a type",
     {{kScene, R"({"objects": [{"id": "a", "components": [{"fields": {}}]}]})"}},
     {"object \"a\", components[0]: a component needs a \"type\""}},
    {"fields not an object",
     {{kScene, R"({"objects": [{"id": "a", "components": [{"type": "Spawner", "fields": []}]}]})"}},
     {"object \"a\", Spawner: \"fields\" expected an object of fields by name"}},
    {"unknown component type",
     {{kScene, R"({"objects": [{"id": "gen", "components": [{"type": "Spawnr"}]}]})"}},
     {"assets/scenes/bad.json: object \"gen\", Spawnr: unknown component type"}},
    {"abstract component type",
     {{kScene, R"({"objects": [{"id": "r", "components": [{"type": "Racer"}]}]})"}},
     {"object \"r\", Racer: an abstract type"}},
    {"unknown field",
     {{kScene, generatorScene(R"({"xStepp": 1})")}},
     {"object \"gen\", Spawner.xStepp: unknown field"}},
    {"number given a text",
     {{kScene, generatorScene(R"({"xStep": "abc"})")}},
     {"assets/scenes/bad.json: object \"gen\", Spawner.xStep: expected a number, got \"abc\""}},
    {"whole number given a fraction",
     {{kScene, generatorScene(R"({"count": 1.5})")}},
     {"object \"gen\", Spawner.count: expected a whole number, got 1.5"}},
    {"flag given a number",
     {{kScene, generatorScene(R"({"flag": 1})")}},
     {"object \"gen\", Spawner.flag: expected true or false, got 1"}},
    {"number beyond the largest a scene holds",
     {{kScene, generatorScene(R"({"xStep": 1000001})")}},
     {"object \"gen\", Spawner.xStep: the number 1000001 is out of range (-1000000 to 1000000)"}},
    {"number too large for a float",
     {{kScene, generatorScene(R"({"xStep": 1e300})")}},
     {"object \"gen\", Spawner.xStep: the number 1e+300 is out of range"}},
    {"vector element far out",
     {{kScene, generatorScene(R"({"v3": [0, 9e15, 0]})")}},
     {"object \"gen\", Spawner.v3[1]: the number 9e+15 is out of range"}},
    {"scatter below the whole numbers of an int",
     {{kScene, generatorScene(R"({"hops": [{"scatter": [0, -2147483649]}]})")}},
     {"object \"gen\", Spawner.hops[0].scatter[1]: the number -2147483649 is out of range"}},
    {"object position far out",
     {{kScene, R"({"objects": [{"id": "slot", "position": [0, 9e15, 0]}]})"}},
     {"assets/scenes/bad.json: object \"slot\", position[1]: the number 9e+15 is out of range"}},
    {"object rotation far out",
     {{kScene, R"({"objects": [{"id": "a", "rotation": -1e7}]})"}},
     {"object \"a\", rotation: the number -10000000.0 is out of range"}},
    {"whole number beyond an int",
     {{kScene, generatorScene(R"({"count": 2147483648})")}},
     {"object \"gen\", Spawner.count: the number 2147483648 is out of range"}},
    {"whole number below an int",
     {{kScene, generatorScene(R"({"count": -2147483649})")}},
     {"object \"gen\", Spawner.count: the number -2147483649 is out of range"}},
    {"vector of the wrong length",
     {{kScene, generatorScene(R"({"v3": [1, 2]})")}},
     {"object \"gen\", Spawner.v3: expected [x, y, z], got [1,2]"}},
    {"inherited field of the wrong type",
     {{kScene, R"({"objects": [{"id": "b", "components": [
         {"type": "Bot", "fields": {"speed": "fast"}}]}]})"}},
     {"object \"b\", Bot.speed: expected a number, got \"fast\""}},
    {"record element of the wrong type",
     {{kScene, generatorScene(R"({"hops": [{}, {"scatter": "x"}]})")}},
     {"object \"gen\", Spawner.hops[1].scatter: expected [x, y], got \"x\""}},
    {"record that is not an object",
     {{kScene, generatorScene(R"({"hops": [3]})")}},
     {"object \"gen\", Spawner.hops[0]: expected an object of Hop fields, got 3"}},
    {"unknown field of a nested record",
     {{kScene, generatorScene(R"({"hops": [{"orbits": [{"degres": 3}]}]})")}},
     {"object \"gen\", Spawner.hops[0].orbits[0].degres: unknown field of Orbit"}},
    {"object id used twice",
     {{kScene, R"({"objects": [{"id": "a"}, {"id": "a"}]})"}},
     {"object \"a\"", "the id \"a\" is used twice in the file"}},
    {"component id that is an object's id",
     {{kScene, R"({"objects": [{"id": "a", "components": [{"type": "Planet", "id": "a"}]}]})"}},
     {"object \"a\", Planet: the id \"a\" is used twice in the file"}},
    {"parent that does not exist",
     {{kScene, R"({"objects": [{"id": "child", "parent": "nowhere"}]})"}},
     {"object \"child\", parent: no object with id \"nowhere\" comes before this one"}},
    {"parent after its child",
     {{kScene, R"({"objects": [{"id": "child", "parent": "late"}, {"id": "late"}]})"}},
     {"object \"child\", parent: no object with id \"late\" comes before this one"}},
    {"reference to nothing",
     {{kScene, generatorScene(R"({"planet": "ghost"})")}},
     {"object \"gen\", Spawner.planet: no object or component with id \"ghost\" in the file"}},
    {"reference to a component of another type",
     {{kScene, generatorScene(R"({"planet": "ctl"})")}},
     {"object \"gen\", Spawner.planet: \"ctl\" is a Controller, not a Planet"}},
    {"reference to an object without that component",
     {{kScene, generatorScene(R"({"planets": ["homePlanet", "empty"]})")}},
     {"object \"gen\", Spawner.planets[1]: object \"empty\" has no Planet"}},
    {"object reference to nothing",
     {{kScene, generatorScene(R"({"anchor": "ghost"})")}},
     {"object \"gen\", Spawner.anchor: no object with id \"ghost\" in the file"}},
    {"reference that is not an id",
     {{kScene, generatorScene(R"({"planet": 4})")}},
     {"object \"gen\", Spawner.planet: expected an id or null, got 4"}},
    {"missing sprite",
     {{kScene, generatorScene(R"({"sprite": "moon"})")}},
     {"object \"gen\", Spawner.sprite: no sprite \"moon\" in assets/sprites.json"}},
    {"missing sprite in an array",
     {{kScene, generatorScene(R"({"sprites": ["planet", "nope"]})")}},
     {"object \"gen\", Spawner.sprites[1]: no sprite \"nope\" in assets/sprites.json"}},
    {"missing sound",
     {{kScene, generatorScene(R"({"sound": "Boom"})")}},
     {"object \"gen\", Spawner.sound: no sound \"Boom\" in assets/sounds.json"}},
    {"unknown colour name",
     {{kScene, generatorScene(R"({"named": "pink"})")}},
     {"object \"gen\", Spawner.named: no colour \"pink\" in assets/colors.json"}},
    {"colour out of range",
     {{kScene, generatorScene(R"({"tint": [2, 0, 0, 1]})")}},
     {"object \"gen\", Spawner.tint: expected [r, g, b, a] from 0 to 1 or a colour name, got "
      "[2,0,0,1]"}},
    {"malformed sprite catalogue",
     {{"sprites.json", R"({"planet": {"size": [0, 4]}})"},
      {kScene, generatorScene(R"({"sprite": "planet"})")}},
     {"assets/sprites.json: sprite \"planet\", size: expected [width, height] in whole pixels "
      "above 0, got [0,4]"}},
    {"missing template",
     {{kScene, generatorScene(R"({"planetTemplate": "nowhere"})")}},
     {"object \"gen\", Spawner.planetTemplate: no template \"nowhere\" "
      "(assets/templates/nowhere.json)"}},
    {"template without the type on its root",
     {{"templates/plain.json", kPlainTemplate},
      {kScene, generatorScene(R"({"planetTemplate": "plain"})")}},
     {"object \"gen\", Spawner.planetTemplate: the template \"plain\" has no Planet on its root "
      "object"}},
    {"bad field inside a template",
     {{"templates/broken.json", kBrokenTemplate},
      {kScene, generatorScene(R"({"anyTemplate": "broken"})")}},
     {"assets/templates/broken.json: object \"root\", Planet.radius: expected a number, got "
      "\"big\"",
      "named at assets/scenes/bad.json: object \"gen\", Spawner.anyTemplate"}},
    {"template object without a parent",
     {{"templates/orphan.json", kOrphanTemplate},
      {kScene, generatorScene(R"({"planetTemplate": "orphan"})")}},
     {"assets/templates/orphan.json: object \"stray\": every object of a template but the first "
      "has a parent in it"}},
    {"included file missing",
     {{kScene, R"({"include": ["bad/gone"], "objects": []})"}},
     {"assets/scenes/bad/gone.json: the file is missing"}},
    {"include not a list of names",
     {{kScene, R"({"include": "bad/shop", "objects": []})"}},
     {"assets/scenes/bad.json: include: expected"}},
    {"included name leading outside the folder",
     {{kScene, R"({"include": ["../secrets"], "objects": []})"}},
     {"assets/scenes/bad.json: include[0]: expected a scene file name"}},
    {"file included twice",
     {{kScene, R"({"include": ["bad/shop", "bad/shop"], "objects": []})"},
      {"scenes/bad/shop.json", R"({"objects": []})"}},
     {"include[1]: the scene file \"bad/shop\" is listed twice"}},
    {"included file including another",
     {{kScene, R"({"include": ["bad/shop"], "objects": []})"},
      {"scenes/bad/shop.json", R"({"include": ["bad/more"], "objects": []})"}},
     {"assets/scenes/bad/shop.json: include: only a scene's main file includes others"}},
    {"fault in an included file named by that file",
     {{kScene, R"({"include": ["bad/shop"], "objects": [{"id": "a"}]})"},
      {"scenes/bad/shop.json", R"({"objects": [{"id": "b", "parent": "c"}]})"}},
     {"assets/scenes/bad/shop.json: object \"b\", parent: no object with id \"c\" comes "
      "before this one"}},
    {"id of the main file used again in an included one",
     {{kScene, R"({"include": ["bad/shop"], "objects": [{"id": "a"}]})"},
      {"scenes/bad/shop.json", R"({"objects": [{"id": "a"}]})"}},
     {"assets/scenes/bad/shop.json: object \"a\": the id \"a\" is used twice in the scene"}},
    {"bad field in an included file",
     {{kScene, R"({"include": ["bad/shop"], "objects": []})"},
      {"scenes/bad/shop.json", generatorScene(R"({"count": "many"})")}},
     {"assets/scenes/bad/shop.json: object \"gen\", Spawner.count: expected"}},
    {"failed component check",
     {{kScene, generatorScene(R"({"count": -3})")}},
     {"assets/scenes/bad.json: object \"gen\", Spawner: count is not negative, got -3"}},
};

// Gives each row a fresh fixture, so files written for one case cannot be seen by another.
class SceneErrors : public SceneFixture, public testing::WithParamInterface<BadFile> {};

// The scene list is always the single name "bad", so every row must put its main scene at
// scenes/bad.json or leave that file out on purpose.
TEST_P(SceneErrors, NameWhereTheFaultIsAndLeaveNothingBehind) {
    // Runs after the fixture has written its catalogue, so a row's own version of a catalogue file
    // is the one that gets read.
    for (const auto& [file, text] : GetParam().files)
        files.write(file, text);
    // Nothing may be refused at this point: even the missing file has to show up in the load
    // below, where the error is caught.
    run->setScenes({"bad"}, loader.builder());
    // Declared outside the try block because the parts are compared after the handler has ended.
    std::string message;
    try {
        run->loadScene(0);
        // A scene that loads is a failure of the case, and FAIL returns before an empty message is
        // compared with the parts.
        FAIL() << "the scene was accepted";
    } catch (const platform::SceneError& error) {
        // Copied, since the text belongs to the error object and goes away with it.
        message = error.what();
    }
    // Each missing part is reported on its own together with the full message, so one run shows
    // all that differ.
    for (const std::string& part : GetParam().says)
        EXPECT_NE(message.find(part), std::string::npos)
            << "wanted: " << part << "\ngot: " << message;
    // Many rows fail late, for example on a reference in the last object, and the objects listed
    // before it must not remain either.
    EXPECT_EQ(run->objectCount(), 0u);
}

// The test names are made from the row names, so two rows must not end up with the same name after
// the replacement below.
INSTANTIATE_TEST_SUITE_P(BadFiles, SceneErrors, testing::ValuesIn(kBadFiles),
                         [](const testing::TestParamInfo<BadFile>& testInfo) {
                             std::string name = testInfo.param.name;
                             // GoogleTest takes only letters, digits and underscores here, so
                             // "missing scene file" becomes missing_scene_file. The cast is needed
                             // because isalnum is undefined for a negative char.
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

// A scene check sees all the objects together, so it can hold a rule that no single component
// could check for itself.
TEST_F(SceneFixture, SceneCheckRefusesTheWholeScene) {
    // Registered when the loader already exists, so the loader has to see what is added to the
    // registry later. Returning a text refuses the scene, and returning nullopt accepts it.
    registry.sceneCheck(
        [](platform::Engine&, const platform::SceneView& scene) -> platform::Refusal {
            // Two planets give a size of 2, which is above 1, and the same count goes into the
            // message. One planet or none would pass.
            if (scene.components<scene_testing::Planet>().size() > 1)
                return "one Planet at most, found " +
                       std::to_string(scene.components<scene_testing::Planet>().size());
            return std::nullopt;
        });
    // The objects have no ids, which is allowed when nothing refers to them.
    files.write("scenes/crowded.json", R"({"objects": [
        {"components": [{"type": "Planet"}]}, {"components": [{"type": "Planet"}]}]})");
    run->setScenes({"crowded"}, loader.builder());
    try {
        run->loadScene(0);
        FAIL() << "the scene was accepted";
    } catch (const platform::SceneError& error) {
        // The fault belongs to the scene as a whole, so the message goes from the file straight to
        // the reason and names no object or component.
        EXPECT_STREQ(error.what(), "assets/scenes/crowded.json: one Planet at most, found 2");
    }
    // Both planets were well formed on their own, and still neither may stay once the scene is
    // refused.
    EXPECT_EQ(run->objectCount(), 0u);
}

// The file and its templates are kept as read, so what passed once passes again; a refused
// scene is checked again at every load.
TEST_F(SceneFixture, SceneChecksRunUntilTheSceneFirstPassesThem) {
    // Both locals are captured by reference, so the test can read the count and change the answer
    // between loads without registering a second check.
    int checks = 0;
    bool refuse = true;
    registry.sceneCheck([&](platform::Engine&, const platform::SceneView&) -> platform::Refusal {
        // Counted before the answer is chosen, so refused runs are counted as well.
        ++checks;
        if (refuse)
            return std::string("refused");
        return std::nullopt;
    });
    files.write("scenes/checked.json", R"({"objects": [{"components": [{"type": "Planet"}]}]})");
    run->setScenes({"checked"}, loader.builder());
    // The first load runs the check and is refused, which brings the count to 1 and must not be
    // remembered as a pass.
    EXPECT_THROW(run->loadScene(0), platform::SceneError);
    EXPECT_EQ(checks, 1);
    // Only the check's answer changes; the scene file stays as it was written.
    refuse = false;
    // The first of these loads runs the check again and passes it. The second and third rely on
    // that pass and leave the count alone.
    for (int load = 0; load < 3; ++load) {
        run->loadScene(0);
        // A frame runs between loads, so each scene has been in use before the next load replaces
        // it.
        run->runFrame(1.0 / 60);
    }
    // One refused run and one passed run make 2. A check at every load would give 4.
    EXPECT_EQ(checks, 2);
    // Each load replaces the scene before it, so three loads leave one object and not three.
    EXPECT_EQ(run->objectCount(), 1u);
}

}  // namespace
