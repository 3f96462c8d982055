// The one outer loop of the window, the page and the runner, driven by a platform of the
// test's own: a clock that moves only when the loop sleeps or waits, and a screen that is
// closed or away when the test says.

#include "app/run_loop.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/session.h"
#include "platform/audio/sound_output.h"
#include "platform/engine.h"
#include "platform/store/settings_store.h"
#include "support/temp_dir.h"

namespace starhop::app {
namespace {

class SilentChannel final : public platform::SoundChannel {
public:
    void play(const platform::Sound&, float, float, bool) override {}
    void stop() override {}
    bool playing() const override { return false; }
};

// Remembers when the game's sound was held and let go.
class HeldSound final : public platform::SoundOutput {
public:
    std::vector<bool> pauses;
    std::unique_ptr<platform::SoundChannel> openChannel(const std::string&) override {
        return std::make_unique<SilentChannel>();
    }
    void setPaused(bool paused) override { pauses.push_back(paused); }
};

// Seconds since the run began on a clock that the loop's sleeps move; the screen's events
// are the test's, by that clock.
class ScriptedPlatform final : public RunPlatform {
public:
    double clock = 100;
    std::function<ScreenEvents(double seconds)> events = [](double) { return ScreenEvents{}; };
    double awayStep = 0.25;  // how long one wait while away lasts
    double stallAt = -1;     // one frame then lasts five seconds
    int waits = 0;

    std::optional<double> now() override { return clock; }
    void sleepUntil(double seconds) override {
        clock = std::max(clock, seconds);
        if (stallAt >= 0 && clock - 100 >= stallAt) {
            clock += 5;
            stallAt = -1;
        }
    }
    ScreenEvents takeEvents() override { return events(clock - 100); }
    void waitWhileAway() override {
        ++waits;
        clock += awayStep;
    }
};

class RunLoopTest : public testing::Test {
protected:
    testing_support::TempDir dir{"starhop-run-loop"};
    HeldSound sound;
    ScriptedPlatform platform;
    Options options;
    std::unique_ptr<Session> session;

    void start(const std::vector<std::string>& more, const std::string& script = "[]") {
        std::ofstream(dir.path() / "script.json") << script;
        std::vector<std::string> args{"--memory-store",
                                      "--set",
                                      "saveKey=1",
                                      "--set",
                                      "PrivacyAgree_SaveKey=1",
                                      "--seed",
                                      "3",
                                      "--trace",
                                      (dir.path() / "trace.jsonl").string(),
                                      "--script",
                                      (dir.path() / "script.json").string()};
        args.insert(args.end(), more.begin(), more.end());
        platform::Loaded<Options> parsed = parseOptions(args);
        ASSERT_TRUE(parsed) << parsed.error();
        options = *parsed;
        int exitCode = 0;
        session = Session::start(options, {.sound = &sound}, exitCode);
        ASSERT_TRUE(session) << exitCode;
    }

    std::vector<nlohmann::json> events(const std::string& ev) const {
        std::vector<nlohmann::json> found;
        std::ifstream in(dir.path() / "trace.jsonl");
        for (std::string line; std::getline(in, line);) {
            nlohmann::json json = nlohmann::json::parse(line);
            if (json["ev"] == ev)
                found.push_back(json);
        }
        return found;
    }
};

// The player closes the window while the interstitial of a restart is up, when no game
// step runs: the quit is an orderly one all the same.
TEST_F(RunLoopTest, ClosingTheScreenDuringAnInterstitialIsAnOrderlyQuit) {
    ASSERT_NO_FATAL_FAILURE(start({"--set", "saveKey_winkatka=1", "--set", "saveKey_session=2",
                                   "--ads", "interstitialclose=30"},
                                  R"([{"at": 0.5, "press": "GameController.StartGame"},
                                      {"at": 3.5, "press": "Pause.Open"},
                                      {"at": 4.0, "press": "Pause.Restart"}])"));
    platform.events = [](double seconds) { return ScreenEvents{.closed = seconds >= 4.5}; };
    RunLoop loop(*session, options, platform);
    EXPECT_EQ(loop.run(), 0);
    EXPECT_FALSE(loop.turn()) << "the run has ended";

    bool shown = false;
    for (const nlohmann::json& ad : events("ad"))
        shown = shown || (ad["kind"] == "interstitial" && ad["what"] == "shown");
    EXPECT_TRUE(shown);
    EXPECT_EQ(events("scene").size(), 1u) << "the ad was still up";
    EXPECT_EQ(events("quit").size(), 1u);
    EXPECT_TRUE(session->engine().hasQuit());
    EXPECT_EQ(session->engine().store().getInt("saveKey_session", 0), 3);
}

// Away (the focus lost, minimised, the page hidden), the game stands still with its music
// and takes up where it stood: the time away and a stalled frame do not leap the race.
TEST_F(RunLoopTest, AScreenAwayStandsTheGameStillWithItsMusicAndGoesOnWhereItStood) {
    ASSERT_NO_FATAL_FAILURE(start({"--seconds", "3"}));
    platform.events = [](double seconds) {
        return ScreenEvents{.away = seconds >= 0.45 && seconds < 4};
    };
    platform.stallAt = 5;
    RunLoop loop(*session, options, platform);
    // The page says it is hidden before its next frame: the game stands still at once.
    for (int i = 0; i < 30; ++i)
        ASSERT_TRUE(loop.turn());
    loop.standStill();
    EXPECT_TRUE(loop.standing());
    EXPECT_EQ(loop.run(), 0);

    EXPECT_EQ(sound.pauses, (std::vector<bool>{true, false})) << "held once, let go once";
    EXPECT_GT(platform.waits, 0);
    const platform::Clock& clock = session->engine().clock();
    EXPECT_EQ(clock.frame, static_cast<std::uint64_t>(loop.frames())) << "no frame while away";
    // Frames of 1/60 s, but the first and the first after the return, which last nothing,
    // and one stalled for five seconds, which counts as the longest.
    const double expected = static_cast<double>(loop.frames() - 3) / 60 + kLongestFrame;
    EXPECT_NEAR(clock.realTime, expected, 1e-6);
    EXPECT_LT(clock.realTime, 3 + 1.0 / 60);
    EXPECT_GT(platform.clock - 100, 8) << "the platform's own clock went on meanwhile";
}

}  // namespace
}  // namespace starhop::app
