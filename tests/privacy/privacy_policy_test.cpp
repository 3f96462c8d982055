// The privacy window's consent: what a scene start shows for each stored answer, what the
// accept and refuse buttons store, publish and do to the run, and the loader of the
// policy text from the maker's service.

#include "privacy/privacy_policy.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "privacy/privacy_run.h"
#include "services/anal_helper.h"
#include "support/test_engine.h"

namespace starhop {
namespace {

using privacy_testing::PrivacyRun;
using privacy_testing::PrivacyScene;
using Stored = std::vector<std::pair<std::string, int>>;

// Runs the consent rules of the privacy window against an in-memory store, from the first read of
// the two stored keys to the loader of the policy text. A PrivacyRun seeds the store and reads the
// consent, its start() loads the scene and runs the one frame in which the window starts, and the
// tests then call the window's handlers directly. What an answer did is read back from the
// published static flags, the scene objects and the trace. The flags must change within the
// handler's call, while quitting and reloading are looked for a frame later.
struct ConsentCase {
    std::optional<int> stored;  // none: the key is absent
    bool expected;
};

// Nine combinations, three stored states for each key. The two defaults differ: an absent
// acceptance counts as refused, an absent ads choice as personalised.
TEST(PrivacyPolicy, ConsentReadAtProgramStartFollowsTheStoreAndItsDefaults) {
    const ConsentCase acceptance[] = {{std::nullopt, false}, {0, false}, {1, true}};
    const ConsentCase ads[] = {{std::nullopt, true}, {0, false}, {1, true}};
    for (const ConsentCase& agree : acceptance) {
        for (const ConsentCase& personalized : ads) {
            std::vector<std::pair<std::string, int>> stored;
            // An empty optional leaves the key out of the store, so the default is tested and not
            // a stored 0.
            if (agree.stored)
                stored.emplace_back("PrivacyAgree_SaveKey", *agree.stored);
            if (personalized.stored)
                stored.emplace_back("PersonalizedAds_SaveKey", *personalized.stored);
            SCOPED_TRACE("acceptance " + (agree.stored ? std::to_string(*agree.stored) : "absent") +
                         ", ads " +
                         (personalized.stored ? std::to_string(*personalized.stored) : "absent"));
            testing_support::TestEngine run(stored);

            PrivacyPolicy::ReadConsentAtProgramStart();

            EXPECT_EQ(PrivacyPolicy::PrivacyPolicyIsAgree.get(), agree.expected);
            // With acceptance absent and ads stored as 1 this is false && true, so false; only an
            // acceptance of 1 lets the ads value through.
            EXPECT_EQ(PrivacyPolicy::isPersonalizedAds.get(),
                      agree.expected && personalized.expected)
                << "no personalised ad before the policy is accepted";
            EXPECT_TRUE(run.trace.events("store").empty()) << "reading writes nothing";
        }
    }
}

// What the window shows when its scene starts.
struct StartCase {
    // Becomes the end of the test's name, so it must be unique in the table and made of letters,
    // digits or underscores.
    const char* name;
    Stored stored;
    bool opens;  // and with it: accept button shown, close button, ads row, withdraw hidden
    // Can differ from personalizedAds: on a first run the toggle keeps its authored on while the
    // flag is false.
    bool adsToggleOn;
    bool personalizedAds;
};

class WindowStart : public testing::TestWithParam<StartCase> {};

TEST_P(WindowStart, FollowsTheStoredAnswers) {
    const StartCase& c = GetParam();
    PrivacyRun run(c.stored);
    const PrivacyScene scene = run.start();

    EXPECT_EQ(scene.window->isOpen(), c.opens);
    EXPECT_EQ(scene.panel->activeSelf(), c.opens);
    EXPECT_EQ(scene.agreeButton->activeSelf(), c.opens);
    // These three belong to a window opened after acceptance, so they are the opposite of the
    // accept button. activeSelf reads each object's own flag, which makes the checks work inside a
    // closed panel too.
    EXPECT_EQ(scene.closeButton->activeSelf(), !c.opens);
    EXPECT_EQ(scene.adsRow->activeSelf(), !c.opens);
    EXPECT_EQ(scene.waiverButton->activeSelf(), !c.opens);
    EXPECT_TRUE(scene.main->activeSelf());
    EXPECT_FALSE(scene.loading->activeSelf());
    EXPECT_EQ(PrivacyPolicy::PrivacyPolicyIsAgree.get(), !c.opens);
    EXPECT_EQ(scene.adsToggle->isOn, c.adsToggleOn);
    EXPECT_EQ(PrivacyPolicy::isPersonalizedAds.get(), c.personalizedAds);
    EXPECT_EQ(run->timeScale(), c.opens ? 0 : 1) << "an open window holds the race";
    EXPECT_EQ(PrivacyPolicy::instance.get(), scene.window);
    EXPECT_TRUE(run.analytics().empty()) << "the automatic opening sends no BTN_PRIVACYPOLICY";
    EXPECT_TRUE(run.trace.events("store").empty()) << "a start writes nothing";
}

// An absent acceptance and a stored 0 open the window alike. NotAcceptedAdsOff shows that a stored
// ads choice of 0 switches the toggle off even before the policy is accepted.
INSTANTIATE_TEST_SUITE_P(
    StoredAnswers, WindowStart,
    // Until the policy is accepted no ad is personalised, whatever the stored choice.
    testing::Values(StartCase{"FirstRun", {}, true, true, false},
                    StartCase{"Refused", {{"PrivacyAgree_SaveKey", 0}}, true, true, false},
                    StartCase{
                        "NotAcceptedAdsOff", {{"PersonalizedAds_SaveKey", 0}}, true, false, false},
                    StartCase{"Accepted", {{"PrivacyAgree_SaveKey", 1}}, false, true, true},
                    StartCase{"AcceptedAdsOff",
                              {{"PrivacyAgree_SaveKey", 1}, {"PersonalizedAds_SaveKey", 0}},
                              false,
                              false,
                              false},
                    StartCase{"AcceptedAdsOn",
                              {{"PrivacyAgree_SaveKey", 1}, {"PersonalizedAds_SaveKey", 1}},
                              false,
                              true,
                              true}),
    [](const testing::TestParamInfo<StartCase>& testInfo) { return testInfo.param.name; });

// The stored choice moves the toggle one way: 0 switches it off, as in AcceptedAdsOff, while 1
// leaves it as authored. It is authored off here, so a start that copied the 1 to the toggle would
// fail.
TEST(WindowStart, AStoredAdsChoiceOfOneNeverSwitchesTheToggleOn) {
    PrivacyRun run({{"PrivacyAgree_SaveKey", 1}, {"PersonalizedAds_SaveKey", 1}});
    // Takes the place of run.start() so that the scene can be altered after it is built and before
    // the window's first frame. The builder must fill run.latest itself, as the checks read the
    // scene from there.
    run->setScenes({"race"}, [&](platform::Engine& e, int, const std::string&) {
        run.latest = privacy_testing::buildPrivacyScene(e);
        run.latest.adsToggle->isOn = false;
    });
    run->loadScene(0);
    run.frames(1);
    EXPECT_FALSE(run.latest.adsToggle->isOn);
    EXPECT_TRUE(PrivacyPolicy::isPersonalizedAds.get()) << "the flag keeps what the store said";
}

TEST(WindowStart, ScrollsThePolicyToTheTop) {
    PrivacyRun run({{"PrivacyAgree_SaveKey", 1}});
    run->setScenes({"race"}, [&](platform::Engine& e, int, const std::string&) {
        run.latest = privacy_testing::buildPrivacyScene(e);
        run.latest.scroll->ScrollBy(300);
    });
    run->loadScene(0);
    // Without this the check for 0 below would also pass on a view that had not scrolled at all.
    ASSERT_GT(run.latest.scroll->scrollPosition(), 0);
    run.frames(1);
    EXPECT_EQ(run.latest.scroll->scrollPosition(), 0);
}

// An answer in the window: the buttons' handlers with the check boxes as the player left them.
struct AnswerCase {
    const char* name;
    Stored stored;
    bool agreeBoxOn;
    bool adsToggleOn;
    bool pressAgree;  // else Waiver
    // True where the player refuses with no earlier acceptance in the store.
    bool quits;
    // True where a stored acceptance is taken back.
    bool reloads;
    Stored storedAfter;  // every store write, in order
    bool accepted;
    bool personalizedAds;
};

class Answer : public testing::TestWithParam<AnswerCase> {};

TEST_P(Answer, StoresPublishesAndEndsAsTheStateSays) {
    const AnswerCase& c = GetParam();
    PrivacyRun run(c.stored);
    PrivacyScene scene = run.start();
    // start() has already loaded a scene, so only the difference from this count belongs to the
    // answer.
    const std::uint64_t loads = run->sceneLoads();
    scene.agreeToggle->setIsOn(c.agreeBoxOn);
    scene.adsToggle->setIsOn(c.adsToggleOn);

    if (c.pressAgree)
        scene.window->Agree();
    else
        scene.window->Waiver();
    // Checked before any frame runs, so the handler itself must publish the flag.
    EXPECT_EQ(PrivacyPolicy::PrivacyPolicyIsAgree.get(), c.accepted) << "at once";
    run.frames(1);

    EXPECT_EQ(run->hasQuit(), c.quits);
    EXPECT_EQ(run.trace.events("quit").size(), c.quits ? 1u : 0u);
    EXPECT_EQ(run->sceneLoads() - loads, c.reloads ? 1u : 0u);
    Stored written;
    // Compared as an ordered list, so an extra, missing or swapped write fails. The seeded values
    // are not in it, as a start leaves no store event.
    for (const auto& line : run.trace.events("store"))
        written.emplace_back(line["key"], line["value"]);
    EXPECT_EQ(written, c.storedAfter);
    EXPECT_EQ(PrivacyPolicy::isPersonalizedAds.get(), c.personalizedAds);
    if (c.accepted) {
        EXPECT_FALSE(scene.window->isOpen());
        EXPECT_FALSE(scene.panel->activeSelf());
        EXPECT_TRUE(scene.closeButton->activeSelf());
        EXPECT_FALSE(scene.agreeButton->activeSelf());
        EXPECT_TRUE(scene.adsRow->activeSelf());
        EXPECT_TRUE(scene.waiverButton->activeSelf());
        EXPECT_EQ(run->timeScale(), 1) << "the race goes on";
    }
    // The frame above has loaded the scene again, and this second one starts its window. The
    // builder has put the new objects in run.latest; scene still describes the window from before
    // the reload and must not be used here.
    if (c.reloads) {
        run.frames(1);
        const PrivacyScene again = run.latest;
        EXPECT_TRUE(again.window->isOpen()) << "the window asks again";
        EXPECT_FALSE(again.closeButton->activeSelf());
        EXPECT_TRUE(again.agreeButton->activeSelf());
        EXPECT_FALSE(again.adsRow->activeSelf());
    }
}

// The ads key is absent, so these cases begin with personalised ads on by default.
const Stored kAccepted = {{"PrivacyAgree_SaveKey", 1}};

// Accepting with the box on writes the ads choice first and the acceptance second, and neither
// quits nor reloads. Accepting with the box off counts as a refusal. A refusal writes only a 0 for
// the acceptance, whatever the ads toggle says, then quits if nothing was accepted before and
// reloads if it was: the same press quits in FirstRunAcceptWithTheBoxOff and reloads in
// WithdrawByAcceptWithTheBoxOff.
INSTANTIATE_TEST_SUITE_P(
    StateTable, Answer,
    testing::Values(AnswerCase{"FirstRunAccept",
                               {},
                               true,
                               true,
                               true,
                               false,
                               false,
                               {{"PersonalizedAds_SaveKey", 1}, {"PrivacyAgree_SaveKey", 1}},
                               true,
                               true},
                    AnswerCase{"FirstRunAcceptWithoutPersonalizedAds",
                               {},
                               true,
                               false,
                               true,
                               false,
                               false,
                               {{"PersonalizedAds_SaveKey", 0}, {"PrivacyAgree_SaveKey", 1}},
                               true,
                               false},
                    AnswerCase{"FirstRunRefuse",
                               {},
                               false,
                               true,
                               false,
                               true,
                               false,
                               {{"PrivacyAgree_SaveKey", 0}},
                               false,
                               false},
                    AnswerCase{"FirstRunAcceptWithTheBoxOff",
                               {},
                               false,
                               false,
                               true,
                               true,
                               false,
                               {{"PrivacyAgree_SaveKey", 0}},
                               false,
                               false},
                    AnswerCase{"AcceptAgain",
                               kAccepted,
                               true,
                               false,
                               true,
                               false,
                               false,
                               {{"PersonalizedAds_SaveKey", 0}, {"PrivacyAgree_SaveKey", 1}},
                               true,
                               false},
                    AnswerCase{"Withdraw",
                               kAccepted,
                               true,
                               false,
                               false,
                               false,
                               true,
                               {{"PrivacyAgree_SaveKey", 0}},
                               false,
                               false},
                    AnswerCase{"WithdrawByAcceptWithTheBoxOff",
                               kAccepted,
                               false,
                               true,
                               true,
                               false,
                               true,
                               {{"PrivacyAgree_SaveKey", 0}},
                               false,
                               false}),
    [](const testing::TestParamInfo<AnswerCase>& testInfo) { return testInfo.param.name; });

// An event sent without consent is dropped, not kept for later: the first EV_START does not turn
// up after the acceptance, so the list then holds one entry.
TEST(PrivacyPolicy, AnalyticsStayDroppedUntilThePlayerAcceptsAndStopAtOnceOnWithdrawal) {
    PrivacyRun run;
    PrivacyScene scene = run.start();
    AnalHelper::SendCustomEvent("EV_START", "0", false);
    EXPECT_TRUE(run.analytics().empty());

    scene.agreeToggle->setIsOn(true);
    scene.window->Agree();
    AnalHelper::SendCustomEvent("EV_START", "0", false);
    EXPECT_EQ(run.analytics(), std::vector<std::string>{"EV_START_0"});

    scene.window->Open();
    EXPECT_EQ(run.analytics(), (std::vector<std::string>{"EV_START_0", "BTN_PRIVACYPOLICY"}));
    // No frame runs between the withdrawal and the next event, so the count staying at 2 shows
    // that Waiver itself stops the sending.
    scene.window->Waiver();
    AnalHelper::SendCustomEvent("EV_START", "1", false);
    EXPECT_EQ(run.analytics().size(), 2u);
}

TEST(PrivacyPolicy, AnAnswerTheStoreRefusesAcceptsNothingAndTheWindowStaysOpen) {
    PrivacyRun run;
    PrivacyScene scene = run.start();
    scene.agreeToggle->setIsOn(true);
    scene.adsToggle->setIsOn(false);
    // From here the store takes no write. An acceptance held only in memory would be gone at the
    // next program start, so the flag must stay false and the window must go on asking.
    run.store.refusing = true;
    scene.window->Agree();
    run.frames(1);
    EXPECT_FALSE(PrivacyPolicy::PrivacyPolicyIsAgree.get());
    EXPECT_FALSE(run.store.hasKey("PersonalizedAds_SaveKey")) << "neither half of the answer";
    EXPECT_FALSE(run.store.hasKey("PrivacyAgree_SaveKey"));
    EXPECT_TRUE(scene.window->isOpen());
    EXPECT_TRUE(scene.agreeButton->activeSelf());

    run.store.refusing = false;
    scene.window->Agree();
    EXPECT_TRUE(PrivacyPolicy::PrivacyPolicyIsAgree.get());
    EXPECT_FALSE(PrivacyPolicy::isPersonalizedAds.get());
    // The default of 1 differs from the expected 0, so an absent key cannot pass for the stored
    // choice.
    EXPECT_EQ(run.store.getInt("PersonalizedAds_SaveKey", 1), 0);
}

TEST(PrivacyPolicy, OpeningAgainAfterAcceptanceSendsTheEventAndOffersTheAdsChoiceAndWithdrawal) {
    PrivacyRun run({{"PrivacyAgree_SaveKey", 1}});
    PrivacyScene scene = run.start();
    scene.window->Open();
    EXPECT_TRUE(scene.window->isOpen());
    EXPECT_EQ(run.analytics(), std::vector<std::string>{"BTN_PRIVACYPOLICY"});
    // activeInHierarchy also needs the parents to be active, so the ads row counts as shown only
    // while the panel and MainObjects are on.
    EXPECT_TRUE(scene.adsRow->activeInHierarchy());
    EXPECT_TRUE(scene.waiverButton->activeInHierarchy());
    EXPECT_TRUE(scene.closeButton->activeInHierarchy());
    EXPECT_FALSE(scene.agreeButton->activeInHierarchy());

    scene.window->Close();
    EXPECT_FALSE(scene.window->isOpen());
    EXPECT_EQ(run->timeScale(), 1);
}

TEST(PrivacyPolicy, ScrollsThePolicyToTheTopWhenAccepted) {
    PrivacyRun run;
    PrivacyScene scene = run.start();
    scene.scroll->ScrollBy(500);
    scene.agreeToggle->setIsOn(true);
    scene.window->Agree();
    // Read with no frame in between, so Agree itself must scroll back; the scroll at the window's
    // start came before ScrollBy(500).
    EXPECT_EQ(scene.scroll->scrollPosition(), 0);
}

// The loader of the policy text, which the game holds but never starts itself.
class PolicyText : public testing::Test {
protected:
    // Both answers go into the table before the loader starts, each under its address with the id
    // and a closing slash. The scene is started first because the loader belongs to its window.
    void start(const std::string& main, const std::string& fallback) {
        run.web->answer(privacy_testing::kMainUrl + privacy_testing::kBrivaneId + "/", main);
        run.web->answer(privacy_testing::kFallbackUrl + privacy_testing::kBrivaneId + "/",
                        fallback);
        scene = run.start();
        scene.window->StartLoadPrivacyPolicyText();
    }
    // Needs both the notice on and the main objects hidden. The stored acceptance keeps the panel
    // closed at the start, so the objects' own flags are read, not their visibility.
    bool loading() const { return scene.loading->activeSelf() && !scene.main->activeSelf(); }

