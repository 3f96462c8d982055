// A network whose every rewarded load fails, with the game's handler that asks again at
// once: failures come a frame later, so the asking never recurses and costs at most one
// request per frame, however long it goes on.

#include <gtest/gtest.h>

#include <map>

#include "ad_fixture.h"

using ad_testing::AdRun;
using ad_testing::behaviourOf;
using platform::RewardedVideoAd;

namespace {

TEST(FailingAdNetwork, AsksAtMostOncePerFrameAndNeverRecurses) {
    platform::AdBehaviour failing = behaviourOf("rewarded=fail");
    failing.loadSeconds = 0;  // the worst case: every answer is due at once
    AdRun ads(failing);
    ads.ads().initialise("app");
    RewardedVideoAd& video = ads.ads().rewardedVideo();

    int depth = 0;
    int deepest = 0;
    int requests = 0;
    std::map<std::uint64_t, int> requestsByFrame;
    auto request = [&] {
        ++depth;
        deepest = std::max(deepest, depth);
        ++requests;
        ++requestsByFrame[ads.frame()];
        video.load(ad_testing::gameRequest(), "rewarded");
        --depth;
    };
    video.failedToLoad.add({},
                           [&](const RewardedVideoAd&, const platform::AdError&) { request(); });

    request();  // the first request, before the first frame
    requests = 0;
    ads.frames(60);
    EXPECT_EQ(deepest, 1);
    EXPECT_EQ(requests, 60);  // one per frame, the most a failing network can cost
    for (const auto& [frame, count] : requestsByFrame)
        EXPECT_EQ(count, 1) << "frame " << frame;
    EXPECT_EQ(ads.network.queue().pending(), 1u);
}

}  // namespace
