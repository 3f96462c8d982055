// The simulated advertising service: loads answer after their latency of real time with
// the fill of the setting, shown ads stay until they end or are closed, and notifications
// come in a later frame than the call that caused them.

#include "platform/ads/advertising_service.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ad_fixture.h"
#include "platform/component.h"
#include "platform/kept_records.h"

using ad_testing::AdRun;
using ad_testing::behaviourOf;
using ad_testing::gameRequest;
using platform::AdKind;
using platform::AdSource;
using platform::BannerPosition;
using platform::BannerSize;
using platform::InterstitialAd;
using platform::RewardedVideoAd;

namespace {

// Loads one ad of the kind and says whether it is loaded now.
std::function<bool()> loadOne(AdRun& ads, AdKind kind) {
    // The load is asked for before the function returns, so the latency counts from this call. The
    // returned check can be called again and again and reads the ad's state at that moment.
    switch (kind) {
        case AdKind::Banner: {
            auto banner =
                ads.ads().createBanner("banner", BannerSize::Standard, BannerPosition::Bottom);
            banner->load(gameRequest());
            // The copy of the pointer in the closure keeps the banner alive while the caller
            // waits; the service does not keep a banner that nobody else holds.
            return [banner] { return banner->isLoaded(); };
        }
        case AdKind::Interstitial: {
            auto interstitial = ads.ads().createInterstitial("interstitial");
            interstitial->load(gameRequest());
            return [interstitial] { return interstitial->isLoaded(); };
        }
        case AdKind::Rewarded: {
            RewardedVideoAd& video = ads.ads().rewardedVideo();
            video.load(gameRequest(), "rewarded");
            // A reference is enough here, because the rewarded video is one object belonging to
            // the service, and ads outlives the closure in the test.
            return [&video] { return video.isLoaded(); };
        }
    }
    // Reached only by a kind outside the cases above. The empty function returned then throws
    // std::bad_function_call when called.
    return {};
}

// One setting, the kind of ad it is tried on and what must have happened half a second after the
// request.
struct LoadCase {
    const char* behaviour;
    AdKind kind;
    // Whether the ad counts as loaded after the latency. It is false both for a failed load and
    // for one that gets no answer.
    bool fills;
    const char* answer;  // the last ad event once the latency has passed
};

TEST(AdLoading, AnswersAfterTheLatencyOfRealTimeWithTheFillOfTheSetting) {
    const LoadCase cases[] = {
        {"", AdKind::Banner, true, "ads banner loaded"},
        {"interstitial=ready", AdKind::Interstitial, true, "ads interstitial loaded"},
        {"interstitial=none", AdKind::Interstitial, false, "ads interstitial failed"},
        {"rewarded=complete", AdKind::Rewarded, true, "ads rewarded loaded"},
        {"rewarded=close", AdKind::Rewarded, true, "ads rewarded loaded"},
        {"rewarded=fail", AdKind::Rewarded, false, "ads rewarded failed"},
        {"rewarded=none", AdKind::Rewarded, false, "ads rewarded requested"},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(std::string(c.behaviour) + " " + std::string(platform::adKindName(c.kind)));
        AdRun ads(behaviourOf(c.behaviour));
        ads.ads().initialise("app");
        // Real time: a stopped game does not stop the network.
        ads.run->setTimeScale(0);
        std::function<bool()> loaded = loadOne(ads, c.kind);
        // 29 frames are about 0.483 s, just short of the default 0.5 s, so even a load that will
        // fail must still be waiting.
        ads.frames(29);
        EXPECT_FALSE(loaded());
        EXPECT_EQ(ads.adEvents().back(),
                  std::string("ads ") + std::string(platform::adKindName(c.kind)) + " requested");
        ads.frames(1);  // 0.5 s
        EXPECT_EQ(loaded(), c.fills);
        EXPECT_EQ(ads.adEvents().back(), c.answer);
        // Ten more seconds must change nothing: an answer comes once, and for "rewarded=none" the
        // request stays the last event.
        ads.frames(600);
        EXPECT_EQ(loaded(), c.fills);
        EXPECT_EQ(ads.adEvents().back(), c.answer);
    }
}

TEST(AdLoading, TakesTheLatencyOfTheSetting) {
    platform::AdBehaviour slow;
    slow.loadSeconds = 2;
    AdRun ads(slow);
    ads.ads().initialise("app");
    auto interstitial = ads.ads().createInterstitial("interstitial");
    interstitial->load(gameRequest());
    // 2 s at 60 frames a second are 120 frames, so frame 119 is the last one without the ad.
    ads.frames(119);
    EXPECT_FALSE(interstitial->isLoaded());
    ads.frames(1);
    EXPECT_TRUE(interstitial->isLoaded());
}

TEST(AdLoading, EveryRequestIsRecordedAndTracedWithItsNpaExtra) {
    AdRun ads;
    ads.ads().initialise("app");
    // The pointer is temporary and the interstitial is let go at the end of the statement, so the
    // request record must hold its own unit and extras.
    ads.ads().createInterstitial("inter-unit")->load(gameRequest("1"));
    ads.ads().rewardedVideo().load(gameRequest("0"), "video-unit");
    ads.ads()
        .createBanner("banner-unit", BannerSize::Standard, BannerPosition::Bottom)
        ->load(platform::AdRequest::Builder().build());

    const auto& requests = ads.ads().requests();
    // Fatal, because the checks below index up to 2.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].kind, AdKind::Interstitial);
    EXPECT_EQ(requests[0].unitId, "inter-unit");
    EXPECT_EQ(requests[0].request.extra("npa"), "1");
    EXPECT_EQ(requests[1].kind, AdKind::Rewarded);
    EXPECT_EQ(requests[1].unitId, "video-unit");
    EXPECT_EQ(ads.ads().rewardedVideo().unitId(), "video-unit");
    EXPECT_EQ(requests[2].kind, AdKind::Banner);

    auto lines = ads.run.trace.events("ad");
    ASSERT_EQ(lines.size(), 3u);
    // The dumped line is compared as text, which fixes the order of the fields as well as their
    // values. Frame and time are 0 because no frame has run yet.
    EXPECT_EQ(lines[0].dump(),
              R"({"frame":0,"t":0.0,"ev":"ad","service":"ads","kind":"interstitial",)"
              R"("what":"requested","npa":"1"})");
    EXPECT_EQ(lines[1]["npa"], "0");
    // The banner's request was built without extras; its line still has the npa key, with null in
    // it, so a reader can tell "not given" from "0".
    EXPECT_TRUE(lines[2]["npa"].is_null());
}

TEST(AdLoading, ALongRunRemembersOnlyTheNewestRequests) {
    AdRun ads;
    ads.ads().initialise("app");
    // The last pass has i = 2999, which is odd, so the newest request carries "1". The count must
    // stay above 2 * kKeptRecords for the upper bound below to test that old records are dropped.
    for (int i = 0; i < 3000; ++i)
        ads.ads().rewardedVideo().load(gameRequest(i % 2 ? "1" : "0"), "video-unit");
    const auto& requests = ads.ads().requests();
    // A range and not one number, so old records may be dropped in batches; at least kKeptRecords
    // of the newest must remain.
    EXPECT_GE(requests.size(), platform::kKeptRecords);
    EXPECT_LE(requests.size(), 2 * platform::kKeptRecords);
    EXPECT_EQ(requests.back().request.extra("npa"), "1") << "the newest is last";
}

TEST(AdLoading, AnUntracedRunWritesNoLines) {
    AdRun ads;
    platform::EngineServices services = ads.run.ownServices();
    // The engine is restarted with no trace at all, and the network is handed over again because
    // the restart takes a whole new set of services. Loading must then work without anything to
    // write to.
    services.trace = nullptr;
    services.ads = &ads.network;
    ads.run.restart(services);
    ads.ads().initialise("app");
    ads.ads().rewardedVideo().load(gameRequest(), "rewarded");
    ads.frames(30);
    EXPECT_TRUE(ads.ads().rewardedVideo().isLoaded());
    EXPECT_TRUE(ads.run.trace.lines.empty());
}

// Runs the test's step in its per-frame step.
class Caller : public platform::Component {
public:
    // Empty until a test sets it, hence the check in onFrame(): calling an empty std::function
    // throws.
    std::function<void(std::uint64_t frame)> step;

protected:
    void onFrame() override {
        if (step)
            step(gameObject().engine().clock().frame);
    }
};

// Both delays are 0, so a notification that could run inside its call would do so here. The load
// in frame 2 is ready by the step of frame 3, the show in frame 3 is heard in frame 4, and the
// load in frame 5 fails in frame 6. In frames 4 and 6 the notifications stand before that frame's
// step.
TEST(AdNotifications, NeverRunInsideTheCallThatCausedThemButAtTheStartOfALaterFrame) {
    platform::AdBehaviour instant;
    instant.loadSeconds = 0;
    instant.watchSeconds = 0;
    AdRun ads(instant);
    ads.run->setScenes({"ads"}, [](platform::Engine& engine, int, const std::string&) {
        engine.createUnbornObject("caller").addComponent<Caller>();
    });
    ads.run->loadScene(0);
    ads.ads().initialise("app");

    std::vector<std::string> journal;
    // True only while the step is making its calls, so a listener that runs inside one of them
    // adds " INSIDE" to its entry and the journal no longer matches.
    bool inCall = false;
    RewardedVideoAd& video = ads.ads().rewardedVideo();
    auto heard = [&](const std::string& what) {
        journal.push_back(std::to_string(ads.frame()) + " " + what + (inCall ? " INSIDE" : ""));
    };
    video.rewarded.add(
        {}, [&](const RewardedVideoAd&, const platform::AdReward&) { heard("rewarded"); });
    video.closed.add({}, [&](const RewardedVideoAd&) { heard("closed"); });
    video.failedToLoad.add(
        {}, [&](const RewardedVideoAd&, const platform::AdError&) { heard("failed"); });

    // Set after the scene is loaded, since that creates the caller, and before the first frame, so
    // that frame 1 is already in the journal.
    ads.run->findComponent<Caller>()->step = [&](std::uint64_t frame) {
        journal.push_back(std::to_string(frame) + " step");
        inCall = true;
        if (frame == 2)
            video.load(gameRequest(), "rewarded");
        if (frame == 3 && video.isLoaded())
            video.show();
        if (frame == 5) {
            // The behaviour is changed on the running network before the load is asked for, so one
            // run covers both the success and the failure path.
            ads.network.behaviour.rewarded = platform::RewardedOutcome::Fail;
            video.load(gameRequest(), "rewarded");
        }
        inCall = false;
    };
    ads.frames(7);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"1 step", "2 step", "3 step", "4 rewarded", "4 closed",
                                        "4 step", "5 step", "6 failed", "6 step", "7 step"}));
}

