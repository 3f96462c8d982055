// The racers' scene data: the authored race scene gives every racer its tuning, look and
// icon, the camera its player and the strip its parts, and a race through it has the
// computer racers appear and hop; broken racer data is refused naming the object and field.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "economy/skins.h"
#include "platform/scene/scene_error.h"
#include "platform/ui/button.h"
#include "privacy/privacy_policy.h"
#include "race/tutorial.h"
#include "racer_builders.h"
#include "racers/camera_controller.h"
#include "support/temp_dir.h"
#include "windows/win.h"

namespace {

using nlohmann::json;
using racer_testing::gameData;
using starhop::Bot;
using starhop::Character;
using testing_support::TestEngine;

// Racer data is checked here from two sides. This fixture loads the authored race scene through
// the real loader and looks at the racers, the camera, the strip and the shop in it. RacerData
// further down writes a small scene of its own into a temporary directory, and BrokenRacerData
// spoils one value of it per case and expects the loader to refuse it. In both, nothing runs until
// load() is called, and whatever a test wants stored or changed has to be in place before that.
class AuthoredRacers : public ::testing::Test {
protected:
    // The tutorial and privacy keys are stored as 1 for every test, beside whatever the test
    // passes in. The values go into the engine's store before the scene loads, so that components
    // can find them as they come to life.
    void load(std::vector<std::pair<std::string, int>> stored = {}) {
        stored.emplace_back(starhop::Tutorial::saveKey, 1);
        stored.emplace_back(starhop::PrivacyPolicy::PrivacyAgree_SaveKey, 1);
        run = std::make_unique<TestEngine>(std::move(stored));
        gameData().loader.install(**run);
        (*run)->loadScene("race");
    }
    std::vector<Bot*> bots() const { return (*run)->findComponents<Bot>(true); }

    // Empty until load() creates it, so every test loads before it asks for anything.
    std::unique_ptr<TestEngine> run;
};

TEST_F(AuthoredRacers, EveryRacerFliesAtTenWithItsOwnIconColour) {
    load();
    // Each racer is compared with all those before it, which covers every pair. The five are the
    // player and four bots.
    std::vector<platform::Color> colours;
    for (Character* racer : (*run)->findComponents<Character>()) {
        EXPECT_EQ(racer->characterData.Velocity, 10) << racer->gameObject().name();
        ASSERT_TRUE(racer->trail);
        EXPECT_FALSE(racer->trail->emitting) << "off until the first hop";
        for (const platform::Color& other : colours)
            EXPECT_NE(racer->iconClr, other) << racer->gameObject().name();
        colours.push_back(racer->iconClr);
    }
    EXPECT_EQ(colours.size(), 5u);
}

TEST_F(AuthoredRacers, BotsSeeOnlyTheObstaclesAndConnectOneAfterAnother) {
    load();
    // Starting from 0 makes the first delay positive too, and each later one must be strictly
    // greater than the one before.
    float previous = 0;
    for (Bot* bot : bots()) {
        // The mask must hold the obstacles' layer and nothing else: 1 << 8 is 256.
        EXPECT_EQ(bot->layer, 1 << 8) << bot->gameObject().name();
        EXPECT_GT(bot->connectDelay, previous);
        previous = bot->connectDelay;
    }
    EXPECT_EQ(bots().size(), 4u);
}

TEST_F(AuthoredRacers, TheCameraFollowsThePlayerAndTheStripShowsEveryRacer) {
    load();
    // The racers put their icons on the strip in their first frame, so the list is checked only
    // after it.
    run->frames(1);
    auto* camera = (*run)->findComponent<starhop::CameraController>();
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->player.get(), (*run)->findComponent<starhop::Player>());

    starhop::MiniMap* map = starhop::MiniMap::instance.get();
    ASSERT_TRUE(map);
    ASSERT_EQ(map->characterIcons.size(), 5u);
    EXPECT_TRUE(map->characterIcons[0].icon->activeSelf());
    for (std::size_t i = 1; i < 5; ++i)
        EXPECT_FALSE(map->characterIcons[i].icon->activeSelf()) << "bots wait for the start";
    EXPECT_EQ(map->pointCount->text, "1 / " + std::to_string(starhop::PathManager::GetPointsMax()));
}

