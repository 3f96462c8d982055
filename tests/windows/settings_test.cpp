// The settings window's reports and its link to the maker's page, and the platform switch
// that an iOS build applies.

#include "windows/settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "privacy/privacy_policy.h"
#include "race/race_builders.h"
#include "support/test_engine.h"
#include "windows/ios_preferences.h"
#include "windows/store_pages.h"

namespace starhop {

// An iOS build's start reaches the switch; this build has only its tests.
struct IOSPreferencesAccess {
    static void Preferences(IOSPreferences& switchOf) { switchOf.Preferences(); }
};

}  // namespace starhop

namespace {

using starhop::Settings;
using testing_support::TestEngine;

class SettingsWindow : public ::testing::Test {
protected:
    SettingsWindow() {
        // Opening a window changes the time scale these tests read back, so the manager joins the
        // scene before the engine starts and before any window exists.
        race_testing::buildTimeScaleManager(*run);
        run->bringToLife();
        // Consent is a static member, not part of the engine of one test. Setting it here keeps
        // the test that withdraws it from silencing the reports of the tests that follow.
        starhop::PrivacyPolicy::PrivacyPolicyIsAgree = true;
        platform::GameObject& object = run->createObject("Settings");
        settings = &object.addComponent<Settings>();
        platform::GameObject& panel = run->createObject("SettingsPanel", &object);
        // The panel starts hidden, so finding it active later proves that Open() showed it.
        panel.setActive(false);
        settings->WindowPanel = &panel;
    }

    std::vector<std::string> events() const {
        std::vector<std::string> names;
        for (const auto& line : run.trace.events("analytics"))
            names.push_back(line["name"]);
        return names;
    }

    TestEngine run;
    Settings* settings = nullptr;
};

TEST_F(SettingsWindow, OpeningShowsThePanelPausesAndReportsEveryPress) {
    settings->Open();
    EXPECT_TRUE(settings->WindowPanel->activeSelf());
    EXPECT_FLOAT_EQ(run->timeScale(), 0);
    // A press on a window that is already open is reported again, yet it must not pause a second
    // time.
    settings->Open();
    EXPECT_EQ(events(), (std::vector<std::string>{"BTN_SETTINGS", "BTN_SETTINGS"}));
    // One close answers two presses. Had the second press paused again, this close would not bring
    // the scale back to 1.
    settings->Close();
    EXPECT_FLOAT_EQ(run->timeScale(), 1) << "paused once";
}

TEST_F(SettingsWindow, OpeningWithASpeedIsTheBasesAndIsNotReported) {
    // The overload with a speed comes from the window base and skips the report that Open()
    // without arguments makes.
    settings->Open(2.0f);
    EXPECT_TRUE(settings->isOpen());
    EXPECT_TRUE(events().empty());
}

TEST_F(SettingsWindow, MoreGamesOpensTheMakersDeveloperPageAndIsReported) {
    const starhop::StorePages pages = starhop::loadStorePages();
    // The address is put together by hand from the loaded host and identifier, so a mistake in the
    // page builder cannot hide in the expected value.
    const std::string page = pages.storeHost + "/store/apps/dev?id=" + pages.developerId;
    settings->Open();
    settings->MoreGame();
    EXPECT_EQ(run.device.openedUrls, (std::vector<std::string>{page}));
    // The size is asserted first because the next check reads element 0.
    ASSERT_EQ(run.trace.events("open_url").size(), 1u);
    EXPECT_EQ(run.trace.events("open_url")[0]["url"], page);
    EXPECT_EQ(events(), (std::vector<std::string>{"BTN_SETTINGS", "BTN_MORE"}));
    EXPECT_TRUE(settings->isOpen()) << "the window stays for the player's return";
}

TEST_F(SettingsWindow, WithoutConsentTheLinkOpensButNothingIsReported) {
    // Consent is withdrawn before the first press, so neither BTN_SETTINGS nor BTN_MORE may
    // appear, while the link itself does not depend on consent.
    starhop::PrivacyPolicy::PrivacyPolicyIsAgree = false;
    settings->Open();
    settings->MoreGame();
    EXPECT_EQ(run.device.openedUrls.size(), 1u);
    EXPECT_TRUE(events().empty());
}

TEST(IOSPreferences, HidesTheFirstListThenShowsTheSecond) {
    TestEngine run;
    platform::GameObject& hidden = run->createObject("AndroidOnly");
    platform::GameObject& shown = run->createObject("IOSOnly");
    platform::GameObject& both = run->createObject("InBothLists");
    shown.setActive(false);
    auto& platformSwitch = run->createObject("Switch").addComponent<starhop::IOSPreferences>();
    // The object in both lists settles the order: hiding first and showing second leaves it
    // visible, the other order would leave it hidden.
    platformSwitch.DisableObjects = {&hidden, &both};
    platformSwitch.EnableObjects = {&shown, &both};
    // Two frames give the component's own start and update the chance to run, which shows that
    // neither applies the lists here.
    run.frames(2);
    EXPECT_TRUE(hidden.activeSelf()) << "this build never applies the switch by itself";
    EXPECT_FALSE(shown.activeSelf());

    starhop::IOSPreferencesAccess::Preferences(platformSwitch);
    EXPECT_FALSE(hidden.activeSelf());
    EXPECT_TRUE(shown.activeSelf());
    EXPECT_TRUE(both.activeSelf()) << "shown last";
}

}  // namespace
