#include "app/session.h"

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <span>

#include "app/autoplay.h"
#include "app/game_components.h"
#include "app/run_services.h"
#include "app/script.h"
#include "app/script_player.h"
#include "app/trace_file.h"
#include "challenge/challenge.h"
#include "localization/localization_manager.h"
#include "localization/localizator.h"
#include "platform/ads/ad_network.h"
#include "platform/dev_log.h"
#include "platform/device.h"
#include "platform/random.h"
#include "platform/scene/assets.h"
#include "platform/scene/scene_error.h"
#include "platform/scene/scene_loader.h"
#include "platform/store/settings_store.h"
#include "platform/text_file.h"
#include "platform/ui/toggle.h"
#include "privacy/privacy_policy.h"

namespace starhop::app {
namespace {

void say(const std::string& message) {
    std::cerr << "starhop: " << message << "\n";
}

// --shuffle-seed: the point data's shuffle draws from a seeded generator, so that the
// balance lab's sweeps repeat whatever the experience level.
class SeededStrongRandom final : public platform::StrongRandom {
public:
    explicit SeededStrongRandom(std::uint32_t seed) : random_(seed) {}
    void fill(std::span<std::uint8_t> bytes) override {
        for (std::uint8_t& byte : bytes)
            byte = static_cast<std::uint8_t>(random_.range(0, 256));
    }

private:
    platform::Random random_;
};

}  // namespace

struct Session::Parts {
    Options options;
    platform::DevLog log;
    std::unique_ptr<platform::SettingsStore> store;
    std::string storeNoticeKey;
    std::unique_ptr<TraceFile> trace;
    platform::ComponentRegistry registry;
    std::vector<ScriptAction> actions;
    std::unique_ptr<platform::Random> random;
    std::unique_ptr<platform::StrongRandom> strongRandom;
    platform::HeadlessDevice device;
    std::unique_ptr<platform::DeviceServices> platformDevice;
    std::unique_ptr<platform::AdNetwork> ads;
    std::unique_ptr<platform::WebService> web;
    platform::MemoryAnalytics memoryAnalytics;
    RunRecords records;
    std::unique_ptr<platform::Assets> assets;
    std::unique_ptr<platform::SceneLoader> loader;
    std::unique_ptr<platform::Engine> engine;
    std::unique_ptr<ScriptPlayer> player;
    std::unique_ptr<Autoplay> autoplay;