// Both objects use the same unit identifier, so only the object itself can tell whose notification
// it is. Only the second is shown and closed, and the first must hear nothing and keep its loaded
// ad.
TEST(Interstitial, EachCreateGivesANewObjectWithItsOwnClosedNotification) {
    AdRun ads;
    ads.ads().initialise("app");
    std::shared_ptr<InterstitialAd> first = ads.ads().createInterstitial("unit");
    std::shared_ptr<InterstitialAd> second = ads.ads().createInterstitial("unit");
    EXPECT_NE(first, second);
    EXPECT_TRUE(second->closed.empty());

    int firstClosed = 0;
    int secondClosed = 0;
    first->closed.add({}, [&](const InterstitialAd& sender) {
        EXPECT_EQ(&sender, first.get());
        ++firstClosed;
    });
    second->closed.add({}, [&](const InterstitialAd& sender) {
        EXPECT_EQ(&sender, second.get());
        ++secondClosed;
    });
    first->load(gameRequest());
    second->load(gameRequest());
    ads.frames(30);
    second->show();
    // Showing uses up the loaded ad; another show would need a new load.
    EXPECT_FALSE(second->isLoaded());
    EXPECT_TRUE(first->isLoaded());
    ads.frames(1);
    EXPECT_TRUE(ads.network.closeShownAd());
    ads.frames(1);
    EXPECT_EQ(firstClosed, 0);
    EXPECT_EQ(secondClosed, 1);
}

