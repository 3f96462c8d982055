#pragma once
// A race built in code, shaped like the authored race scene: a path, racers with their
// sprite, trail, trigger collider and explosion child, the mini-map strip with the authored
// icon template, the tap area, the win and last-chance windows with the pause bookkeeping,
// and the audio manager. A test adds what it needs, then starts the race: the racers come
// to life, take the start slots and run their first frame.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/game_components.h"
#include "audio/audio_manager.h"
#include "path/path_builders.h"
#include "platform/audio/audio_source.h"
#include "platform/headless/headless_sound.h"
#include "platform/physics/collider2d.h"
#include "platform/render/particle_burst.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/trail_renderer.h"
#include "platform/scene/assets.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/scene_loader.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/tap_area.h"
#include "platform/ui/text.h"
#include "race/input_controller.h"
#include "race/time_scale_manager.h"
#include "racers/bot.h"
#include "racers/character.h"
#include "racers/mini_map.h"
#include "racers/player.h"
#include "support/test_engine.h"
#include "windows/last_chance.h"
#include "windows/win.h"

namespace racer_testing {

// The authored catalogue with the game's registry; it outlives every run of the tests.
struct GameData {
    platform::Assets assets;
    platform::ComponentRegistry registry;
    platform::SceneLoader loader{assets, registry};
    GameData() { starhop::app::registerGameComponents(registry); }
};

inline GameData& gameData() {
    static GameData data;
    return data;
}

constexpr int kRacerLayer = 9;
constexpr int kObstacleLayer = 8;
constexpr std::uint32_t kObstacleMask = 1u << kObstacleLayer;

// Stands anywhere and never moves: a trigger on the obstacles' layer.
inline platform::GameObject& buildObstacleAt(platform::Engine& engine, platform::Vec3 at,
                                             float radius = 0.25f, std::string tag = "Obstacle") {
    platform::GameObject& object = engine.createObject("Obstacle");
    object.setTag(std::move(tag));
    object.setLayer(kObstacleLayer);
    object.transform().setPosition(at);
    object.addComponent<platform::CircleCollider2D>().radius = radius;
    return object;
}

class RaceTest : public ::testing::Test {
protected:
    testing_support::TestEngine run;
    path_testing::BuiltPath path;
    std::vector<starhop::Character*> racers;
    starhop::MiniMap* miniMap = nullptr;
    platform::TapArea* tapArea = nullptr;
    starhop::Win* win = nullptr;
    starhop::LastChance* lastChance = nullptr;
    // One clip for each sound type, in the order of the types.
    std::vector<platform::SoundAsset> sounds{
        {"soundDie", ""}, {"soundFly", ""},  {"soundButton", ""},  {"soundCoin", ""},
        {"soundWin", ""}, {"soundLose", ""}, {"soundPurchase", ""}};

    platform::Engine& engine() { return *run; }

    void buildPath(const std::vector<platform::Vec3>& at) {
        path = path_testing::buildPath(*run, at);
    }

    // Unborn until start().
    template <class T>
    T& addRacer(const std::string& name, platform::Color icon = {1, 1, 1, 1}) {
        platform::GameObject& object = run->createUnbornObject(name);
        object.setLayer(kRacerLayer);
        auto& sprite = object.addComponent<platform::SpriteRenderer>();
        auto& trail = object.addComponent<platform::TrailRenderer>();
        object.addComponent<platform::CircleCollider2D>().radius = 0.25f;
        platform::GameObject& burst = run->createUnbornObject("Explosion", &object);
        T& racer = object.template addComponent<T>();
        racer.spriteRenderer = &sprite;
        racer.trail = &trail;
        racer.iconClr = icon;
        racer.explosionParticles = &burst.addComponent<platform::ParticleBurst>();
        if constexpr (std::is_same_v<T, starhop::Bot>)
            racer.layer = static_cast<int>(kObstacleMask);
        racers.push_back(&racer);
        return racer;
    }

    // The strip stands 900 units tall around its pivot in the middle.
    void addMiniMap() {
        platform::GameObject& strip = run->createUnbornObject("MiniMap");
        strip.addComponent<platform::RectTransform>().size = {40, 900};
        miniMap = &strip.addComponent<starhop::MiniMap>();
        miniMap->iconTemplate = gameData().loader.templateOf<platform::Image>(*run, "minimap_icon");
        miniMap->fill = &run->createUnbornObject("Fill", &strip).addComponent<platform::Image>();
        miniMap->fill->fillAmount = 0;
        miniMap->pointCount =
            &run->createUnbornObject("PointCount", &strip).addComponent<platform::Text>();
    }

    void addTapArea() {
        platform::GameObject& object = run->createUnbornObject("TapArea");
        tapArea = &object.addComponent<platform::TapArea>();
        object.addComponent<starhop::InputController>();
    }

    void addWindows() {
        run->createUnbornObject("TimeScaleManager").addComponent<starhop::TimeScaleManager>();
        win = &addWindow<starhop::Win>("Win");
        lastChance = &addWindow<starhop::LastChance>("LastChance");
    }

    // Effects last a frame, so that one never silences the next.
    void addAudio() {
        platform::HeadlessSound::ofRun().clipSeconds = 0.001;
        platform::GameObject& object = run->createUnbornObject("AudioManager");
        auto& audio = object.addComponent<starhop::AudioManager>();
        audio.MusicSource =
            &run->createUnbornObject("Music", &object).addComponent<platform::AudioSource>();
        audio.SoundSource =
            &run->createUnbornObject("Effects", &object).addComponent<platform::AudioSource>();
        for (const platform::SoundAsset& clip : sounds)
            audio.Sounds.emplace_back(&clip);
    }

    // The clips played so far, by name.
    std::vector<std::string> played() const {
        std::vector<std::string> clips;
        for (const auto& entry : platform::HeadlessSound::ofRun().played)
            clips.push_back(entry.clip);
        return clips;
    }

    // Brings everything to life, parks the racers on the start point as the race
    // controller does and runs the first frame.
    void start() {
        run->bringToLife();
        std::vector<platform::Ref<starhop::Character>> all(racers.begin(), racers.end());
        if (path.manager) {
            path.manager->SubscribeCharactersToEvents(all);
            path.manager->SetCharactersOnTheStartPoint(all);
        }
        run.frames(1);
    }

    // Runs frames until the condition holds; false if it never did within the limit.
    template <class Condition>
    bool framesUntil(Condition condition, int limit = 2000, double fps = 60) {
        for (int i = 0; i < limit; ++i) {
            if (condition())
                return true;
            run.frames(1, fps);
        }
        return condition();
    }

    std::uint64_t frame() { return run->clock().frame; }

private:
    template <class W>
    W& addWindow(const std::string& name) {
        platform::GameObject& object = run->createUnbornObject(name);
        platform::GameObject& panel = run->createUnbornObject(name + "Panel", &object);
        panel.setActive(false);
        W& window = object.addComponent<W>();
        window.WindowPanel = &panel;
        return window;
    }
};

}  // namespace racer_testing
