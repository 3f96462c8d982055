// The last-chance window: a countdown in real time while the world stands still, one
// continue per scene after a completed video, and a restart when the countdown runs out,
// when the video fails or at a second death.

#include "windows/last_chance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "path/obstacle.h"
#include "platform/render/sprite_renderer.h"
#include "race/scenes_controller.h"
#include "racers/bot.h"
#include "services/google_ads.h"
#include "windows/authored_race.h"

namespace {

using game_loop_testing::AuthoredRaceRun;
using game_loop_testing::quickAds;

// Where everything that moves in the world stands.
std::vector<platform::Vec3> world(platform::Engine& engine) {
    // Obstacles come first, then bots, so two snapshots match only if the same number of objects
    // stand at the same places in the same order. An object that appears or vanishes in between
    // also makes them differ.
    std::vector<platform::Vec3> at;
    for (starhop::Obstacle* obstacle : engine.findComponents<starhop::Obstacle>())
        at.push_back(obstacle->transform().position());
    for (starhop::Bot* bot : engine.findComponents<starhop::Bot>())
        at.push_back(bot->transform().position());
    return at;
}

// Being hidden is the renderer's flag here, not the object's active state. The player must carry a
// SpriteRenderer, since the pointer is used as it comes.
bool hidden(starhop::Player& player) {
    return !player.getComponent<platform::SpriteRenderer>()->visible;
}

// Each test starts half a second into a running race: 30 frames at 60 a second. With quick ads,
// whose loads answer in 0.1 s, that also gives the ad network time to load before a test kills the
// player.
class LastChanceRace : public ::testing::Test {
protected:
    // The ad behaviour has to arrive through the constructor, because the race scene is loaded
    // while the race member is being built. Derived fixtures pass their own.
    explicit LastChanceRace(platform::AdBehaviour ads = quickAds()) : race({}, ads) {
        race.startRace();
        race.frames(30);
    }
    starhop::LastChance& window() { return race.lastChance(); }
    // Compares whole names, so EV_LOSE_0_0 alone does not count as a loss. The mark keeps out
    // whatever was logged before it.
    bool lost(std::size_t from) const {
        const auto seen = race.events(from);
        return std::find(seen.begin(), seen.end(), "EV_LOSE_0") != seen.end();
    }

