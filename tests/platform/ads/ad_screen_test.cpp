// The full-screen ad's close button: an interstitial's is live once the network's close
// countdown has run, a video's at once, where it skips the video without its reward.

#include "platform/ads/ad_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ad_fixture.h"

using ad_testing::AdRun;
using ad_testing::behaviourOf;
using ad_testing::gameRequest;
using platform::InterstitialAd;
using platform::ShowResult;

namespace {

// Puts full-screen ads on the simulated screen and presses their close button through
// closeShownAd() at chosen frames. Each run follows one path: initialise the service, load, let
// frames pass, show, press, then run one more frame in which the listeners hear the result. The
// button's state is read from shownAd() against the engine's clock, so time moves only when a test
// runs frames.
struct CountdownCase {
    const char* behaviour;
    int countdownFrames;  // at 60 frames a second
};

TEST(AdCloseButton, AnInterstitialRefusesTheViewerUntilItsCountdownHasRun) {
    const CountdownCase cases[] = {
        {"", 0},
        {"interstitialclose=0", 0},
        {"interstitialclose=3", 180},
        {"interstitialclose=0.5", 30},
    };
    for (const CountdownCase& c : cases) {
        SCOPED_TRACE(c.behaviour);
        AdRun ads(behaviourOf(c.behaviour));
        ads.ads().initialise("app");
        auto interstitial = ads.ads().createInterstitial("unit");
        int closed = 0;
        interstitial->closed.add({}, [&](const InterstitialAd&) { ++closed; });
        interstitial->load(gameRequest());
        // 30 frames at 60 a second are the default half second of loading, so the ad is ready to
        // show.
        ads.frames(30);
        interstitial->show();
        ASSERT_TRUE(ads.network.shownAd());
        const platform::Clock& clock = ads.run->clock();
        // 180 frames give 180 / 60 = 3 s. No frame has run since show(), so the whole countdown
        // must still be left.
        const double countdown = c.countdownFrames / 60.0;
        EXPECT_NEAR(ads.network.shownAd()->secondsUntilClosable(clock), countdown, 1e-6);

        if (c.countdownFrames > 0) {
            EXPECT_FALSE(ads.network.shownAd()->closable(clock));
            EXPECT_FALSE(ads.network.closeShownAd());
            // After 179 of 180 frames one frame is left, 1/60 s, and the press must still be
            // refused; the single frame below makes the button live.
            ads.frames(c.countdownFrames - 1);
            EXPECT_NEAR(ads.network.shownAd()->secondsUntilClosable(clock), 1 / 60.0, 1e-6);
            EXPECT_FALSE(ads.network.closeShownAd());
            EXPECT_FALSE(ads.network.shownAd()->closing) << "a refused press changes nothing";
            ads.frames(1);
        }
        EXPECT_TRUE(ads.network.shownAd()->closable(clock));
        // Exactly 0: the time left stops there and does not go negative, even in the rows without
        // a countdown.
        EXPECT_EQ(ads.network.shownAd()->secondsUntilClosable(clock), 0);
        EXPECT_TRUE(ads.network.closeShownAd());
        EXPECT_FALSE(ads.network.shownAd()->closable(clock)) << "it is closing";
        // The press only marks the ad as closing; the listener hears of it in the next frame.
        EXPECT_EQ(closed, 0);
        ads.frames(1);
        EXPECT_FALSE(ads.network.shownAd());
        EXPECT_EQ(closed, 1);
        EXPECT_EQ(ads.adEvents(),
                  (std::vector<std::string>{"ads interstitial requested", "ads interstitial loaded",
                                            "ads interstitial shown", "ads interstitial closed"}));
    }
}

// The countdown is the interstitial's: a video's close button skips it from the first frame.
TEST(AdCloseButton, AVideoOfEitherServiceIsSkippedAtOnceWithoutItsReward) {
    // The countdown is set to 3 s so that a video which wrongly obeyed it would refuse the press
    // made right after show().
    AdRun ads(behaviourOf("interstitialclose=3"));
    ads.ads().initialise("app");
    ads.reserve().initialise("6555908", false);
    platform::RewardedVideoAd& video = ads.ads().rewardedVideo();
    std::vector<std::string> heard;
    video.rewarded.add({}, [&](const platform::RewardedVideoAd&, const platform::AdReward&) {
        heard.push_back("rewarded");
    });
    video.closed.add({}, [&](const platform::RewardedVideoAd&) { heard.push_back("closed"); });
    video.load(gameRequest(), "rewarded");
    ads.frames(30);

    video.show();
    ASSERT_TRUE(ads.network.shownAd());
    EXPECT_TRUE(ads.network.shownAd()->closable(ads.run->clock()));
    EXPECT_TRUE(ads.network.closeShownAd());
    ads.frames(1);
    EXPECT_EQ(heard, std::vector<std::string>{"closed"});

    std::vector<ShowResult> results;
    // The reserve service is shown with no load call before it and reports through the callback
    // given here.
    ads.reserve().show("RewardedVideoReserve", [&](ShowResult r) { results.push_back(r); });
    ASSERT_TRUE(ads.network.shownAd());
    EXPECT_TRUE(ads.network.shownAd()->closable(ads.run->clock()));
    // One second in, the reserve video is still on screen, so the press counts as a skip.
    ads.frames(60);
    EXPECT_TRUE(ads.network.closeShownAd());
    ads.frames(1);
    EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Skipped});
    // Ten more seconds bring no late reward and no second result from either service.
    ads.frames(600);
    EXPECT_EQ(heard, std::vector<std::string>{"closed"});
    EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Skipped});
}

}  // namespace
