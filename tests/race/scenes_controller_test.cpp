// The scene switchboard: a restart reloads the active scene, after the interstitial when
// one is asked for and loaded; the back key steps back through the scenes and quits from
// the first; every orderly quit counts a session; reloading a race again and again leaves
// nothing behind.

#include "race/scenes_controller.h"

#include <gtest/gtest.h>

#include <climits>

#include <memory>
#include <string>
#include <vector>

#include "services/google_ads.h"
#include "services/video_ads.h"
#include "support/test_engine.h"
#include "windows/authored_race.h"

namespace {

using game_loop_testing::quickAds;
using starhop::ScenesController;
using testing_support::TestEngine;

// Two scenes, "menu" and "race", each with its controller and the surviving ad components.
class Scenes : public ::testing::Test {
protected:
    void start(int scene, platform::AdBehaviour ads = quickAds(),
               const std::vector<std::pair<std::string, int>>& stored = {}) {
        run = std::make_unique<TestEngine>(stored, true, ads);
        (*run)->setScenes({"menu", "race"}, [](platform::Engine& engine, int, const std::string&) {
            engine.createUnbornObject("ScenesController").addComponent<ScenesController>();
            platform::GameObject& adObject = engine.createUnbornObject("Ads");
            adObject.addComponent<starhop::GoogleAds>();
            adObject.addComponent<starhop::VideoAds>();
        });
        (*run)->loadScene(scene);
        run->frames(1);
    }
    ScenesController& controller() { return *ScenesController::instance.get(); }
    std::uint64_t loads() const { return run->engine->sceneLoads(); }
    platform::AdNetwork& ads() { return *run->ads; }
    void holdBack(int frames) {
        (*run)->input().backKeyDown();
        for (int i = 0; i < frames && !(*run)->hasQuit(); ++i)
            run->frames(1);
        (*run)->input().backKeyUp();
    }

    std::unique_ptr<TestEngine> run;
};

TEST_F(Scenes, RestartWithoutTheInterstitialReloadsAtOnceEvenWhenOneIsReady) {
    start(1);
    run->frames(10);
    ASSERT_TRUE(starhop::GoogleAds::InterstitialLoaded());
    controller().Restart(false);
    run->frames(1);
    EXPECT_EQ(loads(), 2u);
    EXPECT_EQ((*run)->activeSceneIndex(), 1);
    EXPECT_FALSE(ads().shownAd());
}

TEST_F(Scenes, RestartWithTheInterstitialReloadsAtOnceWhenNoneIsLoaded) {
    start(1, quickAds({.interstitial = platform::InterstitialFill::None}));
    run->frames(10);
    controller().Restart(true);
    run->frames(1);
    EXPECT_EQ(loads(), 2u);
    EXPECT_FALSE(ads().shownAd());
}

TEST_F(Scenes, WithALoadedInterstitialTheSceneStaysUntilTheAdIsClosedThenReloads) {
    start(1);
    run->frames(10);
    controller().Restart(true);
    ASSERT_TRUE(ads().shownAd());
    EXPECT_EQ(ads().shownAd()->kind, platform::AdKind::Interstitial);
    run->frames(120);
    EXPECT_EQ(loads(), 1u);

    const std::size_t requests = ads().advertising().requests().size();
    ads().closeShownAd();
    // The ad leaves in the next frame, whose end reloads the scene.
    run->frames(1);
    EXPECT_EQ(loads(), 2u);
    EXPECT_EQ((*run)->activeSceneIndex(), 1);
    ASSERT_EQ(ads().advertising().requests().size(), requests + 1);
    EXPECT_EQ(ads().advertising().requests().back().kind, platform::AdKind::Interstitial);

    // The shown ad is spent: the next restart reloads at once until the new one loads.
    controller().Restart(true);
    run->frames(1);
    EXPECT_EQ(loads(), 3u);
    // The close order in the trace: the ad went, then the scene.
    std::vector<std::string> order;
    for (const auto& line : run->trace.lines) {
        if (line["ev"] == "scene")
            order.push_back("scene");
        if (line["ev"] == "ad" && line["kind"] == "interstitial" && line["what"] != "requested" &&
            line["what"] != "loaded")
            order.push_back(line["what"]);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"scene", "shown", "closed", "scene", "scene"}));
}

struct BackCase {
    const char* name;
    int scene;
    int framesHeld;
    bool quits;
    int sceneAfter;
    std::uint64_t loadsAfter;
};

class BackKey : public Scenes, public ::testing::WithParamInterface<BackCase> {};

TEST_P(BackKey, StepsBackThroughTheScenesAndQuitsFromTheFirst) {
    const BackCase& c = GetParam();
    start(c.scene);
    run->frames(5);
    holdBack(c.framesHeld);
    EXPECT_EQ((*run)->hasQuit(), c.quits);
    EXPECT_EQ((*run)->activeSceneIndex(), c.sceneAfter);
    EXPECT_EQ(loads(), c.loadsAfter);
    EXPECT_EQ(ScenesController::GetSession(), c.quits ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, BackKey,
    ::testing::Values(BackCase{"InTheFirstSceneQuits", 0, 1, true, 0, 1},
                      BackCase{"InALaterSceneLoadsTheOneBefore", 1, 1, false, 0, 2},
                      // Held, it acts again in the scene it brought up.
                      BackCase{"HeldAcrossTheLoadQuitsFromTheFirst", 1, 2, true, 0, 2}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(Scenes, EveryOrderlyQuitCountsASessionThatLaterRunsRead) {
    for (int session = 1; session <= 3; ++session) {
        start(0, quickAds(), {{std::string(ScenesController::saveKey_session), session - 1}});
        EXPECT_EQ(ScenesController::GetSession(), session - 1);
        (*run)->quit();
        run->frames(1);
        EXPECT_EQ(run->store.getInt(ScenesController::saveKey_session, 0), session);
    }
}

TEST_F(Scenes, TheSessionCountStopsAtTheLargestInt) {
    start(0, quickAds(), {{std::string(ScenesController::saveKey_session), INT_MAX}});
    (*run)->quit();
    run->frames(1);
    EXPECT_EQ(ScenesController::GetSession(), INT_MAX);
}

TEST_F(Scenes, ScenesThatComeAndGoWithoutAQuitCountNoSession) {
    start(1);
    controller().Restart(false);
    run->frames(60);
    holdBack(1);
    run->frames(60);
    EXPECT_FALSE((*run)->hasQuit());
    EXPECT_FALSE(run->store.hasKey(ScenesController::saveKey_session));
}

TEST(RaceReloads, LeaveNoObjectsOrRoutinesBehind) {
    // Two finished races give every race a path of the same length.
    game_loop_testing::AuthoredRaceRun race({{std::string(starhop::Win::saveKey_winkatka), 2}});
    std::vector<std::size_t> objects;
    std::vector<std::size_t> routines;
    for (int reload = 0; reload < 30; ++reload) {
        race.startRace();
        race.frames(30);
        objects.push_back(race.engine().objectCount());
        routines.push_back(race.engine().routines().running());
        ScenesController::instance.get()->Restart(false);
        race.frames(1);
    }
    ASSERT_EQ(race.reloads(), 30u);
    for (std::size_t i = 1; i < objects.size(); ++i) {
        EXPECT_EQ(objects[i], objects[0]) << "race " << i;
        EXPECT_EQ(routines[i], routines[0]) << "race " << i;
    }
}

}  // namespace