TEST(Interstitial, StaysOnTheScreenUntilTheViewerClosesIt) {
    AdRun ads;
    ads.ads().initialise("app");
    auto interstitial = ads.ads().createInterstitial("unit");
    int closed = 0;
    interstitial->closed.add({}, [&](const InterstitialAd&) { ++closed; });
    interstitial->load(gameRequest());
    ads.frames(30);
    interstitial->show();
    // 3600 frames are 60 s, far beyond the 5 s of a video, so an interstitial with an end of its
    // own would be gone by now.
    ads.frames(60 * 60);

    ASSERT_TRUE(ads.network.shownAd());
    // This reference is read only up to the press of the button. Later checks ask shownAd() again,
    // since the ad leaves the screen in the next frame.
    const platform::ShownAd& shown = *ads.network.shownAd();
    EXPECT_EQ(shown.source, AdSource::Ads);
    EXPECT_EQ(shown.kind, AdKind::Interstitial);
    EXPECT_NEAR(shown.secondsOnScreen(ads.run->clock()), 60, 1e-6);
    // An interstitial has no length, so the time left is an empty optional and not 0.
    EXPECT_FALSE(shown.secondsLeft(ads.run->clock()));
    EXPECT_EQ(closed, 0);

    EXPECT_TRUE(ads.network.closeShownAd());
    EXPECT_TRUE(ads.network.shownAd()->closing);
    // A second press while the ad is closing is refused, so the listener hears one close and not
    // two. The press further down finds no ad at all and is refused as well.
    EXPECT_FALSE(ads.network.closeShownAd());
    EXPECT_EQ(closed, 0);
    ads.frames(1);
    EXPECT_FALSE(ads.network.shownAd());
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(ads.network.closeShownAd());
    ads.frames(60);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(ads.adEvents(),
              (std::vector<std::string>{"ads interstitial requested", "ads interstitial loaded",
                                        "ads interstitial shown", "ads interstitial closed"}));
}

