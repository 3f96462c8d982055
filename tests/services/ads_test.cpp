// Rewarded videos and the advertising services in the race: the outcome of a video goes to
// the window that the request code names, from either service; every request carries the
// personalised-ads choice; the surviving components request nothing anew at a scene load;
// a failed rewarded load is asked for again at once.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "privacy/privacy_policy.h"
#include "race/scenes_controller.h"
#include "services/google_ads.h"
#include "services/video_ads.h"
#include "windows/authored_race.h"

namespace {

using game_loop_testing::AuthoredRaceRun;
using game_loop_testing::quickAds;
using platform::ReserveOutcome;
using platform::RewardedOutcome;
using Events = std::vector<std::string>;

// Each list is compared whole and in order with what the trace holds since a mark, so one extra,
// missing or reordered event fails the case.
const Events kContinued = {"AD_REW", "AD_REW_ADDL", "AD_REW_ADDL_0", "AD_REW_ADDL_0_0"};
const Events kLost = {"EV_LOSE_0_0", "EV_LOSE_0"};
const Events kDoubled = {"AD_REW", "AD_REW_X2"};
const Events kLeftWithoutDouble = {"EV_EAR_1_200", "AD_INT"};
const Events kNothing = {};

struct VideoCase {
    const char* name;
    // Each case sets one of the two outcomes to None, so that it is clear which service the video
    // came from.
    RewardedOutcome rewarded;  // None: the advertising service never has one, the reserve shows
    ReserveOutcome reserve;
    // 0 has the player killed first and 1 has the race finished first; another number, such as 7,
    // leaves the race running with no window waiting for a result.
    int code;
    Events events;
    bool viewerCloses = false;  // presses the close button half way through the video
};

class RequestCode : public ::testing::TestWithParam<VideoCase> {};

// Brings the race to the state the code belongs to, shows the video, lets it end or closes it,
// then compares the traced events and the ad requests made since.
TEST_P(RequestCode, TheOutcomeReachesTheWindowThatTheCodeNames) {
    const VideoCase& c = GetParam();
    AuthoredRaceRun race({}, quickAds({.rewarded = c.rewarded, .reserve = c.reserve}));
    race.startRace();
    // The window that takes the result has to be the current one before the video is asked for: a
    // death for code 0, a finish for code 1.
    if (c.code == 0)
        race.killPlayer();
    if (c.code == 1)
        race.finish(0);
    // Marked after the death or the finish, so that the events those raise themselves stay out of
    // the comparison.
    const std::size_t from = race.traceMark();
    // The count so far is also the index of the first request made from here on, which the checks
    // after the video rely on.
    const std::size_t requests = race.ads().advertising().requests().size();

    starhop::VideoAds::ShowVideoAd(c.code);
    const bool fromAds = c.rewarded != RewardedOutcome::None;
    // An ad is up at once unless the reserve is the one to show it and fails. ReserveFailed1 has
    // no ads outcome and a failing reserve, so both sides are false. A case with neither service
    // ready would not fit this formula; the notice has a test of its own.
    EXPECT_EQ(race.ads().shownAd().has_value(), c.reserve != ReserveOutcome::Fail || fromAds);
    if (c.viewerCloses) {
        // Half a second at 60 frames a second; the assertion after it makes sure that the video is
        // still up and that the close does not come too late to count.
        race.frames(30);
        ASSERT_TRUE(race.ads().shownAd());
        EXPECT_TRUE(race.ads().closeShownAd());
    }
    // A video that did not double the reward leaves through the interstitial.
    ASSERT_TRUE(race.framesUntil(
        [&] {
            // Tests for an empty optional first, because the kind is read through it.
            return !race.ads().shownAd() ||
                   race.ads().shownAd()->kind != platform::AdKind::Rewarded;
        },
        2 * 60));
    // A few frames more, so that an event raised late or a second time is in the trace before the
    // lists are compared.
    race.frames(3);

    Events seen = race.events(from);
    EXPECT_EQ(seen, c.events);
    const auto& after = race.ads().advertising().requests();
    if (fromAds) {
        // The next video is asked for as soon as this one has ended, once.
        ASSERT_GE(after.size(), requests + 1);
        // The video's request has to be the first one since the mark, ahead of one for an
        // interstitial.
        EXPECT_EQ(after[requests].kind, platform::AdKind::Rewarded);
        // Counted by kind and not by the length of the list, since leaving through an interstitial
        // may add a request of another kind. The count starts at the old size, so the requests
        // made at the start are left out.
        EXPECT_EQ(std::count_if(after.begin() + static_cast<std::ptrdiff_t>(requests), after.end(),
                                [](const auto& r) { return r.kind == platform::AdKind::Rewarded; }),
                  1);
    } else {
        // Passes when nothing was requested and lets requests of other kinds through; only one for
        // a rewarded video would be wrong.
        for (std::size_t i = requests; i < after.size(); ++i)
            EXPECT_NE(after[i].kind, platform::AdKind::Rewarded) << "the reserve needs no request";
    }
    // The expected list also serves to pick the extra checks: the cases that continue the race
    // must leave the window closed and marked as used.
    if (c.events == kContinued) {
        EXPECT_FALSE(race.lastChance().isOpen());
        EXPECT_TRUE(race.lastChance().invoked);
    }
    // With the button hidden, the same reward cannot be doubled a second time from the window.
    if (c.events == kDoubled) {
        EXPECT_FALSE(race.win().X2Button->gameObject().activeSelf());
    }
}

// The name of a case becomes the end of the test's name, so it must be unique and hold only
// letters, digits and underscores. Note the difference in the reserve's rows: a failure counts as
// a lost video and moves the window on, while a skip raises no event at all. ReserveFailed1 ends
// in EV_EAR_1_200 and AD_INT, ReserveSkipped1 in nothing.
INSTANTIATE_TEST_SUITE_P(
    BothServices, RequestCode,
    ::testing::Values(
        VideoCase{"AdsWatched0", RewardedOutcome::Complete, ReserveOutcome::None, 0, kContinued},
        VideoCase{"AdsClosed0", RewardedOutcome::Close, ReserveOutcome::None, 0, kLost},
        VideoCase{"AdsWatched1", RewardedOutcome::Complete, ReserveOutcome::None, 1, kDoubled},
        VideoCase{"AdsClosed1", RewardedOutcome::Close, ReserveOutcome::None, 1,
                  kLeftWithoutDouble},
        VideoCase{
            "AdsWatchedOther", RewardedOutcome::Complete, ReserveOutcome::None, 7, {"AD_REW"}},
        VideoCase{"AdsClosedOther", RewardedOutcome::Close, ReserveOutcome::None, 7, kNothing},
        VideoCase{"ReserveFinished0", RewardedOutcome::None, ReserveOutcome::Complete, 0,
                  kContinued},
        VideoCase{"ReserveFinished1", RewardedOutcome::None, ReserveOutcome::Complete, 1, kDoubled},
        VideoCase{
            "ReserveFinishedOther", RewardedOutcome::None, ReserveOutcome::Complete, 7, {"AD_REW"}},
        VideoCase{"ReserveSkipped0", RewardedOutcome::None, ReserveOutcome::Skip, 0, kNothing},
        VideoCase{"ReserveSkipped1", RewardedOutcome::None, ReserveOutcome::Skip, 1, kNothing},
        VideoCase{"ReserveFailed0", RewardedOutcome::None, ReserveOutcome::Fail, 0, kLost},
        VideoCase{"ReserveFailed1", RewardedOutcome::None, ReserveOutcome::Fail, 1,
                  kLeftWithoutDouble},
        VideoCase{"ReserveFailedOther", RewardedOutcome::None, ReserveOutcome::Fail, 7, kNothing},
        // The close button before the end: the advertising service's video counts as
        // failed, the reserve's is skipped and changes nothing.
        VideoCase{"AdsClosedByTheViewer0", RewardedOutcome::Complete, ReserveOutcome::None, 0,
                  kLost, true},
        VideoCase{"AdsClosedByTheViewer1", RewardedOutcome::Complete, ReserveOutcome::None, 1,
                  kLeftWithoutDouble, true},
        VideoCase{"ReserveClosedByTheViewer0", RewardedOutcome::None, ReserveOutcome::Complete, 0,
                  kNothing, true},
        VideoCase{"ReserveClosedByTheViewer1", RewardedOutcome::None, ReserveOutcome::Complete, 1,
                  kNothing, true}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The request code has to outlive a call that could show nothing, because a result is matched to
// its window by the code last asked for.
TEST(RewardedVideo, WithNeitherServiceReadyOnlyTheNoticeShowsAndTheCodeIsKept) {
    AuthoredRaceRun race({}, quickAds({.interstitial = platform::InterstitialFill::None,
                                       .rewarded = RewardedOutcome::None,
                                       .reserve = ReserveOutcome::None}));
    race.frames(30);
    race.finish(0);
    const std::size_t from = race.traceMark();
    starhop::VideoAds::ShowVideoAd(1);
    race.frames(30);
    // The whole list is compared, so the notice must come exactly once and no other may join it.
    EXPECT_EQ(race.run->device.toasts,
              std::vector<std::string>{"No video is ready yet. Try again in a moment."});
    EXPECT_TRUE(race.events(from).empty());
    EXPECT_TRUE(race.win().isOpen());
    // A result that came now would be the win window's.
    starhop::VideoAds::HandleShowResult(platform::ShowResult::Finished);
    // The result is handed in directly, with no video behind it. That it doubles the reward, and
    // does not continue the race, shows that code 1 was kept; the events were still empty just
    // before, so these all come from this call.
    EXPECT_EQ(race.events(from), kDoubled);
}

struct ConsentCase {
    bool personalized;
    // The value expected in the request's npa extra, the reverse of the choice: "0" when
    // personalised ads are allowed, "1" when they are not.
    const char* npa;
};

class Consent : public ::testing::TestWithParam<ConsentCase> {};

TEST_P(Consent, EveryRequestCarriesThePersonalisedAdsChoiceAndTheTestDevices) {
    AuthoredRaceRun race;
    // Set before the first frame, because the three requests of the start are checked as well and
    // must already see the choice.
    starhop::PrivacyPolicy::isPersonalizedAds = GetParam().personalized;
    race.frames(30);
    race.finish(0);
    // The doubled reward takes the run through a video and Continue then through an interstitial,
    // so that requests made late in a run are covered beside the first three.
    race.press("Win.X2");
    ASSERT_TRUE(race.framesUntil([&] { return !race.ads().shownAd(); }, 2 * 60));
    race.press("Win.Continue");
    ASSERT_TRUE(race.ads().closeShownAd());
    race.frames(2);

    const auto& requests = race.ads().advertising().requests();
    // The exact count, 3 + 1 + 1, also keeps the loop below from passing on an empty or shortened
    // list.
    ASSERT_EQ(requests.size(), 5u) << "three at the start, a video and an interstitial since";
    for (const platform::AdRequestRecord& record : requests) {
        // The extra is an optional, so a request without it fails the comparison too.
        EXPECT_EQ(record.request.extra("npa"), std::string(GetParam().npa));
        EXPECT_EQ(record.request.testDevices().size(), 6u);
    }
}

INSTANTIATE_TEST_SUITE_P(Npa, Consent,
                         ::testing::Values(ConsentCase{true, "0"}, ConsentCase{false, "1"}));

// The npa extras of a fresh interstitial, banner and video request.
std::vector<std::string> npaOfFreshRequests(AuthoredRaceRun& race) {
    // The requests have to be recorded within this call, as no frame runs before they are read
    // back.
    starhop::GoogleAds::instance.get()->RequestAll();
    const auto& requests = race.ads().advertising().requests();
    std::vector<std::string> npa;
    // Takes the last three records, whatever was requested earlier in the run. A request without
    // the extra gives "none", which matches neither expected list.
    for (auto it = requests.end() - 3; it != requests.end(); ++it)
        npa.push_back(it->request.extra("npa").value_or("none"));
    return npa;
}

TEST(Consent, AWithdrawalEndsPersonalisedAdsForTheRunUntilThePolicyIsAcceptedAgain) {
    // Three equal values, one for each request that the helper makes.
    const std::vector<std::string> personalised(3, "0");
    const std::vector<std::string> notPersonalised(3, "1");
    AuthoredRaceRun race;
    race.frames(30);
    EXPECT_EQ(npaOfFreshRequests(race), personalised);

    starhop::PrivacyPolicy::instance.get()->Waiver();
    // No frame has run since the withdrawal, so this checks that the choice changes in the call
    // itself and does not wait for the scene load.
    EXPECT_EQ(npaOfFreshRequests(race), notPersonalised) << "at once";
    race.frames(2);
    // Fetched again after the load, as the window from before it may be gone.
    starhop::PrivacyPolicy& asking = *starhop::PrivacyPolicy::instance.get();
    ASSERT_TRUE(asking.isOpen()) << "the window asks again";
    EXPECT_EQ(npaOfFreshRequests(race), notPersonalised) << "after the scene load too";

    // Both toggles are set here, so the test does not depend on the state in which the window
    // opens.
    asking.AgreeTggl->setIsOn(true);
    asking.PersonalizedAdsTggl->setIsOn(true);
    asking.Agree();
    EXPECT_EQ(npaOfFreshRequests(race), personalised);
}

// The reserve service loads by itself, with the consent it reads at each load: a video shown
// after a withdrawal is followed by a load that asks for non-personalised ads.
TEST(Consent, TheReserveServiceLoadsWithTheChoiceInForceAtEachLoad) {
    // Without an advertising outcome the reserve is the one to show the video, and showing it is
    // what brings its next load.
    AuthoredRaceRun race(
        {}, quickAds({.rewarded = RewardedOutcome::None, .reserve = ReserveOutcome::Complete}));
    race.frames(30);
    const platform::ReserveService& reserve = race.ads().reserve();
    ASSERT_EQ(reserve.loads().size(), 1u);
    EXPECT_TRUE(reserve.loads().back().personalised) << "accepted, personalised ads allowed";

    starhop::PrivacyPolicy::instance.get()->Waiver();
    race.frames(30);
    // The code 5 is neither 0 nor 1; only the load that follows the video matters here.
    starhop::VideoAds::ShowVideoAd(5);
    ASSERT_TRUE(race.ads().shownAd());
    ASSERT_TRUE(race.framesUntil([&] { return !race.ads().shownAd(); }, 3 * 60));
    race.frames(2);
    // One load from the start and one after the video: the withdrawal and its scene load add none
    // of their own.
    ASSERT_EQ(reserve.loads().size(), 2u);
    EXPECT_EQ(reserve.loads().back().placement, "RewardedVideoReserve");
    EXPECT_FALSE(reserve.loads().back().personalised) << "after the withdrawal";
}

TEST(AdServices, StartWithTheConfiguredIdentifiersAndOneBannerAtTheBottom) {
    AuthoredRaceRun race;
    race.frames(2);
    platform::AdvertisingService& ads = race.ads().advertising();
    EXPECT_EQ(ads.applicationId(), "pub-9542555034910654~9121035034");
    // The exact count guards the indexing below, and the indexes fix the order of the start's
    // requests: interstitial, banner, video.
    ASSERT_EQ(ads.requests().size(), 3u);
    EXPECT_EQ(ads.requests()[0].kind, platform::AdKind::Interstitial);
    EXPECT_EQ(ads.requests()[0].unitId, "pub-9542555034910654/9454633826");
    EXPECT_EQ(ads.requests()[1].kind, platform::AdKind::Banner);
    EXPECT_EQ(ads.requests()[2].kind, platform::AdKind::Rewarded);
    EXPECT_EQ(ads.requests()[2].unitId, "pub-9542555034910654/0605865167");
    ASSERT_EQ(ads.banners().size(), 1u);
    EXPECT_EQ(ads.banners()[0]->position(), platform::BannerPosition::Bottom);
    EXPECT_TRUE(ads.banners()[0]->isShown()) << "shown before its load has ended";
    EXPECT_EQ(race.ads().reserve().gameId(), "6555908");
    EXPECT_FALSE(race.ads().reserve().testMode());
}

TEST(AdServices, ASceneLoadBringsNoSecondBannerNoNewRequestAndTheSurvivorsKeepWorking) {
    AuthoredRaceRun race;
    race.frames(30);
    // Taken after half a second, when the requests of the start are already in the list.
    const std::size_t requests = race.ads().advertising().requests().size();
    // Plain pointers kept over the loads on purpose: they are compared later with what the engine
    // finds.
    starhop::GoogleAds* google = starhop::GoogleAds::instance.get();
    starhop::VideoAds* video = starhop::VideoAds::instance.get();
    // Three loads, so that anything added per load would show as a growing count.
    for (int load = 0; load < 3; ++load) {
        starhop::ScenesController::instance.get()->Restart(false);
        race.frames(30);
    }
    // Without this check the unchanged counts below would prove nothing, as they also hold when no
    // scene was loaded.
    ASSERT_EQ(race.reloads(), 3u);
    EXPECT_EQ(race.ads().advertising().requests().size(), requests);
    EXPECT_EQ(race.ads().advertising().banners().size(), 1u);
    // A list of exactly this pointer shows two things at once: the loaded scene added no second
    // component, and the first one was not replaced.
    EXPECT_EQ(race.engine().findComponents<starhop::GoogleAds>(true),
              std::vector<starhop::GoogleAds*>{google});
    EXPECT_EQ(race.engine().findComponents<starhop::VideoAds>(true),
              std::vector<starhop::VideoAds*>{video});

    // The win window now belongs to the fourth scene, so a service still holding the first scene's
    // window would not double the reward here.
    race.finish(0);
    const std::size_t from = race.traceMark();
    race.press("Win.X2");
    ASSERT_TRUE(race.framesUntil([&] { return !race.ads().shownAd(); }, 2 * 60));
    EXPECT_EQ(race.events(from), kDoubled);
}

TEST(AdServices, EveryInterstitialRequestMakesANewAdWithOneClosedHandler) {
    // An interstitial that never fills makes the show call below find nothing ready and request
    // another.
    AuthoredRaceRun race({}, quickAds({.interstitial = platform::InterstitialFill::None}));
    race.frames(30);
    // Holding the first ad keeps its memory in use, so the second cannot get the same address and
    // the comparison of the pointers means something.
    std::shared_ptr<platform::InterstitialAd> first = starhop::GoogleAds::AdmobInterstitial;
    ASSERT_TRUE(first);
    EXPECT_EQ(first->closed.size(), 1u);
    starhop::GoogleAds::instance.get()->ShowAdmobInterstitial();
    std::shared_ptr<platform::InterstitialAd> second = starhop::GoogleAds::AdmobInterstitial;
    EXPECT_NE(second, first);
    // A second handler on one ad would have its closing handled twice.
    EXPECT_EQ(second->closed.size(), 1u);
    EXPECT_FALSE(race.ads().shownAd());
    EXPECT_EQ(race.ads().advertising().requests().back().kind, platform::AdKind::Interstitial);
}

TEST(AdServices, AFailedRewardedLoadIsAskedForAgainAtOnceWithoutLimit) {
    // The behaviour is passed without quickAds, because the counts below rest on the network's own
    // delay.
    AuthoredRaceRun race({}, {.rewarded = RewardedOutcome::Fail});
    race.frames(60 * 60);
    std::vector<std::uint64_t> failed;
    std::vector<std::uint64_t> asked;
    for (const auto& line : race.run->trace.events("ad")) {
        // The trace holds the ads of both services and of every kind; only rewarded loads of the
        // advertising service are counted.
        if (line["service"] != "ads" || line["kind"] != "rewarded")
            continue;
        if (line["what"] == "failed")
            failed.push_back(line["frame"]);
        if (line["what"] == "requested")
            asked.push_back(line["frame"]);
    }
    // Each load fails after the network's half second; a minute makes 120 requests.
    ASSERT_EQ(asked.size(), 120u);
    // The last request is still waiting when the run stops: 120 asked, 119 failed.
    ASSERT_EQ(failed.size(), asked.size() - 1);
    // Request 0 is the one from the start, so failure i is answered by request i + 1.
    for (std::size_t i = 0; i < failed.size(); ++i)
        EXPECT_EQ(asked[i + 1], failed[i]) << "asked again in the frame of the failure";
}

}  // namespace
