// The win window: the place and the coins of the place, the doubling after a completed
// video with its real-time count-up, the finished-race count, and the way out through an
// interstitial to a reloaded scene.

#include "windows/win.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "economy/coin_count.h"
#include "economy/skins.h"
#include "platform/headless/headless_sound.h"
#include "platform/ui/rect_transform.h"
#include "services/google_ads.h"
#include "windows/authored_race.h"

namespace {

using game_loop_testing::AuthoredRaceRun;
using game_loop_testing::quickAds;
using starhop::CoinCount;
using starhop::Win;

// The balance is read through CoinCount, so the checks see what was credited and not what the
// window's label shows.
int balance() {
    return CoinCount::Get();
}

// One finish and what it pays. The place is one more than the bots ahead: with 2 ahead the player
// is third, gets 50 coins, and holds 100 after the video.
struct RewardCase {
    int botsAhead;
    const char* place;
    int coins;
    int doubled;
};

class RewardByPlace : public ::testing::TestWithParam<RewardCase> {};

TEST_P(RewardByPlace, PaysThePlaceAndAVideoDoublesIt) {
    const RewardCase& c = GetParam();
    AuthoredRaceRun race;
    race.frames(30);  // the first video has loaded
    race.finish(c.botsAhead);
    EXPECT_EQ(race.win().num->text, c.place);
    EXPECT_EQ(race.win().reward->text, std::to_string(c.coins));
    EXPECT_EQ(balance(), c.coins);

    race.press("Win.X2");
    // The limit allows 120 frames for the video and then one frame for each coin of the count-up.
    // First place counts from 200 to 400, so its 520 frames leave room to spare.
    ASSERT_TRUE(race.framesUntil(
        [&] { return race.win().reward->text == std::to_string(c.doubled); }, 2 * 60 + c.doubled));
    // The video adds the place's coins once more; it does not add the doubled sum on top of them.
    EXPECT_EQ(balance(), c.doubled) << "twice the table value in all";
    EXPECT_EQ(race.win().Reward, c.doubled);
    // The button goes away after a completed video, so one finish cannot be doubled twice.
    EXPECT_FALSE(race.win().X2Button->gameObject().activeSelf());
}

// The last two rows pay the same: fifth and seventh place both get 10 coins, where the table no
// longer falls.
INSTANTIATE_TEST_SUITE_P(Places, RewardByPlace,
                         ::testing::Values(RewardCase{0, "1", 200, 400},
                                           RewardCase{1, "2", 100, 200},
                                           RewardCase{2, "3", 50, 100}, RewardCase{3, "4", 25, 50},
                                           RewardCase{4, "5", 10, 20}, RewardCase{6, "7", 10, 20}),
                         [](const auto& testInfo) {
                             return "Place" + std::string(testInfo.param.place);
                         });

TEST(WinWindow, TheFirstFinishEverEndsTheLessonCountsTheRaceAndShowsTheChosenSkin) {
    // The stored 0 marks the lesson as not yet completed, and skin 1 is chosen so that the window
    // has a stored choice to show.
    AuthoredRaceRun race({{std::string(starhop::Tutorial::saveKey), 0},
                          {std::string(starhop::Skins::saveKeyChoosen), 1}});
    race.frames(2);
    // The mark is taken after the start, so the events read below belong to the finish alone.
    const std::size_t from = race.traceMark();
    race.finish(0);
    // The number in EV_WIN_0 is the count before this race, and the second event adds the place.
    // The stored count is 1 only afterwards.
    EXPECT_EQ(race.events(from),
              (std::vector<std::string>{"EV_TUTCMPLT", "EV_WIN_0", "EV_WIN_0_1"}));
    EXPECT_EQ(race.stored(starhop::Tutorial::saveKey), 1);
    EXPECT_EQ(Win::GetWinKatka(), 1);
    EXPECT_EQ(balance(), 200);
    const platform::Sprite chosen = starhop::Skins::GetPlayerSkin();
    EXPECT_EQ(race.win().skin->sprite, chosen);
    // The image takes the size of the sprite's own asset, so a skin of another shape is not
    // stretched.
    EXPECT_EQ(race.win().skin->getComponent<platform::RectTransform>()->size,
              (platform::Vec2{static_cast<float>(chosen.asset()->width),
                              static_cast<float>(chosen.asset()->height)}));
    EXPECT_TRUE(race.win().isOpen());
    EXPECT_FLOAT_EQ(race.engine().timeScale(), 0);
}

TEST(WinWindow, AFinishTheStoreRefusesPaysNothingCountsNothingAndKeepsTheLesson) {
    AuthoredRaceRun race({{std::string(starhop::Tutorial::saveKey), 0}});
    race.frames(2);
    const std::size_t from = race.traceMark();
    // The store starts refusing only after the scene has loaded, so the finish is the first thing
    // to meet the failure.
    race.run->store.refusing = true;
    race.finish(0);
    // The two win events are still sent, but EV_TUTCMPLT is missing because the lesson's
    // completion could not be stored.
    EXPECT_EQ(race.events(from), (std::vector<std::string>{"EV_WIN_0", "EV_WIN_0_1"}));
    EXPECT_EQ(race.stored(starhop::Tutorial::saveKey), 0);
    EXPECT_EQ(Win::GetWinKatka(), 0);
    EXPECT_EQ(balance(), 0);
    EXPECT_EQ(race.win().reward->text, "0") << "nothing was paid";
    EXPECT_TRUE(race.win().isOpen()) << "the game goes on";
}

TEST(WinWindow, TheCountAndTheBalanceStopAtTheLargestInt) {
    // Both values sit at the edge: the count has no room left, and the balance has room for 47
    // more coins while first place pays 200. A plain addition would overflow a signed int.
    AuthoredRaceRun race({{std::string(Win::saveKey_winkatka), INT_MAX},
                          {std::string(CoinCount::saveKey), 2147483600}});
    race.frames(2);
    race.finish(0);
    EXPECT_EQ(Win::GetWinKatka(), INT_MAX);
    EXPECT_EQ(balance(), INT_MAX);
    const std::size_t from = race.traceMark();
    race.press("Win.Continue");
    // The event names the full 200 of the place, although only 47 of them fitted into the balance.
    EXPECT_EQ(race.events(from).front(), "EV_EAR_2147483647_200");
}

TEST(WinWindow, TheCountIsTheFinishedRacesBeforeThisOne) {
    AuthoredRaceRun race({{std::string(Win::saveKey_winkatka), 6}});
    race.frames(2);
    const std::size_t from = race.traceMark();
    race.finish(2);
    EXPECT_EQ(race.events(from), (std::vector<std::string>{"EV_WIN_6", "EV_WIN_6_3"}));
    EXPECT_EQ(Win::GetWinKatka(), 7);
}

TEST(WinWindow, TheBonusIsCreditedAtOnceAndTheLabelCountsUpACoinAFrameInRealTime) {
    AuthoredRaceRun race;
    race.frames(30);
    race.finish(0);
    race.press("Win.X2");
    // The wait ends in the very frame in which the video is gone, so the next checks see the first
    // step of the count-up and nothing later.
    ASSERT_TRUE(race.framesUntil([&] { return !race.ads().shownAd(); }, 2 * 60));
    // The frame in which the video ended credited the bonus and showed the first step.
    EXPECT_EQ(balance(), 400);
    EXPECT_EQ(race.win().reward->text, "201");
    // From 201 the label needs 199 more frames to reach 400. Asserting each one catches a skipped
    // coin as well as a stalled frame.
    for (int shown = 202; shown <= 400; ++shown) {
        race.frames(1);
        ASSERT_EQ(race.win().reward->text, std::to_string(shown));
    }
    // Ten frames beyond the end show that the label stops at 400 and does not run on.
    race.frames(10);
    EXPECT_EQ(race.win().reward->text, "400");
    EXPECT_FLOAT_EQ(race.engine().timeScale(), 0) << "counted while the game is paused";
    EXPECT_EQ(balance(), 400);
}

TEST(WinWindow, ContinuingDuringTheCountUpLosesNothing) {
    AuthoredRaceRun race;
    race.frames(30);
    race.finish(0);
    race.press("Win.X2");
    // The label is caught halfway, at 250, while the balance already holds the whole bonus.
    ASSERT_TRUE(race.framesUntil([&] { return race.win().reward->text == "250"; }, 3 * 60));
    const std::size_t from = race.traceMark();
    race.press("Win.Continue");
    // The report carries the full 400 and not the 250 on the label, so leaving early changes
    // neither the coins nor the event.
    EXPECT_EQ(race.events(from), (std::vector<std::string>{"EV_EAR_1_400", "AD_INT"}));
    EXPECT_EQ(balance(), 400);
}

TEST(WinWindow, ContinueShowsTheInterstitialAndTheSceneReloadsWhenItIsClosed) {
    AuthoredRaceRun race;
    // An interstitial must be ready before the finish, for without one Continue reloads at once
    // and there would be nothing to wait for.
    ASSERT_TRUE(race.framesUntil([] { return starhop::GoogleAds::InterstitialLoaded(); }, 60));
    race.finish(0);
    // Sounds from the race are cleared, so the last one played must come from the press on
    // Continue.
    platform::HeadlessSound::ofRun().played.clear();
    const std::size_t from = race.traceMark();
    race.press("Win.Continue");
    EXPECT_EQ(race.events(from), (std::vector<std::string>{"EV_EAR_1_200", "AD_INT"}));
    ASSERT_FALSE(platform::HeadlessSound::ofRun().played.empty());
    EXPECT_EQ(platform::HeadlessSound::ofRun().played.back().clip, "musicStartScreen");
    race.frames(120);
    EXPECT_EQ(race.reloads(), 0u) << "the scene waits for the ad";
    EXPECT_TRUE(race.win().isOpen());

    ASSERT_TRUE(race.ads().closeShownAd());
    race.frames(2);
    EXPECT_EQ(race.reloads(), 1u);
    EXPECT_FALSE(race.win().isOpen()) << "a new window, closed";
    // The count and the balance are read after the reload, which shows that they live in the store
    // and not in the old window.
    EXPECT_EQ(race.stored(Win::saveKey_winkatka), 1);
    EXPECT_EQ(balance(), 200);
}

TEST(WinWindow, WithoutAnInterstitialContinueReloadsAtOnce) {
    platform::AdBehaviour ads = quickAds();
    ads.interstitial = platform::InterstitialFill::None;
    AuthoredRaceRun race({}, ads);
    race.frames(30);
    race.finish(0);
    race.press("Win.Continue");
    // No frame runs between the press and this check, so the reload happens within the press
    // itself.
    EXPECT_EQ(race.reloads(), 1u);
    EXPECT_FALSE(race.ads().shownAd());
}

TEST(WinWindow, AVideoThatDoesNotCompleteDisablesTheDoubleAndLeavesWithThePlaceReward) {
    platform::AdBehaviour ads = quickAds();
    ads.rewarded = platform::RewardedOutcome::Close;
    AuthoredRaceRun race({}, ads);
    race.frames(30);
    race.finish(1);
    race.press("Win.X2");
    const std::size_t from = race.traceMark();
    // The interstitial may follow the video within one frame, so waiting only for a moment without
    // an ad could miss the change. Either outcome ends the wait.
    ASSERT_TRUE(race.framesUntil(
        [&] {
            return !race.ads().shownAd() ||
                   race.ads().shownAd()->kind == platform::AdKind::Interstitial;
        },
        2 * 60));
    // An unfinished video leaves the button in place but dead, unlike a completed one, which hides
    // it.
    EXPECT_FALSE(race.win().X2Button->interactable);
    // Nobody pressed Continue: the end of the video leaves the window by itself, with the 100
    // coins of second place and no bonus.
    EXPECT_EQ(race.events(from), (std::vector<std::string>{"EV_EAR_1_100", "AD_INT"}));
    EXPECT_EQ(balance(), 100);
}

TEST(WinWindow, WithNoVideoReadyOnlyTheNoticeShowsAndBothButtonsStillWork) {
    // The reserve has to be empty too, otherwise it could supply a video when the main source has
    // none.
    AuthoredRaceRun race({}, quickAds({.interstitial = platform::InterstitialFill::None,
                                       .rewarded = platform::RewardedOutcome::None,
                                       .reserve = platform::ReserveOutcome::None}));
    race.frames(30);
    race.finish(0);
    const std::size_t from = race.traceMark();
    race.press("Win.X2");
    race.frames(60);
    EXPECT_EQ(race.run->device.toasts,
              std::vector<std::string>{"No video is ready yet. Try again in a moment."});
    EXPECT_TRUE(race.events(from).empty());
    EXPECT_TRUE(race.win().X2Button->interactable);
    EXPECT_TRUE(race.win().X2Button->gameObject().activeSelf());
    EXPECT_EQ(race.win().reward->text, "200");
    // The second press brings a second notice, which proves that the first one did not use the
    // button up.
    race.press("Win.X2");
    EXPECT_EQ(race.run->device.toasts.size(), 2u);
    race.press("Win.Continue");
    EXPECT_EQ(race.reloads(), 1u);
}

}  // namespace