TEST_F(AuthoredRacers, RacersWearTheShopsLooks) {
    // The stored choice is an index into the shop's table, so the player must wear table[2]. The
    // table therefore needs at least three entries before it is read.
    load({{std::string(starhop::Skins::saveKeyChoosen), 2}});
    run->frames(1);
    const auto& table = starhop::Skins::instance.get()->SkinItemConfigs;
    ASSERT_GE(table.size(), 3u);
    EXPECT_EQ((*run)->findComponent<starhop::Player>()->spriteRenderer->sprite,
              table[2].data.content);
    std::set<std::string> enemies;
    // The last skin is left out, so a bot wearing a look that only this skin has would fail. With
    // three skins the set holds the looks of entries 0 and 1. Writing i + 1 < size() also keeps an
    // empty table from wrapping round, as size() - 1 would.
    for (std::size_t i = 0; i + 1 < table.size(); ++i)
        enemies.insert(table[i].data.enemy.name());
    for (Bot* bot : bots())
        EXPECT_TRUE(enemies.contains(bot->spriteRenderer->sprite.name()));
}

TEST_F(AuthoredRacers, AfterTheStartTheBotsAppearAndHopAlongThePath) {
    load({{std::string(starhop::Win::saveKey_winkatka), 9}});
    run->frames(30);
    // The button is found by the action it is bound to, so renaming or moving it in the scene does
    // not break the test.
    platform::Button* start = platform::findButtonBoundTo(**run, "GameController.StartGame");
    ASSERT_TRUE(start);
    (*run)->input().press(*start);
    // 480 frames, eight seconds at 60 a second, give the bots time to pass their connect delays,
    // appear and make their first hops.
    run->frames(8 * 60);

    for (Bot* bot : bots())
        EXPECT_TRUE(bot->getComponent<platform::SpriteRenderer>()->visible);
    const auto hops = run->trace.events("hop");
    ASSERT_GE(hops.size(), 4u);
    for (const auto& hop : hops) {
        // A hop leads to the very next point, never further: from 3 it must go to 4.
        EXPECT_EQ(hop["to"].get<int>(), hop["from"].get<int>() + 1);
        EXPECT_NE(hop["racer"], "Player") << "the player has not tapped";
    }
    EXPECT_FALSE(run->trace.events("arrive").empty());
}

// A fresh directory named "assets", removed afterwards.
class TempAssets {
public:
    // Creates the root along with "scenes". write() makes no directories itself, so a file can
    // only go where one already exists.
    TempAssets() { std::filesystem::create_directories(root() / "scenes"); }
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    std::filesystem::path root() const { return dir_.path() / "assets"; }
    // The stream closes as the function returns, so the document is complete on disk before anyone
    // loads it.
    void write(const std::string& relative, const json& document) const {
        std::ofstream out(root() / relative, std::ios::trunc);
        out << document.dump(2);
    }

private:
    testing_support::TempDir dir_{"starhop-racers"};
};