TEST(Interstitial, ShownUnloadedOrOverAnotherAdIsRefusedWithADeveloperLine) {
    AdRun ads;
    ads.ads().initialise("app");
    auto early = ads.ads().createInterstitial("unit");
    early->show();
    EXPECT_FALSE(ads.network.shownAd());

    auto later = ads.ads().createInterstitial("unit");
    later->load(gameRequest());
    // Both loads are asked for in the same frame, so after 30 frames both ads are ready and only
    // the occupied screen can stop the interstitial.
    ads.ads().rewardedVideo().load(gameRequest(), "rewarded");
    ads.frames(30);
    ads.ads().rewardedVideo().show();
    later->show();
    EXPECT_EQ(ads.network.shownAd()->kind, AdKind::Rewarded);
    // A refused show does not use up the ad; it can still be shown once the screen is free.
    EXPECT_TRUE(later->isLoaded());
    // One line for each refusal, in the order of the calls: first the unloaded one, then the one
    // over the video.
    EXPECT_EQ(ads.errorLines(),
              (std::vector<std::string>{
                  "ads: an interstitial was asked to show before it was loaded",
                  "ads: an interstitial cannot be shown while another ad is on screen"}));
}

TEST(RewardedVideo, IsOneObjectForTheWholeRun) {
    AdRun ads;
    RewardedVideoAd& video = ads.ads().rewardedVideo();
    // The listener is added before any scene exists and must still be the only one after two scene
    // loads. A video made anew for each scene would have lost it.
    video.closed.add({}, [](const RewardedVideoAd&) {});
    ads.run->setScenes({"a", "b"}, {});
    ads.run->loadScene(0);
    ads.run->loadScene(1);
    ads.frames(2);
    EXPECT_EQ(&ads.ads().rewardedVideo(), &video);
    EXPECT_EQ(ads.ads().rewardedVideo().closed.size(), 1u);
}

