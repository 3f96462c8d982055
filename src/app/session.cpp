#include "app/session.h"

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <span>

#include "app/autoplay.h"
#include "app/game_components.h"
#include "app/run_services.h"
#include "app/script.h"
#include "app/script_player.h"
#include "app/trace_file.h"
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
    std::unique_ptr<TraceFile> trace;
    platform::ComponentRegistry registry;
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
};

Session::Session(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}
Session::~Session() = default;

std::unique_ptr<Session> Session::open(const Options& options, platform::FrameBackend* backend,
                                       int& exitCode,
                                       std::function<void(const std::string&)> showNotice,
                                       bool opensLinks) {
    exitCode = 2;
    auto p = std::make_unique<Parts>();
    p->options = options;

    RunStore runStore = openRunStore(options, p->log);
    if (!runStore.store) {
        say(runStore.error);
        return nullptr;
    }
    p->store = std::move(runStore.store);

    if (options.tracePath) {
        p->trace = std::make_unique<TraceFile>(*options.tracePath);
        if (!p->trace->ok()) {
            say("cannot write the trace to " + *options.tracePath);
            return nullptr;
        }
    }

    registerGameComponents(p->registry);
    std::vector<ScriptAction> actions;
    if (options.scriptPath) {
        std::string why;
        std::optional<std::string> text = platform::readTextFile(*options.scriptPath, why);
        if (!text) {
            say("cannot read the script " + *options.scriptPath + " (" + why + ")");
            return nullptr;
        }
        const platform::ComponentRegistry& registry = p->registry;
        ScriptNames names{
            .isHandler = [&](std::string_view name) { return registry.hasHandler(name); },
            .isToggle = [](std::string_view name) { return platform::isToggleField(name); },
        };
        ParsedScript script = parseScript(*text, *options.scriptPath, names);
        if (!script.error.empty()) {
            say(script.error);
            return nullptr;
        }
        actions = std::move(script.actions);
    }

    p->random = options.seed ? std::make_unique<platform::Random>(*options.seed)
                             : std::make_unique<platform::Random>();
    if (options.shuffleSeed)
        p->strongRandom = std::make_unique<SeededStrongRandom>(*options.shuffleSeed);
    else
        p->strongRandom = std::make_unique<platform::SystemStrongRandom>();
    p->device.languageName = options.language;
    p->ads = std::make_unique<platform::AdNetwork>(options.ads);

    // A run on a memory store leaves nothing behind; otherwise events and crash reports go
    // where the player's own would.
    p->records = openRunRecords(options, p->log);
    p->platformDevice = opensLinks ? openRunDevice(p->device, p->log) : nullptr;
    platform::AnalyticsService* analytics =
        p->records.analytics ? p->records.analytics.get() : &p->memoryAnalytics;

    p->assets = std::make_unique<platform::Assets>(platform::assetsDirectory());
    try {
        p->web = openRunWeb(*p->assets, options.promoUrl);
    } catch (const platform::SceneError& error) {
        say(error.what());
        return nullptr;
    }
    p->loader = std::make_unique<platform::SceneLoader>(*p->assets, p->registry);
    p->engine = std::make_unique<platform::Engine>(platform::EngineServices{
        .store = p->store.get(),
        .log = &p->log,
        .random = p->random.get(),
        .strongRandom = p->strongRandom.get(),
        .device = p->platformDevice ? p->platformDevice.get() : &p->device,
        .trace = p->trace.get(),
        .backend = backend,
        .analytics = analytics,
        .crash = p->records.crash.get(),
        .ads = p->ads.get(),
        .web = p->web.get(),
    });
    platform::Engine& engine = *p->engine;
    p->device.onToast = [&engine, showNotice](const std::string& text) {
        engine.trace("toast", {{"text", text}});
        if (showNotice)
            showNotice(text);
    };
    if (!runStore.notice.empty())
        engine.device().toast(runStore.notice);
    for (const auto& [key, value] : options.stored)
        p->store->setInt(key, value);
    PrivacyPolicy::ReadConsentAtProgramStart();

    p->player = std::make_unique<ScriptPlayer>(engine, std::move(actions));
    p->autoplay = std::make_unique<Autoplay>(
        engine, AutoplayStyle{.tapper = options.tapper.value_or(TapperChoice{}),
                              .continueByVideo = options.continueByVideo,
                              .seed = options.seed});
    Parts& parts = *p;
    engine.setFrameStartHook([&parts] {
        parts.player->runDue();
        if (parts.options.autoplay)
            parts.autoplay->play();
    });
    exitCode = 0;
    return std::unique_ptr<Session>(new Session(std::move(p)));
}

platform::Engine& Session::engine() {
    return *parts_->engine;
}

int Session::start() {
    try {
        parts_->loader->install(*parts_->engine);
        if (!parts_->options.storedEachRace.empty()) {
            Parts& parts = *parts_;
            parts.engine->setScenes(
                parts.engine->sceneNames(),
                [&parts, build = parts.loader->builder()](platform::Engine& engine, int index,
                                                          const std::string& name) {
                    for (const auto& [key, value] : parts.options.storedEachRace)
                        parts.store->setInt(key, value);
                    build(engine, index, name);
                });
        }
        if (parts_->engine->sceneNames().empty()) {
            say(parts_->assets->displayName("scenes.json") + ": no scenes");
            return 2;
        }
        Localizator::ReadAtProgramStart(platform::assetsDirectory() / "locales.json");
        parts_->engine->loadScene(0);
    } catch (const platform::SceneError& error) {
        say(error.what());
        return 1;
    }
    return 0;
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