// A scene of the test's own beside the authored catalogue and templates: the player, a
// bot, the camera, the strip and the shop.
class RacerData : public ::testing::Test, protected TempAssets {
protected:
    // The authored catalogue and templates are copied in, so the names used by the test's scene
    // resolve as they do in the game. The scene itself stays in memory until load() writes it.
    RacerData() {
        const std::filesystem::path from = STARHOP_ASSETS_DIR;
        for (const char* file : {"sprites.json", "colors.json"})
            std::filesystem::copy(from / file, root() / file);
        std::filesystem::copy(from / "templates", root() / "templates");
        // A template with an image but no RectTransform, used by the IconWithoutRectangle case.
        write("templates/bare_icon.json",
              {{"objects", {{{"id", "icon"}, {"components", {{{"type", "Image"}}}}}}}});
        starhop::app::registerGameComponents(registry);

        json racer = {{"characterData", {{"Velocity", 10}}},
                      {"trail", "bot"},
                      {"spriteRenderer", "bot"},
                      {"explosionParticles", "botExplosion"}};
        // The bot's fields are copied before the player's changes, so they keep the bot's own
        // trail, picture and explosion. The layer 256 is 1 << 8, the obstacles' layer. The player
        // loses its explosion field because no burst stands beneath it, and the scene is accepted
        // without one.
        json bot = racer;
        bot["layer"] = 256;
        bot["connectDelay"] = 0.5;
        racer["trail"] = "player";
        racer["spriteRenderer"] = "player";
        racer.erase("explosionParticles");
        // Objects refer to each other by id, so a renamed id must be changed in every field that
        // names it. "elsewhere" is a burst with no parent, there for the case where a bot's
        // explosion lies outside the bot.
        scene["objects"] = json::array({
            {{"id", "player"},
             {"layer", 9},
             {"components",
              {{{"type", "SpriteRenderer"}},
               {{"type", "TrailRenderer"}},
               {{"type", "Player"}, {"fields", racer}}}}},
            {{"id", "bot"},
             {"layer", 9},
             {"components",
              {{{"type", "SpriteRenderer"}},
               {{"type", "TrailRenderer"}},
               {{"type", "Bot"}, {"fields", bot}}}}},
            {{"id", "botExplosion"},
             {"parent", "bot"},
             {"components", {{{"type", "ParticleBurst"}}}}},
            {{"id", "elsewhere"}, {"components", {{{"type", "ParticleBurst"}}}}},
            {{"id", "camera"},
             {"components",
              {{{"type", "Camera"}},
               {{"type", "CameraController"}, {"fields", {{"player", "player"}}}}}}},
            {{"id", "strip"},
             {"components",
              {{{"type", "RectTransform"}},
               {{"type", "MiniMap"},
                {"fields",
                 {{"iconTemplate", "minimap_icon"}, {"fill", "fill"}, {"pointCount", "count"}}}}}}},
            {{"id", "fill"}, {"parent", "strip"}, {"components", {{{"type", "Image"}}}}},
            {{"id", "count"}, {"parent", "strip"}, {"components", {{{"type", "Text"}}}}},
            {{"id", "tsm"}, {"components", {{{"type", "TimeScaleManager"}}}}},
            {{"id", "skins"},
             {"components",
              {{{"type", "Skins"},
                {"fields",
                 {{"WindowPanel", "skinsPanel"},
                  {"SkinItemConfigs",
                   json::array(
                       {{{"data", {{"content", "racerPlayer"}, {"enemy", "racerBot"}}}}})}}}}}}},
            {{"id", "skinsPanel"}, {"parent", "skins"}, {"active", false}},
        });
    }

public:
    // Returns a reference into the scene, so a case edits the document in place. An unknown id or
    // type throws, and a misspelt case fails instead of leaving the scene unbroken.
    json& fields(const std::string& id, const std::string& type) {
        for (json& o : scene["objects"])
            if (o["id"] == id)
                for (json& c : o["components"])
                    if (c["type"] == type)
                        return c["fields"];
        throw std::out_of_range(id + " " + type);
    }
    // The scene is written out at this moment, so changes made to it afterwards have no effect on
    // the run.
    void load() {
        write("scenes/racers.json", scene);
        run = std::make_unique<TestEngine>();
        (*run)->setScenes({"racers"}, loader.builder());
        (*run)->loadScene(0);
    }

    json scene;
    // Members are built in this order: the loader needs the assets and the registry before it, and
    // the run comes last so that it is destroyed first. TempAssets is a base class, so the
    // directory exists by now, but the catalogue is copied only in the constructor's body and
    // cannot be read yet.
    platform::Assets assets{root()};
    platform::ComponentRegistry registry;
    platform::SceneLoader loader{assets, registry};
    std::unique_ptr<TestEngine> run;
};

