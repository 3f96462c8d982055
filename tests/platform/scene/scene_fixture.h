/*
 * Gives scene tests components that write what happens to them into a shared journal, so a test
 * can compare the order of events as a list of strings. The registration function ties the names
 * used in JSON to the members of these components, and the same names come back in error messages.
 * The fixture clears the journal, registers the components and writes a small catalogue before
 * each test; the test then writes its scene files and loads them. The journal is one list for the
 * whole process, so a test that skips the fixture would see lines left by others.
 */
#pragma once
// Scene data tests: a fresh assets directory per test, a registry of small test components
// and a program run to build into. Files are written by each test, never the game's assets.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/scene/assets.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/scene_loader.h"
#include "support/temp_dir.h"
#include "support/test_engine.h"

namespace scene_testing {

// What the test components did, in order.
inline std::vector<std::string>& journal() {
    // Made at the first call. As the function is inline, all source files that include this header
    // share the one list.
    static std::vector<std::string> lines;
    return lines;
}

// A record, not a component. Its direction starts as true, so a test can tell a field left out
// from one set to false.
struct Orbit {
    float degrees = 0;
    bool clockwise = true;
};

// Holds a list of another record, so reading it covers records nested inside records.
struct Hop {
    platform::Vec2 scatter;
    std::vector<Orbit> orbits;
};

// Refers to an object, to its own type and to a template of its own type.
class Planet : public platform::Component {
public:
    float radius = 1;
    platform::Ref<platform::GameObject> ring;
    platform::Ref<Planet> moon;
    platform::TemplateOf<Planet> moonTemplate;

protected:
    // The line ends with the object's name, so an object "A" gives "created A".
    void onCreated() override { journal().push_back("created " + gameObject().name()); }
    void onFirstFrame() override { journal().push_back("first " + gameObject().name()); }
};

// Has a field for each kind of value the scene tests set: plain values, assets, references,
// templates, lists and records. The defaults differ from what the tests write.
class Spawner : public platform::Component {
public:
    bool flag = false;
    int count = 0;
    float xStep = 12;
    std::string label = "unset";
    platform::Vec2 v2;
    platform::Vec3 v3;
    platform::Color tint;
    platform::Color named;
    platform::Sprite sprite;
    platform::Sound sound;
    std::vector<platform::Sprite> sprites;
    platform::Ref<Planet> planet;
    platform::Ref<platform::GameObject> anchor;
    platform::Ref<Planet> nothing{nullptr};
    std::vector<platform::Ref<Planet>> planets;
    platform::TemplateOf<Planet> planetTemplate;
    platform::Template anyTemplate;
    std::vector<Hop> hops;
    int spawn = 0;  // planets cloned from planetTemplate when created
    // Not registered as a field, so scene data cannot set it; it is filled in when the component
    // is created.
    std::vector<Planet*> spawned;

protected:
    void onCreated() override {
        // Written before any clone is made, so the spawner's own line comes ahead of theirs.
        journal().push_back("created " + gameObject().name());
        // The clones are given heights two units apart: a spawn of 3 passes y as 0, 2 and 4. With
        // the default of 0 the template is not touched, so it may stay unset.
        for (int i = 0; i < spawn; ++i)
            spawned.push_back(&planetTemplate.instantiate(&gameObject(), {0, 2.0f * i, 0}));
    }
    void onFirstFrame() override { journal().push_back("first " + gameObject().name()); }
};

// Operations without an argument and with a flag, a whole number, a text or a number, each
// recording the value it received.
class Controller : public platform::Component {
public:
    void StartGame() { journal().push_back("StartGame"); }
    void Restart(bool withAd) {
        journal().push_back(std::string("Restart ") + (withAd ? "true" : "false"));
    }
    void SetLevel(int level) { journal().push_back("SetLevel " + std::to_string(level)); }
    void Say(const std::string& text) { journal().push_back("Say " + text); }
    // std::to_string writes six decimals, so a factor of 1.5 is recorded as "Scale 1.500000".
    void Scale(float factor) { journal().push_back("Scale " + std::to_string(factor)); }
};

// An abstract base whose fields and operations its concrete type shares.
class Racer : public platform::Component {
public:
    float speed = 1;
    void Stop() { journal().push_back("Stop " + gameObject().name()); }
    // Being pure virtual, this makes the type abstract, so a scene that names Racer itself must be
    // refused.
    virtual void kind() = 0;
};
class Bot final : public Racer {
public:
    int brains = 0;
    void kind() override {}
};

// A name changed here has to change in the scene texts and expected messages of the tests too.
inline void registerTestComponents(platform::ComponentRegistry& r) {
    r.record<Orbit>("Orbit")
        .field("degrees", &Orbit::degrees)
        .field("clockwise", &Orbit::clockwise);
    r.record<Hop>("Hop").field("scatter", &Hop::scatter).field("orbits", &Hop::orbits);
    r.component<Planet>("Planet")
        .field("radius", &Planet::radius)
        .field("ring", &Planet::ring)
        .field("moon", &Planet::moon)
        .field("moonTemplate", &Planet::moonTemplate);
    r.component<Spawner>("Spawner")
        .field("flag", &Spawner::flag)
        .field("count", &Spawner::count)
        .field("xStep", &Spawner::xStep)
        .field("label", &Spawner::label)
        .field("v2", &Spawner::v2)
        .field("v3", &Spawner::v3)
        .field("tint", &Spawner::tint)
        .field("named", &Spawner::named)
        .field("sprite", &Spawner::sprite)
        .field("sound", &Spawner::sound)
        .field("sprites", &Spawner::sprites)
        .field("planet", &Spawner::planet)
        .field("anchor", &Spawner::anchor)
        .field("nothing", &Spawner::nothing)
        .field("planets", &Spawner::planets)
        .field("planetTemplate", &Spawner::planetTemplate)
        .field("anyTemplate", &Spawner::anyTemplate)
        .field("hops", &Spawner::hops)
        .field("spawn", &Spawner::spawn)
        .check([](const Spawner& s) -> platform::Refusal {
            // Zero passes; -3 is refused with "count is not negative, got -3".
            if (s.count < 0)
                return "count is not negative, got " + std::to_string(s.count);
            return std::nullopt;
        });
    r.component<Controller>("Controller")
        .operation("StartGame", &Controller::StartGame)
        .operation("Restart", &Controller::Restart)
        .operation("SetLevel", &Controller::SetLevel)
        .operation("Say", &Controller::Say)
        .operation("Scale", &Controller::Scale);
    // Registered although it cannot be created, so that its field and operation can be taken over
    // by the concrete type.
    r.component<Racer>("Racer").field("speed", &Racer::speed).operation("Stop", &Racer::Stop);
    // The base gives Bot the field "speed", and a fault in it is reported as Bot.speed, not
    // Racer.speed.
    r.component<Bot>("Bot").base<Racer>().field("brains", &Bot::brains);
}

// An assets directory named "assets" inside a fresh temporary directory, removed afterwards.
class TempAssets {
public:
    TempAssets() { std::filesystem::create_directories(root_); }
    // Not copyable, because the temporary directory has one owner that removes it.
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    const std::filesystem::path& root() const { return root_; }
    // Makes the folders on the way, so "scenes/bad/shop.json" needs no preparation, and replaces a
    // file that is already there.
    void write(const std::string& relative, const std::string& text) const {
        std::filesystem::path file = root_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << text;
    }

private:
    // Declared before root_, which is built from its path; members are built in the order they are
    // declared.
    testing_support::TempDir top_{"starhop-scene"};
    std::filesystem::path root_ = top_.path() / "assets";
};

// The first object of that name, depth first over the whole scene.
inline platform::GameObject* findObject(platform::Engine& engine, const std::string& name) {
    // A stack gives back the last entry first, so the roots go in reversed and the first root is
    // looked at first.
    std::vector<platform::GameObject*> pending(engine.roots().rbegin(), engine.roots().rend());
    while (!pending.empty()) {
        platform::GameObject* object = pending.back();
        pending.pop_back();
        if (object->name() == name)
            return object;
        const auto& children = object->transform().children();
        // Children go on top in reverse, ahead of the remaining roots. With roots A and D, and B
        // and C under A, the order is A, B, C, D.
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
    return nullptr;
}

// The catalogue most tests share.
inline void writeCatalogue(const TempAssets& files) {
    // The planet is 128 by 64 pixels at 64 pixels per unit, so it measures 2 by 1 units. The other
    // two have no file and serve as names to refer to.
    files.write("sprites.json", R"({
        "planet": {"file": "sprites/planet.png", "size": [128, 64], "pixelsPerUnit": 64},
        "start": {"size": [32, 32]},
        "finish": {"size": [32, 32]}
    })");
    files.write("colors.json", R"({"grey": [0.5, 0.5, 0.5, 1]})");
    files.write("sounds.json", R"({"Fly": {"file": "sounds/fly.ogg"}})");
}

class SceneFixture : public testing::Test {
protected:
    // Done in the constructor and not in SetUp, so a derived fixture can override SetUp without
    // having to call this one.
    SceneFixture() {
        journal().clear();
        registerTestComponents(registry);
        writeCatalogue(files);
    }

    // Makes the one scene of the run and loads it, as a program start does.
    void loadScene(const std::string& name) {
        // The list holds this one scene, which is why it is loaded as number 0.
        run->setScenes({name}, loader.builder());
        run->loadScene(0);
    }

    // The order matters: the assets need the directory, and the loader needs the assets and the
    // registry. The run comes last, so it is destroyed first, while what its scenes were built
    // with still exists.
    TempAssets files;
    platform::Assets assets{files.root()};
    platform::ComponentRegistry registry;
    platform::SceneLoader loader{assets, registry};
    testing_support::TestEngine run{{}, false};
};

}  // namespace scene_testing