    PrivacyRun run{{{"PrivacyAgree_SaveKey", 1}}};
    PrivacyScene scene;
};

TEST_F(PolicyText, IsNeverAskedForByTheGameItself) {
    scene = run.start();
    run.frames(10);
    EXPECT_TRUE(run.web->asked().empty());
}

TEST_F(PolicyText, ShowsTheLoadingNoticeUntilTheAnswerFillsTheLabel) {
    start(R"({"privacy": "Our policy."})", "");
    EXPECT_TRUE(loading());
    // The notice came up in the call itself, with no frame run. Two frames are enough for one
    // answer to arrive and be shown.
    run.frames(2);
    EXPECT_FALSE(loading());
    EXPECT_EQ(scene.text->text, "Our policy.");
    EXPECT_EQ(PrivacyPolicy::dataPrivacyPolicy.get(), "Our policy.");
    EXPECT_EQ(run.web->asked(), std::vector<std::string>{privacy_testing::kMainUrl +
                                                         privacy_testing::kBrivaneId + "/"});
}

TEST_F(PolicyText, TriesTheFallbackAfterAnAnswerThatIsNotJson) {
    // An answer that does not parse counts as a failed address: it logs one error and the next
    // address is asked. The four frames allow two for each request.
    start("<html>", R"({"privacy": "From the fallback."})");
    run.frames(4);
    EXPECT_FALSE(loading());
    EXPECT_EQ(scene.text->text, "From the fallback.");
    EXPECT_EQ(run.web->asked().size(), 2u);
    EXPECT_EQ(run.errors().size(), 1u);
}

TEST_F(PolicyText, AfterEveryAddressFailedShowsTheAuthoredText) {
    // The fixture's start() is not used, as it would put an answer for the fallback into the
    // table. Each failed address logs one error, hence two.
    run.web->fail(privacy_testing::kMainUrl + privacy_testing::kBrivaneId + "/", "refused");
    scene = run.start();
    scene.window->StartLoadPrivacyPolicyText();
    run.frames(4);
    EXPECT_FALSE(loading());
    EXPECT_EQ(scene.text->text, "The authored policy.");
    EXPECT_EQ(run.web->asked().size(), 2u) << "the fallback is not in the table: refused too";
    EXPECT_EQ(run.errors().size(), 2u);
}

TEST_F(PolicyText, AnAnswerWithoutAPolicyEndsTheLoaderWithoutTryingTheFallback) {
    // JSON that parses but has no "privacy" entry ends the search, unlike the unparsable answer
    // above, and leaves the label's text alone.
    start(R"({"other": 1})", R"({"privacy": "From the fallback."})");
    run.frames(4);
    EXPECT_EQ(run.web->asked().size(), 1u);
    EXPECT_EQ(scene.text->text, "The authored policy.");
    EXPECT_TRUE(PrivacyPolicy::dataPrivacyPolicy->empty());
}

TEST_F(PolicyText, IsFetchedOnceARunAndShownAtOnceInAReloadedScene) {
    start(R"({"privacy": "Our policy."})", "");
    run.frames(2);
    run->loadScene(0);
    run.frames(1);
    // The reload uses the builder that start() registered, so the new window is in run.latest. The
    // policy kept in dataPrivacyPolicy outlives the scene: the label is filled within this call,
    // with no second request.
    run.latest.window->StartLoadPrivacyPolicyText();
    EXPECT_FALSE(run.latest.loading->activeSelf());
    EXPECT_EQ(run.latest.text->text, "Our policy.");
    EXPECT_EQ(run.web->asked().size(), 1u);
}

}  // namespace
}  // namespace starhop