    bool prepare(const RunScreen& screen);
    int start(const RunScreen& screen);
};

// What the run reaches outside the engine, all of it read and checked before the start:
// false, after a message on stderr, when the options name something unusable.
bool Session::Parts::prepare(const RunScreen& screen) {
    platform::Loaded<RunStore> runStore = openRunStore(options, log);
    if (!runStore) {
        say(runStore.error());
        return false;
    }
    store = std::move(runStore->store);
    storeNoticeKey = std::move(runStore->noticeKey);

    if (options.tracePath) {
        trace = std::make_unique<TraceFile>(*options.tracePath);
        if (!trace->ok()) {
            say("cannot write the trace to " + *options.tracePath);
            return false;
        }
    }

    registerGameComponents(registry);
    if (options.scriptPath) {
        const platform::Loaded<std::string> text = platform::readTextFile(*options.scriptPath);
        if (!text) {
            say("cannot read the script " + *options.scriptPath + " (" + text.error() + ")");
            return false;
        }
        ScriptNames names{
            .isHandler = [this](std::string_view name) { return registry.hasHandler(name); },
            .isToggle = [](std::string_view name) { return platform::isToggleField(name); },
        };
        platform::Loaded<std::vector<ScriptAction>> script =
            parseScript(*text, *options.scriptPath, names);
        if (!script) {
            say(script.error());
            return false;
        }
        actions = std::move(*script);
    }

    random = options.seed ? std::make_unique<platform::Random>(*options.seed)
                          : std::make_unique<platform::Random>();
    if (options.shuffleSeed)
        strongRandom = std::make_unique<SeededStrongRandom>(*options.shuffleSeed);
    else
        strongRandom = std::make_unique<platform::SystemStrongRandom>();
    device.languageName = options.language;
    ads = std::make_unique<platform::AdNetwork>(options.ads);

    // A run on a memory store leaves nothing behind; otherwise events and crash reports go
    // where the player's own would.
    records = openRunRecords(options, log);
    platformDevice = screen.opensLinks ? openRunDevice(device, log) : nullptr;

    assets = std::make_unique<platform::Assets>(platform::assetsDirectory());
    try {
        web = openRunWeb(*assets, options.promoUrl);
    } catch (const platform::SceneError& error) {
        say(error.what());
        return false;
    }
    loader = std::make_unique<platform::SceneLoader>(*assets, registry);
    return true;
}

// The program's start, in this order; each step relies on the ones before it:
//  1. The engine is made with the run's backend: a new run, which starts every class-wide
//     value from its default (so nothing of the game may be set before it).
//  2. The --set values are stored, over what the store held.
//  3. The privacy consent is read from the store, --set values included.
//  4. The scene list is read, and the text table (locales.json); then the player is told,
//     in their language, what became of the store, when there is something to tell.
//  5. The sound: the backend's output plays from here on; without one the run says that
//     it plays silent.
//  6. The script and autoplay are put on the frame's start, and scene 0 is loaded.
// 0, or after a message on stderr the program's exit code.
int Session::Parts::start(const RunScreen& screen) {
    engine = std::make_unique<platform::Engine>(platform::EngineServices{
        .backend =
            {
                .frame = screen.frame,
                .store = store.get(),
                .web = web.get(),
                .device = platformDevice ? platformDevice.get() : &device,
                .sound = screen.sound,
                .crash = records.crash.get(),
                .analytics = records.analytics ? records.analytics.get() : &memoryAnalytics,
            },
        .log = &log,
        .random = random.get(),
        .strongRandom = strongRandom.get(),
        .trace = trace.get(),
        .ads = ads.get(),
    });
    device.onToast = [this, showNotice = screen.showNotice](const std::string& text) {
        engine->trace("toast", {{"text", text}});
        if (showNotice)
            showNotice(text);
    };
    device.copyToClipboard = screen.copyToClipboard;
    // The runner's screen, the same the window lays out; a screen backend tells its own.
    engine->input().setScreen({.width = options.screenWidth,
                               .height = options.screenHeight,
                               .insets = engine->device().safeAreaInsets()});

    for (const auto& [key, value] : options.stored)
        store->setInt(key, value);

    PrivacyPolicy::ReadConsentAtProgramStart();

    try {
        loader->install(*engine);
        if (!options.storedEachRace.empty()) {
            engine->setScenes(engine->sceneNames(),
                              [this, build = loader->builder()](platform::Engine& run, int index,
                                                                const std::string& name) {
                                  for (const auto& [key, value] : options.storedEachRace)
                                      store->setInt(key, value);
                                  build(run, index, name);
                              });
        }
        if (engine->sceneNames().empty()) {
            say(assets->displayName("scenes.json") + ": no scenes");
            return 2;
        }
        Localizator::ReadAtProgramStart(platform::assetsDirectory() / "locales.json");
        // Before the first scene, in the device's language, which the scene's texts take too.
        if (!storeNoticeKey.empty())
            engine->device().toast(Localizator::GetTextValue(
                storeNoticeKey, languageCodeOfDevice(engine->device().language())));
        if (options.raceCode)
            Challenge::Offer(*options.raceCode);

        if (!screen.sound && !screen.noSound.empty())
            log.info("sound: " + screen.noSound + "; the game plays silent");

        player = std::make_unique<ScriptPlayer>(*engine, std::move(actions));
        autoplay = std::make_unique<Autoplay>(
            *engine, AutoplayStyle{.tapper = options.tapper.value_or(TapperChoice{}),
                                   .continueByVideo = options.continueByVideo,
                                   .seed = options.seed});
        engine->setFrameStartHook([this] {
            player->runDue();
            if (options.autoplay)
                autoplay->play();
        });
        engine->loadScene(0);
    } catch (const platform::SceneError& error) {
        say(error.what());
        return 1;
    }
    return 0;
}

Session::Session(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}
Session::~Session() = default;

std::unique_ptr<Session> Session::start(const Options& options, const RunScreen& screen,
                                        int& exitCode) {
    auto parts = std::make_unique<Parts>();
    parts->options = options;
    if (!parts->prepare(screen)) {
        exitCode = 2;
        return nullptr;
    }
    exitCode = parts->start(screen);
    if (exitCode != 0)
        return nullptr;
    return std::unique_ptr<Session>(new Session(std::move(parts)));
}

platform::Engine& Session::engine() {
    return *parts_->engine;
}

bool Session::runFrame(double realDelta) {
    try {
        parts_->engine->runFrame(realDelta);
    } catch (const platform::SceneError& error) {
        say(error.what());
        return false;
    }
    if (parts_->trace)
        parts_->trace->flush();
    return true;
}

bool Session::finished() const {
    const platform::Engine& engine = *parts_->engine;
    if (engine.hasQuit())
        return true;
    // Every race ends in a reload of the scene, after a win or a restart.
    const long racesEnded = static_cast<long>(engine.sceneLoads()) - 1;
    return parts_->options.races && racesEnded >= *parts_->options.races;
}

}  // namespace starhop::app
