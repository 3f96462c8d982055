// The runner's script comes in by the player's door: taps at points of its screen, and a
// press, a toggle or the ad's close as a tap where that control is drawn, so that what it
// presses is what a finger there would press, and what it cannot reach is traced, once,
// with the reason.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/program_run.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kPlayedBefore =
    "--headless --memory-store --set saveKey=1 --set PrivacyAgree_SaveKey=1 --seed 3 ";

class ScriptDoor : public testing::Test {
protected:
    fs::path dir =
        fs::temp_directory_path() / ("starhop-script-" + std::to_string(::getpid()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());

    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }

    // The trace of the script played with the options.
    void play(const std::string& script, const std::string& options) {
        const fs::path file = dir / "script.json";
        std::ofstream(file) << script;
        result = testing_support::runProgram("", options + " --trace - --script " + file.string(),
                                             dir / "stderr.txt");
        ASSERT_EQ(result.exitCode, 0) << result.err;
        lines.clear();
        std::istringstream out(result.out);
        for (std::string line; std::getline(out, line);)
            lines.push_back(nlohmann::json::parse(line));
    }
    std::vector<nlohmann::json> only(const std::string& ev) const {
        std::vector<nlohmann::json> found;
        for (const auto& line : lines)
            if (line["ev"] == ev)
                found.push_back(line);
        return found;
    }
    // The events of the frames at and after the time, in order.
    std::vector<nlohmann::json> from(double t, const std::string& ev) const {
        std::vector<nlohmann::json> found;
        for (const auto& line : only(ev))
            if (line["t"].get<double>() >= t - 1e-6)
                found.push_back(line);
        return found;
    }
    static std::vector<std::string> refusals(const std::vector<nlohmann::json>& inputs) {
        std::vector<std::string> described;
        described.reserve(inputs.size());
        for (const auto& input : inputs)
            described.push_back(input["kind"].get<std::string>() + ": " +
                                input["reason"].get<std::string>() + " " +
                                input.value("object", std::string()));
        return described;
    }

    testing_support::ProgramResult result;
    std::vector<nlohmann::json> lines;
};

// The start button is drawn at the middle of the screen's upper half on a screen of any
// size; a tap there starts the race.
TEST_F(ScriptDoor, ATapAtAPointOfTheScreenPressesWhatIsDrawnThere) {
    for (const auto& [size, point] :
         {std::pair{"540x960", "[270, 480]"}, std::pair{"1080x1920", "[540, 960]"}}) {
        SCOPED_TRACE(size);
        play(std::string(R"([{"at": 0.3, "tap": )") + point + "}]",
             std::string(kPlayedBefore) + "--size " + size + " --seconds 1");
        ASSERT_EQ(only("window").size(), 1u);
        EXPECT_EQ(only("window")[0]["type"], "ConnectingWindow");
        EXPECT_TRUE(only("input").empty()) << result.out;
    }
    play(R"([{"at": 0.3, "tap": [270, 480]}, {"at": 0.5, "tap": [600, 100]}])",
         std::string(kPlayedBefore) + "--size 540x960 --seconds 1");
    EXPECT_EQ(refusals(only("input")), std::vector<std::string>{"tap: off screen "});
}

// A press of a button that is not shown taps where it would be drawn: there lies the race,
// and the racer hops, as a player's finger at that point would make it.
TEST_F(ScriptDoor, APressOfAHiddenButtonDoesWhatATapAtItsPlaceDoes) {
    play(R"([
        {"at": 0.3, "press": "GameController.StartGame"},
        {"at": 3.0, "press": "LastChance.Restart"}
    ])",
         std::string(kPlayedBefore) + "--seconds 3.2");
    const auto presses = only("press");
    ASSERT_EQ(presses.size(), 2u);
    EXPECT_EQ(presses[1]["clicked"], false);
    EXPECT_EQ(presses[1]["reason"], "hidden");
    EXPECT_EQ(refusals(from(3.0, "input")), std::vector<std::string>{"press: hidden Restart"});
    const auto hops = from(3.0, "hop");
    ASSERT_FALSE(hops.empty()) << result.out;
    EXPECT_EQ(hops[0]["racer"], "Player");
    EXPECT_TRUE(from(3.0, "window").empty()) << "no last-chance window was there to restart";
}