// One way for a video to end, with the notifications expected in order: a reward comes before the
// close, and a skipped video gives only the close.
struct WatchCase {
    const char* behaviour;
    double closeAfter;  // seconds on the screen before the viewer presses close; 0: never
    std::vector<std::string> heard;
};

// The setting "rewarded=close" ends the video without a reward after the same 5 s, with nobody
// pressing. In the last row the viewer presses after 2 s, and the missing reward comes from the
// press, since the setting there is "complete".
TEST(RewardedVideo, EndsAsTheSettingOrTheViewerSays) {
    const WatchCase cases[] = {
        {"rewarded=complete", 0, {"rewarded", "closed"}},
        {"rewarded=close", 0, {"closed"}},
        {"rewarded=complete", 2, {"closed"}},
    };
    for (const WatchCase& c : cases) {
        SCOPED_TRACE(std::string(c.behaviour) + " closed after " + std::to_string(c.closeAfter));
        AdRun ads(behaviourOf(c.behaviour));
        ads.ads().initialise("app");
        RewardedVideoAd& video = ads.ads().rewardedVideo();
        std::vector<std::string> heard;
        video.rewarded.add({}, [&](const RewardedVideoAd& sender, const platform::AdReward&) {
            EXPECT_EQ(&sender, &video);
            heard.push_back("rewarded");
        });
        video.closed.add({}, [&](const RewardedVideoAd&) { heard.push_back("closed"); });
        video.load(gameRequest(), "rewarded");
        ads.frames(30);
        video.show();
        EXPECT_FALSE(video.isLoaded());
        ASSERT_TRUE(ads.network.shownAd());
        // Unlike an interstitial, a video has a length, so the optional holds a value; right after
        // show() it is the full 5 s.
        EXPECT_NEAR(*ads.network.shownAd()->secondsLeft(ads.run->clock()), 5, 1e-9);

        if (c.closeAfter > 0) {
            // 2 s are 2 * 60 = 120 frames, which leave 5 - 2 = 3 s of the video.
            ads.frames(static_cast<int>(c.closeAfter * 60));
            EXPECT_NEAR(*ads.network.shownAd()->secondsLeft(ads.run->clock()), 5 - c.closeAfter,
                        1e-6);
            ads.network.closeShownAd();
            // The press itself notifies nobody; this frame delivers the close.
            ads.frames(1);
        } else {
            // 299 frames are about 4.98 s, so the video is still on and nothing has been heard.
            // Frame 300 both ends it and delivers the notifications.
            ads.frames(299);
            EXPECT_TRUE(heard.empty());
            EXPECT_TRUE(ads.network.shownAd());
            ads.frames(1);  // 5 s of watching
        }
        EXPECT_EQ(heard, c.heard);
        EXPECT_FALSE(ads.network.shownAd());
        // Ten more seconds show that neither notification is repeated.
        ads.frames(600);
        EXPECT_EQ(heard, c.heard);
    }
}

