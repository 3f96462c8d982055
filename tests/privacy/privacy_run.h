#pragma once
// A program run for the privacy window's tests: the test engine's in-memory services with
// a web service, and the window built in code as the race scene holds it, in a scene that
// reloads as the game's does.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine.h"
#include "platform/headless/table_web_service.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "privacy/privacy_policy.h"
#include "race/race_builders.h"
#include "support/test_engine.h"

namespace privacy_testing {

inline const std::string kBrivaneId = "5f3c2a8e-7b41-4d0a-9c6e-2e8b1f4a7d93";
inline const std::string kMainUrl = "https://privacy.example/api/privacy/";
inline const std::string kFallbackUrl = "https://fallback.example/privacy_text.php/";

struct PrivacyScene {
    starhop::PrivacyPolicy* window = nullptr;
    platform::GameObject* panel = nullptr;
    platform::GameObject* main = nullptr;
    platform::GameObject* loading = nullptr;
    platform::GameObject* closeButton = nullptr;
    platform::GameObject* agreeButton = nullptr;
    platform::GameObject* waiverButton = nullptr;
    platform::GameObject* adsRow = nullptr;
    platform::Toggle* agreeToggle = nullptr;
    platform::Toggle* adsToggle = nullptr;
    platform::Text* text = nullptr;
    platform::ScrollView* scroll = nullptr;
};

// Unborn until the engine brings the scene to life. The ads toggle is authored on and
// the accept check box off, as the race scene has them.
inline PrivacyScene buildPrivacyScene(platform::Engine& engine) {
    race_testing::buildTimeScaleManager(engine);
    PrivacyScene scene;
    platform::GameObject& windowObject = engine.createUnbornObject("PrivacyPolicy");
    starhop::PrivacyPolicy& window = windowObject.addComponent<starhop::PrivacyPolicy>();
    scene.panel = &engine.createUnbornObject("Panel", &windowObject);
    scene.panel->setActive(false);
    scene.main = &engine.createUnbornObject("MainObjects", scene.panel);
    platform::GameObject& view = engine.createUnbornObject("View", scene.main);
    view.addComponent<platform::RectTransform>().size = {800, 400};
    platform::GameObject& content = engine.createUnbornObject("Content", &view);
    content.addComponent<platform::RectTransform>();
    scene.scroll = &view.addComponent<platform::ScrollView>();
    scene.scroll->content = &content;
    scene.scroll->cellSize = {800, 1200};
    scene.text = &engine.createUnbornObject("Text", &content).addComponent<platform::Text>();
    scene.text->text = "The authored policy.";
    platform::GameObject& agreeRow = engine.createUnbornObject("AgreeRow", scene.main);
    scene.agreeToggle =
        &engine.createUnbornObject("AgreeTggl", &agreeRow).addComponent<platform::Toggle>();
    scene.adsRow = &engine.createUnbornObject("AdsRow", scene.main);
    scene.adsToggle = &engine.createUnbornObject("PersonalizedAdsTggl", scene.adsRow)
                           .addComponent<platform::Toggle>();
    scene.adsToggle->isOn = true;
    scene.agreeButton = &engine.createUnbornObject("AgreeBtn", scene.main);
    scene.waiverButton = &engine.createUnbornObject("WaiverBtn", scene.main);
    scene.closeButton = &engine.createUnbornObject("CloseBtn", scene.panel);
    scene.loading = &engine.createUnbornObject("LoadingTxt", scene.panel);
    scene.loading->setActive(false);

    window.WindowPanel = scene.panel;
    window.PrivacyPolicyTxt = scene.text;
    window.MainObjects = scene.main;
    window.LoadingTxt = scene.loading;
    window.CloseBtn = scene.closeButton;
    window.AgreeBtn = scene.agreeButton;
    window.WaiverBtn = scene.waiverButton;
    window.AgreeTggl = scene.agreeToggle;
    window.PersonalizedAdsTggl = scene.adsToggle;
    scene.window = &window;
    return scene;
}

struct PrivacyRun : testing_support::TestEngine {
    std::unique_ptr<platform::TableWebService> web;

    // With the stored values the player left, and the consent read from them as the
    // program's start does.
    explicit PrivacyRun(const std::vector<std::pair<std::string, int>>& stored = {},
                        std::string language = "English")
        : TestEngine(stored) {
        platform::WebConfig config;
        config.privacyUrls = {kMainUrl, kFallbackUrl};
        config.BrivaneId = kBrivaneId;
        web = std::make_unique<platform::TableWebService>(config);
        device.languageName = std::move(language);
        platform::EngineServices services = ownServices();
        services.backend.web = web.get();
        restart(services);
        starhop::PrivacyPolicy::ReadConsentAtProgramStart();
    }
    // The engine goes first: its routines hold requests of the web service.
    ~PrivacyRun() { engine.reset(); }

    // The window's scene as the run's only scene, loaded at once; the window starts in the
    // first frame, which runs too.
    PrivacyScene start() {
        engine->setScenes({"race"}, [this](platform::Engine& e, int, const std::string&) {
            latest = buildPrivacyScene(e);
        });
        engine->loadScene(0);
        frames(1);
        return latest;
    }

    std::vector<std::string> analytics() const {
        std::vector<std::string> names;
        for (const auto& line : trace.events("analytics"))
            names.push_back(line["name"]);
        return names;
    }
    std::vector<std::string> errors() const {
        std::vector<std::string> lines;
        for (const auto& line : trace.events("log"))
            if (line["level"] == "error")
                lines.push_back(line["text"]);
        return lines;
    }

    PrivacyScene latest;
};

}  // namespace privacy_testing