    AuthoredRaceRun race;
};

// Counts frames from the death: the fill stays at 1 for 59 frames, and each frame after that takes
// 1/180 from it, which makes three seconds of countdown. With a time scale of 0, scaled time would
// never move it.
TEST_F(LastChanceRace, TheCountdownRunsInRealTimeWhileTheWorldStandsStill) {
    const std::size_t from = race.traceMark();
    race.killPlayer();
    ASSERT_TRUE(window().isOpen());
    const std::vector<platform::Vec3> before = world(race.engine());
    EXPECT_FLOAT_EQ(window().fillImage->fillAmount, 1);
    EXPECT_FLOAT_EQ(window().RestartButton->color.a, 0);

    // The first second: full, the restart label unseen.
    race.frames(59);
    EXPECT_FLOAT_EQ(window().fillImage->fillAmount, 1);
    EXPECT_FLOAT_EQ(window().RestartButton->color.a, 0);
    // Then the countdown, a frame's real time at every step.
    race.frames(59);
    // 118 frames after the death: 59 full ones and 59 steps, so 121/180 is left.
    EXPECT_NEAR(window().fillImage->fillAmount, 1 - 59.0f / 180, 0.001f);
    EXPECT_FLOAT_EQ(window().RestartButton->color.a, 0) << "fades in after its first second";
    race.frames(30);
    EXPECT_NEAR(window().fillImage->fillAmount, 1 - 89.0f / 180, 0.001f);
    EXPECT_GT(window().RestartButton->color.a, 0);
    race.frames(90);  // 3.97 s after the death
    EXPECT_FALSE(lost(from));
    EXPECT_EQ(world(race.engine()), before);
    EXPECT_FLOAT_EQ(race.engine().timeScale(), 0);

    // 238 frames have passed, which is 179 steps, so 1/180 was still left. The next step empties
    // the fill, and the other three frames leave room for the restart to be reported.
    race.frames(4);
    EXPECT_EQ(race.events(from), (std::vector<std::string>{"EV_LOSE_0_0", "EV_LOSE_0", "AD_INT"}));
    EXPECT_NEAR(window().fillImage->fillAmount, 0, 0.01f);
    EXPECT_NEAR(window().RestartButton->color.a, 1, 0.1f);
    // The interstitial holds the reload until it is closed.
    EXPECT_EQ(race.reloads(), 0u);
    ASSERT_TRUE(race.ads().closeShownAd());
    race.frames(2);
    EXPECT_EQ(race.reloads(), 1u);
}

// Follows one continue from the press to the revival, then a second death in the same scene. The
// revival has to put the player back where it died, with time running again.
TEST_F(LastChanceRace, ACompletedVideoRevivesThePlayerOnceAndASecondDeathRestartsAtOnce) {
    race.killPlayer();
    starhop::Player& player = race.player();
    const platform::Vec3 at = player.transform().position();
    ASSERT_TRUE(hidden(player));
    race.frames(10);
    const std::size_t from = race.traceMark();
    race.press("LastChance.Continue");
    // The quick video lasts one second, so three seconds are ample. The wait ends as soon as the
    // window closes.
    ASSERT_TRUE(race.framesUntil([&] { return !window().isOpen(); }, 3 * 60));
    EXPECT_EQ(race.events(from), (std::vector<std::string>{"AD_REW", "AD_REW_ADDL", "AD_REW_ADDL_0",
                                                           "AD_REW_ADDL_0_0"}));
    EXPECT_FALSE(hidden(player));
    EXPECT_EQ(player.transform().position(), at);
    EXPECT_FLOAT_EQ(race.engine().timeScale(), 1);
    EXPECT_TRUE(window().invoked);

    // The countdown ended with the continue, however long the video took.
    race.frames(5 * 60);
    // Five seconds are longer than the whole wait of about four, so a countdown still running
    // would have reported its loss by now.
    EXPECT_FALSE(lost(from));
    EXPECT_EQ(race.reloads(), 0u);

    // Immune until its next arrival; killed there.
    race.tap();
    ASSERT_TRUE(race.framesUntil([] { return starhop::Player::GetCurrentPoint() == 1; }, 3 * 60));
    const std::size_t second = race.traceMark();
    race.killPlayer();
    EXPECT_TRUE(window().isOpen());
    // No frame runs between the kill and this check, so the interstitial is asked for within the
    // death itself, with no countdown before it.
    EXPECT_EQ(race.events(second), std::vector<std::string>{"AD_INT"})
        << "the restart of a second death reports no loss";
    EXPECT_TRUE(race.ads().closeShownAd());
    race.frames(2);
    EXPECT_EQ(race.reloads(), 1u);
}

// The spent continue belongs to the scene. Both flags have to be false after the reload, and a new
// death has to open the countdown again.
TEST_F(LastChanceRace, AReloadedSceneOffersTheContinueAgain) {
    race.killPlayer();
    race.press("LastChance.Continue");
    ASSERT_TRUE(race.framesUntil([&] { return window().invoked; }, 3 * 60));
    // This restart reloads within one frame, with no ad to close first.
    starhop::ScenesController::instance.get()->Restart(false);
    race.frames(1);
    ASSERT_EQ(race.reloads(), 1u);
    EXPECT_FALSE(window().invoked);
    EXPECT_FALSE(window().isContinue);
    race.startRace();
    race.killPlayer();
    // Had the continue still counted as spent, this death would have gone straight to the restart,
    // as a second death does.
    race.frames(60);
    EXPECT_TRUE(window().isOpen()) << "counting down, not restarted";
    EXPECT_EQ(race.reloads(), 1u);
}

// Expects the same three events in the same order as when the countdown runs out, but right after
// the press.
TEST_F(LastChanceRace, TheRestartButtonEndsTheRaceAsAnExpiredCountdownDoes) {
    race.killPlayer();
    race.frames(20);
    const std::size_t from = race.traceMark();
    race.press("LastChance.Restart");
    EXPECT_EQ(race.events(from), (std::vector<std::string>{"EV_LOSE_0_0", "EV_LOSE_0", "AD_INT"}));
}

// A ten-second video outlasts the full wait of about four seconds, so a countdown that ran on
// beneath it would expire before the reward.
class LongVideo : public LastChanceRace {
protected:
    LongVideo() : LastChanceRace(longVideo()) {}
    // Static because it is called for the base constructor's argument, when the object itself does
    // not exist yet.
    static platform::AdBehaviour longVideo() {
        platform::AdBehaviour ads = quickAds();
        ads.watchSeconds = 10;
        return ads;
    }
};

TEST_F(LongVideo, TheCountdownHoldsWhileTheVideoCoversTheGame) {
    race.killPlayer();
    // 31 steps into the countdown, so about 149/180 is left.
    race.frames(90);
    const float left = window().fillImage->fillAmount;
    const std::size_t from = race.traceMark();
    race.press("LastChance.Continue");
    ASSERT_TRUE(race.ads().shownAd());
    // 540 frames are far more than the 149 steps left, and the video still has about a second to
    // run. The tolerance of 0.02 allows for three or four steps around the press.
    race.frames(9 * 60);
    EXPECT_NEAR(window().fillImage->fillAmount, left, 0.02f);
    EXPECT_FALSE(lost(from));
    ASSERT_TRUE(race.framesUntil([&] { return !window().isOpen(); }, 2 * 60));
    EXPECT_FALSE(hidden(race.player()));
    race.frames(4 * 60);
    EXPECT_FALSE(lost(from));
}

// quickAds overwrites just the load and watch times, so the outcome given here survives.
class VideoClosedEarly : public LastChanceRace {
protected:
    VideoClosedEarly() : LastChanceRace(quickAds({.rewarded = platform::RewardedOutcome::Close})) {}
};

TEST_F(VideoClosedEarly, RestartsOnceAtOnceWithoutTheInterstitial) {
    race.killPlayer();
    // Makes sure an interstitial is ready, so that its absence later is a decision of the game and
    // not an empty ad slot.
    ASSERT_TRUE(starhop::GoogleAds::InterstitialLoaded());
    const std::size_t from = race.traceMark();
    race.press("LastChance.Continue");
    ASSERT_TRUE(race.framesUntil([&] { return race.reloads() > 0; }, 3 * 60));
    EXPECT_EQ(race.events(from), (std::vector<std::string>{"EV_LOSE_0_0", "EV_LOSE_0"}));
    EXPECT_FALSE(race.ads().shownAd()) << "no interstitial";
    // Longer than a full countdown, so a second restart from a timer left running would show up
    // here.
    race.frames(5 * 60);
    EXPECT_EQ(race.reloads(), 1u);
    EXPECT_EQ(race.events(from).size(), 2u);
}

// With the interstitial empty as well, the restart at the end has no ad to wait for and no AD_INT
// to log.
class NoVideoReady : public LastChanceRace {
protected:
    NoVideoReady()
        : LastChanceRace(quickAds({.interstitial = platform::InterstitialFill::None,
                                   .rewarded = platform::RewardedOutcome::None,
                                   .reserve = platform::ReserveOutcome::None})) {}
};

TEST_F(NoVideoReady, OnlyTheNoticeShowsAndTheCountdownGoesOnToTheRestart) {
    race.killPlayer();
    race.frames(30);
    const std::size_t from = race.traceMark();
    race.press("LastChance.Continue");
    EXPECT_EQ(race.run->device.toasts,
              std::vector<std::string>{"No video is ready yet. Try again in a moment."});
    EXPECT_TRUE(window().isOpen());
    EXPECT_TRUE(window().adsButton->interactable);
    EXPECT_TRUE(race.events(from).empty());
    // The countdown was never stopped, so what is left of its four seconds fits in this limit.
    ASSERT_TRUE(race.framesUntil([&] { return race.reloads() > 0; }, 4 * 60));
    EXPECT_EQ(race.events(from), (std::vector<std::string>{"EV_LOSE_0_0", "EV_LOSE_0"}));
}

}  // namespace
