#pragma once
// A program run for the cross-promotion tests: the test engine's in-memory services plus a
// web service, and the offer window with its loader built in code as the start screen
// holds them, in a scene that can be loaded again.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine.h"
#include "platform/net/web_config.h"
#include "platform/net/web_service.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "promo/brivane_ads.h"
#include "promo/brivane_ads_ui.h"
#include "race/race_builders.h"
#include "support/test_engine.h"

namespace promo_testing {

inline const std::string kBrivaneId = "5f3c2a8e-7b41-4d0a-9c6e-2e8b1f4a7d93";

inline platform::WebConfig configFor(std::string promoBaseUrl) {
    platform::WebConfig config;
    config.promoBaseUrl = std::move(promoBaseUrl);
    config.BrivaneId = kBrivaneId;
    return config;
}

// The picture that the scene data gives the window, shown before and instead of an offer's.
inline const platform::SpriteAsset& scenePictureAsset() {
    static const platform::SpriteAsset asset{
        .name = "logo", .file = "art/logo.png", .width = 512, .height = 176};
    return asset;
}

struct OfferScene {
    starhop::BrivaneAds* loader = nullptr;
    starhop::BrivaneAdsUI* window = nullptr;
    platform::Text* name = nullptr;
    platform::Text* marker = nullptr;
    platform::Image* image = nullptr;
    platform::Image* buttonImage = nullptr;
};

// Unborn until the engine brings the scene to life.
inline OfferScene buildOfferScene(platform::Engine& engine) {
    race_testing::buildTimeScaleManager(engine);
    OfferScene scene;
    scene.loader = &engine.createUnbornObject("BrivaneAds").addComponent<starhop::BrivaneAds>();

    platform::GameObject& windowObject = engine.createUnbornObject("BrivaneAdsUI");
    starhop::BrivaneAdsUI& window = windowObject.addComponent<starhop::BrivaneAdsUI>();
    platform::GameObject& panel = engine.createUnbornObject("Panel", &windowObject);
    panel.setActive(false);
    window.WindowPanel = &panel;
    scene.name = &engine.createUnbornObject("Name", &panel).addComponent<platform::Text>();
    scene.name->text = "authored caption";
    scene.image = &engine.createUnbornObject("Image", &panel).addComponent<platform::Image>();
    scene.image->sprite = platform::Sprite(&scenePictureAsset());
    platform::GameObject& picture = engine.createUnbornObject("ButtonImage");
    scene.buttonImage = &picture.addComponent<platform::Image>();
    scene.buttonImage->sprite = platform::Sprite(&scenePictureAsset());
    scene.marker = &engine.createUnbornObject("AD").addComponent<platform::Text>();
    scene.marker->text = "AD";
    window.Name = scene.name;
    window.Image = scene.image;
    window.ButtonImage = scene.buttonImage;
    window.AD = scene.marker;
    window.ScaleCurve = platform::Curve({{0, 0.5f}, {1, 1.5f}});
    scene.window = &window;
    return scene;
}

struct PromoRun : testing_support::TestEngine {
    std::unique_ptr<platform::WebService> web;

    explicit PromoRun(std::unique_ptr<platform::WebService> service,
                      std::string language = "English")
        : web(std::move(service)) {
        device.languageName = std::move(language);
        platform::EngineServices services = ownServices();
        services.backend.web = web.get();
        restart(services);
    }
    // The engine goes first: its routines hold requests of the web service.
    ~PromoRun() { engine.reset(); }

    // The offer scene as the run's only scene, loaded at once.
    OfferScene start() {
        engine->setScenes({"start"}, [this](platform::Engine& e, int, const std::string&) {
            latest = buildOfferScene(e);
        });
        engine->loadScene(0);
        return latest;
    }

    // The developer log's lines, in order.
    std::vector<std::string> logged() const {
        std::vector<std::string> lines;
        for (const auto& line : trace.events("log"))
            lines.push_back(line["text"]);
        return lines;
    }

    // Frames at 60 a second, with a short pause between for the network, until the thing
    // holds or a generous bound of real time has passed.
    bool framesUntil(const std::function<bool()>& holds) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!holds()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    OfferScene latest;
};

}  // namespace promo_testing
