#pragma once
// The authored race scene in a traced run with a simulated ad network: the game loop as a
// player meets it. A test starts a normal race, kills the player or finishes, presses the
// windows' buttons and reads what the run sent and stored.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ads/ad_network.h"
#include "platform/ui/button.h"
#include "platform/ui/tap_area.h"
#include "privacy/privacy_policy.h"
#include "race/game_controller.h"
#include "race/race_assets.h"
#include "race/tutorial.h"
#include "racers/player.h"
#include "support/press_button.h"
#include "support/test_engine.h"
#include "windows/last_chance.h"
#include "windows/win.h"

namespace game_loop_testing {

inline race_testing::RaceAssets& authoredAssets() {
    static race_testing::RaceAssets assets;
    return assets;
}

// Quick ads: loads answer in a tenth of a second and a video lasts one second.
inline platform::AdBehaviour quickAds(platform::AdBehaviour behaviour = {}) {
    behaviour.loadSeconds = 0.1;
    behaviour.watchSeconds = 1;
    return behaviour;
}

class AuthoredRaceRun {
public:
    // A normal race (the lesson is behind the player, the privacy policy accepted) unless
    // the store says otherwise.
    explicit AuthoredRaceRun(std::vector<std::pair<std::string, int>> stored = {},
                             platform::AdBehaviour ads = quickAds()) {
        stored.insert(stored.begin(), {std::string(starhop::Tutorial::saveKey), 1});
        stored.insert(stored.begin(),
                      {std::string(starhop::PrivacyPolicy::PrivacyAgree_SaveKey), 1});
        run = std::make_unique<testing_support::TestEngine>(std::move(stored), true, ads);
        authoredAssets().loader.install(**run);
        (*run)->loadScene("race");
    }

    platform::Engine& engine() { return **run; }
    platform::AdNetwork& ads() { return *run->ads; }
    void frames(int count) { run->frames(count); }
    // Runs frames until the condition holds; false when it never did.
    template <class Condition>
    bool framesUntil(Condition condition, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (condition())
                return true;
            frames(1);
        }
        return condition();
    }

    // Clicks the shown button bound to the handler in the next frame.
    void press(std::string_view handler) { testing_support::pressButton(*run, handler); }

    // Presses start and waits until the racers are connected and the race has begun.
    void startRace() {
        press("GameController.StartGame");
        ASSERT_TRUE(framesUntil([] { return starhop::GameController::isStarted.get(); }, 300));
    }
    starhop::Player& player() {
        auto* racer = static_cast<starhop::Player*>(starhop::Player::GetInstance());
        EXPECT_NE(racer, nullptr) << "the race has begun";
        return *racer;
    }
    void killPlayer() { player().GameOver(); }
    // A touch of the race's tap area in the next frame.
    void tap() {
        auto* area = engine().findComponent<platform::TapArea>();
        ASSERT_NE(area, nullptr);
        engine().input().press(*area);
        frames(1);
    }
    // The finish of the player behind `botsAhead` computer racers, as its arrival does it.
    void finish(int botsAhead) {
        starhop::Win& window = win();
        window.OnWin(botsAhead);
        window.Open();
    }

    starhop::Win& win() { return *starhop::Win::instance.get(); }
    starhop::LastChance& lastChance() { return *starhop::LastChance::instance.get(); }

    // Analytics events as logged, from the given trace line on.
    std::vector<std::string> events(std::size_t from = 0) const {
        std::vector<std::string> names;
        const auto& lines = run->trace.lines;
        for (std::size_t i = from; i < lines.size(); ++i)
            if (lines[i]["ev"] == "analytics")
                names.push_back(lines[i]["name"]);
        return names;
    }
    std::size_t traceMark() const { return run->trace.lines.size(); }
    // Scene loads after the first.
    std::uint64_t reloads() const { return run->engine->sceneLoads() - 1; }
    int stored(std::string_view key, int otherwise = 0) const {
        return run->store.getInt(key, otherwise);
    }

    std::unique_ptr<testing_support::TestEngine> run;
};

}  // namespace game_loop_testing
