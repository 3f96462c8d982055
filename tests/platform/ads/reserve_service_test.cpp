// The simulated reserve service: its placement becomes ready by itself once initialised,
// and a show's result comes, as the setting or the viewer says, in a later frame.

#include "platform/ads/reserve_service.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ad_fixture.h"

using ad_testing::AdRun;
using ad_testing::behaviourOf;
using platform::ShowResult;

namespace {

// Drives the simulated reserve service through its whole cycle: initialise, wait for the load,
// show, receive the result, load again. Time passes only through the frames a test runs, 60 to the
// second, so loads and results can be pinned to an exact frame. The checks read the service's
// state, the result callback, the ad on the screen and the trace, where refused calls appear as
// error lines.
constexpr const char* kPlacement = "RewardedVideoReserve";

TEST(ReserveService, BecomesReadyOnlyOnceInitialisedAndLoaded) {
    AdRun ads;
    EXPECT_TRUE(ads.reserve().isSupported());
    // A full second is twice what a load takes, so it is the missing initialisation that keeps the
    // placement from being ready.
    ads.frames(60);
    EXPECT_FALSE(ads.reserve().isReady(kPlacement));

    ads.reserve().initialise("6555908", false);
    EXPECT_TRUE(ads.reserve().isInitialized());
    EXPECT_EQ(ads.reserve().gameId(), "6555908");
    EXPECT_FALSE(ads.reserve().testMode());
    ads.reserve().initialise("1812962", true);  // changes nothing
    EXPECT_EQ(ads.reserve().gameId(), "6555908");

    // Loading takes half a second, 30 frames: not ready after 29, ready after one more.
    ads.frames(29);
    EXPECT_FALSE(ads.reserve().isReady(kPlacement));
    ads.frames(1);
    EXPECT_TRUE(ads.reserve().isReady(kPlacement));
    EXPECT_FALSE(ads.reserve().isReady("SomeOtherPlacement"));
    EXPECT_EQ(ads.adEvents(),
              (std::vector<std::string>{"reserve rewarded requested", "reserve rewarded loaded"}));
    EXPECT_EQ(ads.run.trace.events("ad")[0]["npa"], "1") << "no consent given: non-personalised";
}

// One way a show can end. A video left to run lasts 5 seconds, so its result comes after 300
// frames; a closed or failed one answers in the next frame. The failing case has no request among
// its events because nothing was shown and the loaded video is kept.
struct ShowCase {
    const char* behaviour;
    bool closedByViewer;
    ShowResult result;
    int framesToResult;               // from the show
    std::vector<std::string> events;  // after the show
};

TEST(ReserveService, ShowEndsAsTheSettingOrTheViewerSaysAndLoadsAgain) {
    const ShowCase cases[] = {
        {"reserve=complete",
         false,
         ShowResult::Finished,
         300,
         {"reserve rewarded shown", "reserve rewarded rewarded", "reserve rewarded closed",
          "reserve rewarded requested", "reserve rewarded loaded"}},
        {"reserve=skip",
         false,
         ShowResult::Skipped,
         300,
         {"reserve rewarded shown", "reserve rewarded closed", "reserve rewarded requested",
          "reserve rewarded loaded"}},
        {"reserve=complete",
         true,
         ShowResult::Skipped,
         1,
         {"reserve rewarded shown", "reserve rewarded closed", "reserve rewarded requested",
          "reserve rewarded loaded"}},
        {"reserve=fail", false, ShowResult::Failed, 1, {"reserve rewarded failed"}},
    };
    for (const ShowCase& c : cases) {
        SCOPED_TRACE(std::string(c.behaviour) + (c.closedByViewer ? " closed by the viewer" : ""));
        // A new run for each case, so no loaded video, clock or trace is carried over from the one
        // before.
        AdRun ads(behaviourOf(c.behaviour));
        ads.reserve().initialise("6555908", false);
        ads.frames(30);
        ASSERT_TRUE(ads.reserve().isReady(kPlacement));
        // The first load has already left its events in the trace; their count lets the comparison
        // below begin at the show.
        const std::size_t before = ads.adEvents().size();

        std::vector<ShowResult> results;
        ads.reserve().show(kPlacement, [&](ShowResult result) { results.push_back(result); });
        if (c.closedByViewer) {
            // The ad is on the screen as soon as show returns, before any frame has run. Closing
            // it overrides the setting: reserve=complete then gives Skipped, with no reward event.
            EXPECT_TRUE(ads.network.closeShownAd());
        }
        EXPECT_TRUE(results.empty());
        // Runs up to the frame before the result is due, which is no frame at all when it is due
        // after one; the next frame must then bring exactly one result.
        ads.frames(c.framesToResult - 1);
        EXPECT_TRUE(results.empty());
        ads.frames(1);
        EXPECT_EQ(results, std::vector<ShowResult>{c.result});
        EXPECT_FALSE(ads.network.shownAd());
        // Half a second is enough for the next load, so the placement is ready again without
        // another initialise.
        ads.frames(30);
        EXPECT_TRUE(ads.reserve().isReady(kPlacement));

        std::vector<std::string> after = ads.adEvents();
        after.erase(after.begin(), after.begin() + static_cast<std::ptrdiff_t>(before));
        EXPECT_EQ(after, c.events);
        // A show that fails by the setting is an ordinary result and logs no error, unlike a show
        // before the placement is ready.
        EXPECT_TRUE(ads.errorLines().empty());
    }
}

TEST(ReserveService, AVideoOnTheScreenIsWhatABackendDraws) {
    AdRun ads;
    ads.reserve().initialise("6555908", false);
    ads.frames(30);
    ads.reserve().show(kPlacement, [](ShowResult) {});
    // The video being shown is used up, so the placement is not ready again until the next load.
    EXPECT_FALSE(ads.reserve().isReady(kPlacement));
    ads.frames(60);
    ASSERT_TRUE(ads.network.shownAd());
    EXPECT_EQ(ads.network.shownAd()->source, platform::AdSource::Reserve);
    EXPECT_EQ(ads.network.shownAd()->kind, platform::AdKind::Rewarded);
    // 60 frames put one second of the 5 behind the video and leave 4.
    EXPECT_NEAR(ads.network.shownAd()->secondsOnScreen(ads.run->clock()), 1, 1e-6);
    EXPECT_NEAR(*ads.network.shownAd()->secondsLeft(ads.run->clock()), 4, 1e-6);
}

TEST(ReserveService, NeverReadyWithNoneAndAShowAnywayFailsInALaterFrame) {
    AdRun ads(behaviourOf("reserve=none"));
    ads.reserve().initialise("6555908", false);
    // Ten seconds, twenty times a normal load, so the placement is not merely late.
    ads.frames(600);
    EXPECT_FALSE(ads.reserve().isReady(kPlacement));

    std::vector<ShowResult> results;
    ads.reserve().show(kPlacement, [&](ShowResult result) { results.push_back(result); });
    // An unknown placement takes the same path as one that is not ready: the call itself reports
    // nothing, and Failed follows a frame later. Each of the two shows gets its own result and its
    // own error line, in the order of the calls.
    ads.reserve().show("Unknown", [&](ShowResult result) { results.push_back(result); });
    EXPECT_TRUE(results.empty());
    ads.frames(1);
    EXPECT_EQ(results, (std::vector<ShowResult>{ShowResult::Failed, ShowResult::Failed}));
    EXPECT_FALSE(ads.network.shownAd());
    EXPECT_EQ(ads.errorLines(),
              (std::vector<std::string>{
                  "ads: the reserve placement \"RewardedVideoReserve\" was asked to show before "
                  "it was ready",
                  "ads: the reserve placement \"Unknown\" is not one of the game's"}));
}

TEST(ReserveService, IsNeverInitialisedOnADeviceThatDoesNotSupportIt) {
    platform::AdBehaviour unsupported;
    unsupported.reserveSupported = false;
    AdRun ads(unsupported);
    EXPECT_FALSE(ads.reserve().isSupported());
    // On such a device the call is refused with a single error line and leaves the service
    // uninitialised, so no load ever begins and asking for readiness just gives false.
    ads.reserve().initialise("6555908", false);
    ads.frames(600);
    EXPECT_FALSE(ads.reserve().isInitialized());
    EXPECT_FALSE(ads.reserve().isReady(kPlacement));
    EXPECT_EQ(ads.errorLines(),
              std::vector<std::string>{"ads: the reserve service is not supported on this device"});
}

}  // namespace
