#include "app/runner.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "app/autoplay.h"
#include "app/desktop_session.h"
#include "app/game_components.h"
#include "app/script.h"
#include "app/trace_file.h"
#include "platform/ads/ad_network.h"
#include "platform/dev_log.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/random.h"
#include "platform/scene/assets.h"
#include "platform/scene/scene_error.h"
#include "platform/scene/scene_loader.h"
#include "platform/services/desktop_analytics.h"
#include "platform/services/desktop_crash_reporter.h"
#include "platform/services/state_directory.h"
#include "platform/store/settings_store.h"
#include "platform/store/sqlite_store.h"
#include "platform/ui/button.h"
#include "platform/ui/tap_area.h"
#include "platform/web/curl_web_service.h"
#include "privacy/privacy_policy.h"

namespace starhop::app {
namespace {

int refuse(const std::string& message) {
    std::cerr << "starhop: " << message << "\n";
    return 2;
}

std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Stands in for the player: runs the script's actions at the start of their frames.
class ScriptPlayer {
public:
    ScriptPlayer(platform::Engine& engine, std::vector<ScriptAction> actions)
        : engine_(engine), actions_(std::move(actions)) {}

    void runDue() {
        releaseKeys();
        const double now = engine_.clock().realTime + platform::kClockTolerance;
        while (next_ < actions_.size() && actions_[next_].at <= now)
            run(actions_[next_++]);
    }

private:
    void releaseKeys() {
        if (!backHeld_)
            return;
        engine_.input().setKeyHeld(platform::Key::Back, false);
        backHeld_ = false;
    }

    void run(const ScriptAction& action) {
        switch (action.kind) {
            case ScriptAction::Kind::Tap:
                tap();
                break;
            case ScriptAction::Kind::Press:
                press(action);
                break;
            case ScriptAction::Kind::Toggle:
                engine_.log().error("runner: no toggle bound to " + action.target +
                                    " in this scene");
                break;
            case ScriptAction::Kind::Key:
                engine_.input().setKeyHeld(platform::Key::Back, true);
                backHeld_ = true;
                break;
            case ScriptAction::Kind::CloseAd:
                if (platform::AdNetwork* ads = engine_.ads(); !ads || !ads->closeShownAd())
                    engine_.log().info("runner: no ad on screen to close");
                break;
            case ScriptAction::Kind::Quit:
                engine_.quit();
                break;
        }
    }

    void tap() {
        auto* area = engine_.findComponent<platform::TapArea>();
        if (!area) {
            engine_.log().error("runner: the scene has no active tap area to tap");
            return;
        }
        engine_.input().queuePointerDown(*area);
    }

    // The button bound to the handler, with the script's argument when it gives one, so
    // that buttons sharing a handler (the stars of a rating) are told apart. A shown one
    // wins over a hidden one.
    platform::Button* findButton(const ScriptAction& action) const {
        platform::Button* hidden = nullptr;
        for (platform::Button* button : engine_.findComponents<platform::Button>(true)) {
            for (const platform::Binding& binding : button->onClick) {
                if (!binding.boundTo(action.target))
                    continue;
                if (!action.arg.is_null() && binding.argument() != action.arg)
                    continue;
                if (button->gameObject().activeInHierarchy())
                    return button;
                if (!hidden)
                    hidden = button;
            }
        }
        return hidden;
    }

    void press(const ScriptAction& action) {
        platform::Button* button = findButton(action);
        const char* reason = nullptr;
        if (!button)
            reason = "no button";
        else if (!button->gameObject().activeInHierarchy())
            reason = "not shown";
        else if (!button->interactable)
            reason = "not interactable";
        platform::TraceFields fields{{"handler", action.target}, {"clicked", reason == nullptr}};
        if (reason)
            fields["reason"] = reason;
        engine_.trace("press", std::move(fields));
        if (!reason)
            engine_.input().queuePointerDown(*button);
    }

