#pragma once
// The race flow's scene built in code, shaped like the authored race scene: a path with an
// orbiting obstacle, racers that only note when the race begins for them, the tap area,
// the tutorial with its two hints, the countdown, the hidden connecting window, the audio
// manager and the pause bookkeeping.

#include <string>
#include <vector>

#include "audio/audio_manager.h"
#include "path/path_builders.h"
#include "path/path_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/ui/tap_area.h"
#include "platform/ui/text.h"
#include "platform/ui/window_animator.h"
#include "race/connecting_window.h"
#include "race/count_down_window.h"
#include "race/game_controller.h"
#include "race/input_controller.h"
#include "race/time_scale_manager.h"
#include "race/tutorial.h"
#include "racers/character.h"

namespace race_testing {

// The names of the racers, in the order in which the race began for them.
inline std::vector<std::string>& initialized() {
    static std::vector<std::string> names;
    return names;
}

// A racer without a movement of its own: the race controller's part is to begin the race
// for it, once.
class TestRacer final : public starhop::Character {
public:
    int initializeCalls = 0;
    void Initialize() override {
        ++initializeCalls;
        initialized().push_back(gameObject().name());
    }

protected:
    void onCreated() override {}
    void onFirstFrame() override {}
    void onFrame() override {}
};

inline starhop::TimeScaleManager& buildTimeScaleManager(platform::Engine& engine) {
    return engine.createUnbornObject("TimeScaleManager").addComponent<starhop::TimeScaleManager>();
}

// The audio manager with its two sources and a clip for each type.
inline starhop::AudioManager& buildAudio(
    platform::Engine& engine, const platform::SoundAsset (&musics)[2],
    const platform::SoundAsset (&sounds)[starhop::AudioManager::kSoundTypes]) {
    platform::GameObject& object = engine.createUnbornObject("AudioManager");
    auto& audio = object.addComponent<starhop::AudioManager>();
    audio.MusicSource =
        &engine.createUnbornObject("MusicSource", &object).addComponent<platform::AudioSource>();
    audio.SoundSource =
        &engine.createUnbornObject("SoundSource", &object).addComponent<platform::AudioSource>();
    for (const platform::SoundAsset& clip : musics)
        audio.Musics.emplace_back(&clip);
    for (const platform::SoundAsset& clip : sounds)
        audio.Sounds.emplace_back(&clip);
    return audio;
}

struct RaceScene {
    starhop::GameController* controller = nullptr;
    starhop::PathManager* path = nullptr;
    starhop::Obstacle* obstacle = nullptr;
    std::vector<TestRacer*> racers;
    platform::TapArea* tapArea = nullptr;
    starhop::InputController* input = nullptr;
    starhop::Tutorial* tutorial = nullptr;
    std::vector<platform::GameObject*> hints;
    starhop::CountDownWindow* countDown = nullptr;
    starhop::ConnectingWindow* connecting = nullptr;
    starhop::AudioManager* audio = nullptr;
};

inline const platform::SoundAsset kMusics[2] = {{"musicStartScreen", ""}, {"musicMain", ""}};
inline const platform::SoundAsset kSounds[starhop::AudioManager::kSoundTypes] = {
    {"soundDie", ""}, {"soundFly", ""},  {"soundButton", ""},  {"soundCoin", ""},
    {"soundWin", ""}, {"soundLose", ""}, {"soundPurchase", ""}};

// For the scene builder of a run: every object is unborn until the engine brings the
// scene to life, as with a scene file.
inline RaceScene buildRace(platform::Engine& engine) {
    RaceScene scene;
    buildTimeScaleManager(engine);
    scene.audio = &buildAudio(engine, kMusics, kSounds);

    path_testing::BuiltPath path =
        path_testing::buildPath(engine, {{0, 0, 0}, {0, 4.5f, 0}, {0, 9, 0}});
    scene.path = path.manager;
    scene.obstacle = &path_testing::buildObstacle(engine, *path.points[1], true, 0, 2, 90);

    for (const char* name : {"Player", "Bot1", "Bot2"})
        scene.racers.push_back(&engine.createUnbornObject(name).addComponent<TestRacer>());

    platform::GameObject& tap = engine.createUnbornObject("TapArea");
    scene.tapArea = &tap.addComponent<platform::TapArea>();
    scene.input = &tap.addComponent<starhop::InputController>();

    platform::GameObject& lesson = engine.createUnbornObject("Tutorial");
    scene.tutorial = &lesson.addComponent<starhop::Tutorial>();
    for (const char* name : {"TutorialHintTap", "TutorialHintHop"}) {
        platform::GameObject& hint = engine.createUnbornObject(name, &lesson);
        hint.setActive(false);
        scene.tutorial->tutorialSteps.emplace_back(&hint);
        scene.hints.push_back(&hint);
    }

    platform::GameObject& countDown = engine.createUnbornObject("CountDown");
    scene.countDown = &countDown.addComponent<starhop::CountDownWindow>();
    scene.countDown->currentNumberText = &countDown.addComponent<platform::Text>();

    platform::GameObject& connecting = engine.createUnbornObject("ConnectingWindow");
    connecting.setActive(false);
    platform::GameObject& panel = engine.createUnbornObject("ConnectingPanel", &connecting);
    scene.connecting = &connecting.addComponent<starhop::ConnectingWindow>();
    scene.connecting->WindowPanel = &panel;
    auto& animator = connecting.addComponent<platform::WindowAnimator>();
    animator.panel = &panel;
    scene.connecting->WindowAnimator = &animator;

    platform::GameObject& control = engine.createUnbornObject("GameController");
    scene.controller = &control.addComponent<starhop::GameController>();
    scene.controller->pathManager = scene.path;
    scene.controller->countDownWindow = scene.countDown;
    scene.controller->connectionWindow = &connecting;
    return scene;
}

}  // namespace race_testing