// Send closes the rate window with an animation of its own; a second Send six frames later
// lands on the fading window and does nothing: no second thank-you, and the settings
// window behind stays open with the game paused.
TEST_F(ScriptDoor, ASecondSendOnTheClosingRateWindowDoesNothing) {
    play(R"([
        {"at": 0.3, "press": "Settings.Open"},
        {"at": 0.8, "press": "Rate.Open"},
        {"at": 1.3, "press": "Rate.OnClickStar", "arg": 1},
        {"at": 1.8, "press": "Rate.CloseWithShowedComment"},
        {"at": 1.9, "press": "Rate.CloseWithShowedComment"}
    ])",
         std::string(kPlayedBefore) + "--seconds 3");
    const auto presses = from(1.8, "press");
    ASSERT_EQ(presses.size(), 2u);
    EXPECT_EQ(presses[0]["clicked"], true);
    EXPECT_EQ(presses[1]["clicked"], false);
    EXPECT_EQ(presses[1]["reason"], "window closing");
    EXPECT_EQ(refusals(from(1.8, "input")), std::vector<std::string>{"press: window closing Send"});
    EXPECT_EQ(from(1.8, "toast").size(), 1u);
    const auto windows = from(1.8, "window");
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0]["type"], "Rate");
    EXPECT_TRUE(from(1.8, "timescale").empty()) << "the settings window keeps the game paused";
    EXPECT_TRUE(from(1.8, "store").empty()) << "nothing of the settings window was pressed";
}

// An interstitial whose close button waits two seconds: the close and the back key in that
// time are refused and traced as such, not taken for a close with no ad on screen; once
// the button is live the close reloads the scene.
TEST_F(ScriptDoor, TheAdsCloseRefusedInItsCountdownIsTracedAndLoggedForWhatItIs) {
    play(R"([
        {"at": 0.3, "press": "GameController.StartGame"},
        {"at": 3.0, "press": "Pause.Open"},
        {"at": 3.5, "press": "Pause.Restart"},
        {"at": 4.0, "ad": "close"},
        {"at": 4.2, "key": "back"},
        {"at": 4.4, "tap": true},
        {"at": 4.6, "press": "Pause.Open"},
        {"at": 6.0, "ad": "close"}
    ])",
         std::string(kPlayedBefore) + "--ads interstitialclose=2 --seconds 7");
    EXPECT_EQ(refusals(from(3.5, "input")),
              (std::vector<std::string>{"ad close: close countdown ", "key: close countdown ",
                                        "tap: ad on screen ", "tap: ad on screen "}));
    for (const auto& log : only("log"))
        EXPECT_EQ(log["text"].get<std::string>().find("no ad on screen"), std::string::npos)
            << log.dump();
    const auto scenes = only("scene");
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_GE(scenes[1]["t"].get<double>(), 6.0);
}

// A toggle that already stands as asked is not tapped; one asked by index is the index-th
// held in that field.
TEST_F(ScriptDoor, AToggleIsTappedOnlyWhenItIsNotAsAsked) {
    play(R"([
        {"at": 0.5, "toggle": "PrivacyPolicy.AgreeTggl", "on": false},
        {"at": 0.6, "toggle": "PrivacyPolicy.AgreeTggl", "on": true, "index": 0},
        {"at": 0.7, "toggle": "PrivacyPolicy.AgreeTggl", "on": true, "index": 1}
    ])",
         "--headless --memory-store --set saveKey=1 --seconds 1");
    const auto toggles = only("toggle");
    ASSERT_EQ(toggles.size(), 3u);
    EXPECT_EQ(toggles[0]["set"], true);
    EXPECT_EQ(toggles[1]["set"], true);
    EXPECT_EQ(toggles[2]["set"], false);
    EXPECT_EQ(toggles[2]["reason"], "no toggle");
    EXPECT_EQ(refusals(only("input")), std::vector<std::string>{"toggle: no toggle "});
}

}  // namespace