    platform::Engine& engine_;
    std::vector<ScriptAction> actions_;
    std::size_t next_ = 0;
    bool backHeld_ = false;
};

// "Type.field" of a registered component type.
bool isRegisteredField(const platform::ComponentRegistry& registry, std::string_view name) {
    auto dot = name.find('.');
    if (dot == std::string_view::npos)
        return false;
    const platform::ComponentInfo* type = registry.find(name.substr(0, dot));
    return type && registry.findField(*type, name.substr(dot + 1));
}

}  // namespace

int runHeadless(const Options& options) {
    platform::DevLog log;

    std::unique_ptr<platform::SettingsStore> store;
    if (options.memoryStore) {
        store = std::make_unique<platform::MemoryStore>();
    } else {
        std::filesystem::path path = options.storePath ? std::filesystem::path(*options.storePath)
                                                       : platform::defaultStorePath();
        std::string error;
        store = platform::SqliteStore::open(path, log, &error);
        if (!store)
            return refuse(error);
    }

    std::unique_ptr<TraceFile> trace;
    if (options.tracePath) {
        trace = std::make_unique<TraceFile>(*options.tracePath);
        if (!trace->ok())
            return refuse("cannot write the trace to " + *options.tracePath);
    }

    platform::ComponentRegistry registry;
    registerGameComponents(registry);

    std::vector<ScriptAction> actions;
    if (options.scriptPath) {
        std::optional<std::string> text = readFile(*options.scriptPath);
        if (!text)
            return refuse("cannot read the script " + *options.scriptPath);
        ScriptNames names{
            .isHandler = [&](std::string_view name) { return registry.hasHandler(name); },
            .isToggle = [&](std::string_view name) { return isRegisteredField(registry, name); },
        };
        ParsedScript script = parseScript(*text, *options.scriptPath, names);
        if (!script.error.empty())
            return refuse(script.error);
        actions = std::move(script.actions);
    }

    platform::Random random = options.seed ? platform::Random(*options.seed) : platform::Random();
    platform::SystemStrongRandom strongRandom;
    platform::HeadlessDevice device;
    device.languageName = options.language;
    platform::AdNetwork adNetwork(options.ads);

    // A run on a memory store leaves nothing behind; otherwise events and crash reports go
    // where the player's own would.
    platform::MemoryAnalytics memoryAnalytics;
    std::optional<platform::DesktopAnalytics> desktopAnalytics;
    std::optional<platform::DesktopCrashReporter> crashReporter;
    platform::AnalyticsService* analytics = &memoryAnalytics;
    if (!options.memoryStore) {
        if (std::optional<std::filesystem::path> state = platform::stateDirectory()) {
            analytics = &desktopAnalytics.emplace(platform::analyticsFile(*state), log);
            crashReporter.emplace(platform::crashDirectory(*state), log);
        } else {
            log.error(
                "state directory: neither XDG_STATE_HOME nor HOME is an absolute path; "
                "no analytics file, no crash reports");
        }
    }

    std::unique_ptr<platform::CurlWebService> web;
    try {
        web = platform::openRunWebService(platform::Assets(assetsRoot()), options.promoUrl);
    } catch (const platform::SceneError& error) {
        return refuse(error.what());
    }

    platform::Engine engine(platform::EngineServices{
        .store = store.get(),
        .log = &log,
        .random = &random,
        .strongRandom = &strongRandom,
        .device = &device,
        .trace = trace.get(),
        .analytics = analytics,
        .crash = crashReporter ? &*crashReporter : nullptr,
        .ads = &adNetwork,
        .web = web.get(),
    });
    device.onToast = [&engine](const std::string& text) {
        engine.trace("toast", {{"text", text}});
    };
    for (const auto& [key, value] : options.stored)
        store->setInt(key, value);
    PrivacyPolicy::ReadConsentAtProgramStart();

    ScriptPlayer player(engine, std::move(actions));
    Autoplay autoplay(engine);
    engine.setFrameStartHook([&] {
        player.runDue();
        if (options.autoplay)
            autoplay.play();
    });

    const double frameSeconds = 1.0 / options.fps;
    long frameLimit = -1;
    if (options.frames)
        frameLimit = *options.frames;
    if (options.seconds)
        frameLimit = static_cast<long>(std::ceil(*options.seconds * options.fps - 1e-9));

    try {
        // Tests and packagers may point the game at another copy of its assets.
        const char* assetsDir = std::getenv("STARHOP_ASSETS_DIR");
        platform::Assets assets =
            assetsDir && *assetsDir ? platform::Assets(assetsDir) : platform::Assets();
        platform::SceneLoader loader(assets, registry);
        loader.install(engine);
        if (engine.sceneNames().empty())
            return refuse(assets.displayName("scenes.json") + ": no scenes");
        engine.loadScene(0);
        // Every race ends in a reload of the scene, after a win or a restart.
        auto racesEnded = [&engine] { return static_cast<long>(engine.sceneLoads()) - 1; };
        for (long frame = 0; (frameLimit < 0 || frame < frameLimit) && !engine.hasQuit(); ++frame) {
            engine.runFrame(frameSeconds);
            if (options.races && racesEnded() >= *options.races)
                break;
        }
    } catch (const platform::SceneError& error) {
        std::cerr << "starhop: " << error.what() << "\n";
        return 1;
    }
    return 0;
}

}  // namespace starhop::app