TEST(RewardedVideo, AFailingLoadTellsTheFailureAndANeverAnsweringOneTellsNothing) {
    AdRun failing(behaviourOf("rewarded=fail"));
    failing.ads().initialise("app");
    std::vector<std::string> heard;
    RewardedVideoAd& video = failing.ads().rewardedVideo();
    video.failedToLoad.add({}, [&](const RewardedVideoAd& sender, const platform::AdError& e) {
        EXPECT_EQ(&sender, &video);
        heard.push_back("failed: " + e.message);
    });
    video.load(gameRequest(), "rewarded");
    // Much longer than the half second of loading, so a failure reported more than once would show
    // in the list.
    failing.frames(600);
    EXPECT_EQ(heard, std::vector<std::string>{"failed: no fill"});
    EXPECT_FALSE(video.isLoaded());

    AdRun silent(behaviourOf("rewarded=none"));
    silent.ads().initialise("app");
    int notifications = 0;
    RewardedVideoAd& quiet = silent.ads().rewardedVideo();
    quiet.failedToLoad.add(
        {}, [&](const RewardedVideoAd&, const platform::AdError&) { ++notifications; });
    quiet.closed.add({}, [&](const RewardedVideoAd&) { ++notifications; });
    quiet.load(gameRequest(), "rewarded");
    silent.frames(600);
    EXPECT_EQ(notifications, 0);
    EXPECT_FALSE(quiet.isLoaded());
    // A load that is never answered leaves nothing waiting in the network's queue, so no late
    // notification can come from it.
    EXPECT_EQ(silent.network.queue().pending(), 0u);
}

TEST(RewardedVideo, LoadsTheNextWhileTheCurrentPlaysOn) {
    AdRun ads;
    ads.ads().initialise("app");
    RewardedVideoAd& video = ads.ads().rewardedVideo();
    int closed = 0;
    // As the game does: the next video is asked for as soon as the reward is granted.
    video.rewarded.add({}, [&](const RewardedVideoAd&, const platform::AdReward&) {
        // Runs while the old video is still ending: its close has not been heard yet. The new load
        // must neither swallow that close nor be cancelled by it, which is why the trace has the
        // second request between "rewarded" and "closed".
        video.load(gameRequest(), "rewarded");
    });
    video.closed.add({}, [&](const RewardedVideoAd&) { ++closed; });
    video.load(gameRequest(), "rewarded");
    ads.frames(30);
    video.show();
    ads.frames(300);
    EXPECT_EQ(closed, 1);
    // The second load was asked for in the frame just run, so its own half second has only begun;
    // 30 frames later it is ready.
    EXPECT_FALSE(video.isLoaded());
    ads.frames(30);
    EXPECT_TRUE(video.isLoaded());
    EXPECT_EQ(ads.adEvents(),
              (std::vector<std::string>{"ads rewarded requested", "ads rewarded loaded",
                                        "ads rewarded shown", "ads rewarded rewarded",
                                        "ads rewarded requested", "ads rewarded closed",
                                        "ads rewarded loaded"}));
}

TEST(Banner, IsOnTheScreenOnceLoadedAndShownUntilHidden) {
    AdRun ads;
    ads.ads().initialise("app");
    auto banner = ads.ads().createBanner("unit", BannerSize::Standard, BannerPosition::Bottom);
    banner->load(gameRequest());
    // Shown before it has loaded: the wish to show is remembered, so isShown() is true at once,
    // while onScreen() also needs the loaded ad. The trace therefore has "shown" before "loaded".
    banner->show();
    EXPECT_TRUE(banner->isShown());
    EXPECT_FALSE(banner->onScreen());
    ads.frames(30);
    EXPECT_TRUE(banner->onScreen());
    EXPECT_FALSE(ads.network.shownAd());  // a banner leaves the full-screen place free

    auto listed = ads.ads().banners();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0], banner);
    EXPECT_EQ(listed[0]->position(), BannerPosition::Bottom);

    banner->hide();
    EXPECT_FALSE(banner->onScreen());
    // Hiding keeps the loaded ad, unlike showing an interstitial or a video, which uses it up.
    EXPECT_TRUE(banner->isLoaded());
    // The list holds a pointer of its own, so it has to be emptied as well as banner before the
    // service can stop listing the banner.
    listed.clear();
    banner.reset();
    EXPECT_TRUE(ads.ads().banners().empty());
    // The "closed" line comes from hide(); letting the banner go afterwards writes no further
    // line.
    EXPECT_EQ(ads.adEvents(), (std::vector<std::string>{"ads banner requested", "ads banner shown",
                                                        "ads banner loaded", "ads banner closed"}));
}

}  // namespace