// The control for the broken cases: the unchanged scene loads, so a refusal there comes from the
// one value that was spoilt.
TEST_F(RacerData, TheSceneAsWrittenIsAccepted) {
    load();
    EXPECT_TRUE((*run)->findComponent<Bot>());
}

// One way to spoil the scene: the name becomes part of the test's name, breakIt edits the scene,
// and because is a piece of text the error must contain. breakIt is a plain function pointer, so
// its lambda can capture nothing.
struct Broken {
    const char* name;
    void (*breakIt)(RacerData&);
    const char* because;
};

class BrokenRacerData : public RacerData, public ::testing::WithParamInterface<Broken> {};

TEST_P(BrokenRacerData, IsRefusedNamingTheObjectAndTheField) {
    GetParam().breakIt(*this);
    // FAIL() records the failure and returns, so an accepted scene never reaches the handler. Only
    // a SceneError is caught; an exception of another type fails the test as well.
    try {
        load();
        FAIL() << "the scene was accepted";
    } catch (const platform::SceneError& error) {
        EXPECT_NE(std::string(error.what()).find(GetParam().because), std::string::npos)
            << error.what();
    }
}

// Each case changes a single value of the accepted scene. For the layer masks, 0 selects no layer
// at all, while 768 is 256 + 512, layers 8 and 9 together, and 9 is the layer the bot itself
// stands on.
INSTANTIATE_TEST_SUITE_P(
    Racers, BrokenRacerData,
    ::testing::Values(
        Broken{"StandingRacer",
               [](RacerData& d) { d.fields("player", "Player")["characterData"]["Velocity"] = 0; },
               "object \"player\", Player: characterData.Velocity is above 0, got 0"},
        Broken{"NoTrail", [](RacerData& d) { d.fields("bot", "Bot").erase("trail"); },
               "object \"bot\", Bot: trail must name the racer's flight trail"},
        Broken{"NoSkinPicture",
               [](RacerData& d) { d.fields("player", "Player").erase("spriteRenderer"); },
               "Player: spriteRenderer must name the racer's skin picture"},
        Broken{"ExplosionOutsideTheRacer",
               [](RacerData& d) { d.fields("bot", "Bot")["explosionParticles"] = "elsewhere"; },
               "which is not beneath the racer"},
        Broken{"BlindBot", [](RacerData& d) { d.fields("bot", "Bot")["layer"] = 0; },
               "Bot: layer must select the obstacles' layer"},
        Broken{"BotSeeingRacers", [](RacerData& d) { d.fields("bot", "Bot")["layer"] = 768; },
               "Bot: layer must not select the racer's own layer 9"},
        Broken{"LateBeforeTheStart",
               [](RacerData& d) { d.fields("bot", "Bot")["connectDelay"] = -1; },
               "Bot: connectDelay is not negative"},
        Broken{"CameraWithoutPlayer",
               [](RacerData& d) { d.fields("camera", "CameraController").erase("player"); },
               "CameraController: player must name the scene's Player"},
        Broken{"StripWithoutFill", [](RacerData& d) { d.fields("strip", "MiniMap").erase("fill"); },
               "MiniMap: fill must name the progress image"},
        Broken{"IconWithoutRectangle",
               [](RacerData& d) { d.fields("strip", "MiniMap")["iconTemplate"] = "bare_icon"; },
               "MiniMap.iconTemplate \"bare_icon\": its root carries no RectTransform"},
        Broken{"ShopWithoutSkins",
               [](RacerData& d) { d.fields("skins", "Skins")["SkinItemConfigs"] = json::array(); },
               "Skins: SkinItemConfigs needs at least one skin"},
        Broken{"SkinWithoutOpponentLook",
               [](RacerData& d) {
                   // Only the opponent's look is removed. The player's picture stays, so the
                   // message has to name enemy and the index of its skin.
                   d.fields("skins", "Skins")["SkinItemConfigs"][0]["data"].erase("enemy");
               },
               "Skins: SkinItemConfigs[0].data.enemy names no picture"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
