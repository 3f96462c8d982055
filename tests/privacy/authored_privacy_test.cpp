// The privacy window of the shipped race scene on a first start, as a player meets it: the
// accept button cannot be pressed before the box is ticked (so it never refuses), and no ad
// stands beside the question until it is answered.

#include <gtest/gtest.h>

#include "platform/ads/ad_network.h"
#include "platform/ui/button.h"
#include "platform/ui/toggle.h"
#include "privacy/privacy_policy.h"
#include "windows/authored_race.h"

namespace {

using game_loop_testing::AuthoredRaceRun;
using starhop::PrivacyPolicy;

class FirstStart : public testing::Test {
protected:
    FirstStart() : race({{std::string(PrivacyPolicy::PrivacyAgree_SaveKey), 0}}) {
        // As the program's start does, before the scene's first frame.
        PrivacyPolicy::ReadConsentAtProgramStart();
        race.frames(2);
    }
    PrivacyPolicy& window() { return *PrivacyPolicy::instance.get(); }
    bool bannerOnScreen() {
        for (const auto& banner : race.ads().advertising().banners())
            if (banner->onScreen())
                return true;
        return false;
    }

    AuthoredRaceRun race;
};

TEST_F(FirstStart, AgreeTakesNoPressUntilTheBoxIsTickedAndTheBoxDrawsTheEye) {
    ASSERT_TRUE(window().isOpen());
    platform::Button& agree = *window().AgreeButton;
    platform::Toggle& box = *window().AgreeTggl;
    EXPECT_FALSE(agree.interactable) << "drawn disabled";
    ASSERT_TRUE(window().AgreeCue);
    EXPECT_TRUE(window().AgreeCue->activeInHierarchy());

    race.engine().input().press(agree);
    race.frames(2);
    EXPECT_FALSE(race.engine().hasQuit()) << "an untaken press refuses nothing";
    EXPECT_TRUE(window().isOpen());
    EXPECT_EQ(race.stored(PrivacyPolicy::PrivacyAgree_SaveKey), 0);

    race.engine().input().press(box);
    race.frames(1);
    EXPECT_TRUE(agree.interactable);
    EXPECT_FALSE(window().AgreeCue->activeInHierarchy());
    race.engine().input().press(box);
    race.frames(1);
    EXPECT_FALSE(agree.interactable) << "unticked again";

    race.engine().input().press(box);
    race.frames(1);
    race.engine().input().press(agree);
    race.frames(1);
    EXPECT_EQ(race.stored(PrivacyPolicy::PrivacyAgree_SaveKey), 1);
    EXPECT_FALSE(race.engine().hasQuit());
}

TEST_F(FirstStart, AgreeItselfStillRefusesWithTheBoxOff) {
    window().Agree();
    race.frames(1);
    EXPECT_TRUE(race.engine().hasQuit());
}

TEST_F(FirstStart, TheBannerIsRequestedInItsTurnButShownOnlyOnceThePolicyIsAccepted) {
    std::vector<std::string> requested;
    for (const auto& line : race.run->trace.events("ad"))
        if (line["service"] == "ads" && line["what"] == "requested")
            requested.push_back(line["kind"]);
    EXPECT_EQ(requested, (std::vector<std::string>{"interstitial", "banner", "rewarded"}));
    race.frames(30);  // the banner has loaded
    EXPECT_FALSE(bannerOnScreen()) << "no ad beside the unanswered question";

    window().AgreeTggl->setIsOn(true);
    window().Agree();
    race.frames(1);
    EXPECT_TRUE(bannerOnScreen());
}

}  // namespace
