// The settings, rate and pause windows as the authored race scene lays them out: the
// settings button on the start screen with the audio switches, the maker's page and the
// rate window behind it, and the pause button of a running race with its resume and its
// restart through an interstitial.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/audio_settings.h"
#include "platform/scene/scene_fixture.h"
#include "platform/ui/button.h"
#include "privacy/privacy_policy.h"
#include "windows/authored_race.h"
#include "windows/pause.h"
#include "windows/rate.h"
#include "windows/settings.h"
#include "windows/store_pages.h"

namespace {

using game_loop_testing::AuthoredRaceRun;

// Put together here from the shared prefix and the name of the switch, so the tests read the
// stored entries directly instead of asking the component.
const std::string kMusicKey = std::string(starhop::AudioSettings::saveKeyPrefix) + "music";
const std::string kSoundKey = std::string(starhop::AudioSettings::saveKeyPrefix) + "sound";

// Works on the whole race scene and stays on the start screen until a test starts the race.
// Windows are opened and closed through the handlers bound to their buttons, so a missing binding
// in the scene fails here even if the window's own method works.
class SettingsScene : public ::testing::Test {
protected:
    // AuthoredRaceRun stores the same key with the same value, so having it twice changes nothing.
    SettingsScene() : race({{std::string(starhop::PrivacyPolicy::PrivacyAgree_SaveKey), 1}}) {
        race.frames(2);
    }

    template <class W>
    W& window() {
        W* found = race.engine().findComponent<W>(true);
        // EXPECT rather than ASSERT, because GoogleTest's ASSERT macros work only in functions
        // that return void.
        EXPECT_NE(found, nullptr);
        return *found;
    }
    platform::GameObject& pauseButton() {
        // Looked up at every call instead of being kept. The button must be found even while it is
        // hidden, since the tests ask it whether it is shown.
        return platform::findButtonBoundTo(race.engine(), "Pause.Open")->gameObject();
    }
    // Presses the star button bound with that 0-based index.
    void pressStar(int star) {
        // The star buttons share one handler, so the bound argument has to match as well as the
        // name. The return after the press keeps a second match from being pressed too.
        for (platform::Button* button : race.engine().findComponents<platform::Button>())
            for (const platform::Binding& binding : button->onClick)
                if (binding.boundTo("Rate.OnClickStar") && binding.argument() == star) {
                    race.engine().input().press(*button);
                    // The touch is handled in the next frame, so without this the caller would
                    // still see the old state.
                    race.frames(1);
                    return;
                }
        FAIL() << "no shown star button " << star;
    }
    // Presses the audio switch of that kind.
    void pressSwitch(starhop::AudioSettings::AudioType type) {
        // The switches are told apart by their audioType, and the button to press sits on the same
        // object.
        for (auto* audio : race.engine().findComponents<starhop::AudioSettings>())
            if (audio->audioType == type) {
                auto* button = audio->getComponent<platform::Button>();
                ASSERT_NE(button, nullptr);
                race.engine().input().press(*button);
                race.frames(1);
                return;
            }
        FAIL() << "no shown audio switch";
    }
    starhop::AudioSettings& audioSwitch(starhop::AudioSettings::AudioType type) {
        for (auto* audio : race.engine().findComponents<starhop::AudioSettings>(true))
            if (audio->audioType == type)
                return *audio;
        // Throws because a reference has to be returned and there is no switch to refer to.
        throw std::logic_error("no audio switch");
    }
    std::vector<std::string> opened() const { return race.run->device.openedUrls; }
    bool commentShown() {
        // Finds the field by its name in the scene, so renaming that object breaks the tests that
        // use this. A missing one is reported and counts as not shown.
        platform::GameObject* comment = scene_testing::findObject(race.engine(), "Comment");
        EXPECT_NE(comment, nullptr);
        return comment && comment->activeInHierarchy();
    }

    AuthoredRaceRun race;
};

// Time stops and resumes together with isOpen, but the panel goes away later, when its closing
// animation has had its frames.
TEST_F(SettingsScene, TheSettingsButtonOfTheStartScreenOpensTheWindowAndReportsIt) {
    const std::size_t from = race.traceMark();
    race.press("Settings.Open");
    EXPECT_TRUE(window<starhop::Settings>().isOpen());
    EXPECT_FLOAT_EQ(race.engine().timeScale(), 0);
    EXPECT_EQ(race.events(from), (std::vector<std::string>{"BTN_SETTINGS"}));
    // Lets the opening finish before the close button is pressed.
    race.frames(20);
    race.press("Settings.Close");
    EXPECT_FALSE(window<starhop::Settings>().isOpen());
    EXPECT_FLOAT_EQ(race.engine().timeScale(), 1);
    race.frames(20);
    EXPECT_FALSE(window<starhop::Settings>().WindowPanel->activeSelf());
}

TEST_F(SettingsScene, TheAudioSwitchesFlipTheStoredSwitchAndShowTheirLook) {
    using Type = starhop::AudioSettings::AudioType;
    race.press("Settings.Open");
    // Each switch is turned off and on again, so the second one is tried with the first back in
    // its starting state.
    for (Type type : {Type::music, Type::sound}) {
        starhop::AudioSettings& audio = audioSwitch(type);
        const std::string& key = type == Type::music ? kMusicKey : kSoundKey;
        EXPECT_TRUE(audio.audioData.objON->activeSelf()) << "on at a first start";
        EXPECT_FALSE(audio.audioData.objOFF->activeSelf());
        pressSwitch(type);
        // The fallback is the opposite of the expected value: 1 where 0 is expected, and 0 where 1
        // is expected below. An entry that was never written therefore fails both checks.
        EXPECT_EQ(race.stored(key, 1), 0);
        EXPECT_FALSE(audio.audioData.objON->activeSelf());
        EXPECT_TRUE(audio.audioData.objOFF->activeSelf());
        pressSwitch(type);
        EXPECT_EQ(race.stored(key, 0), 1);
        EXPECT_TRUE(audio.audioData.objON->activeSelf());
    }
}

TEST_F(SettingsScene, MoreGamesOpensTheMakersPageOnTheStore) {
    const starhop::StorePages pages = starhop::loadStorePages();
    race.press("Settings.Open");
    // Marked after the settings have opened, so that BTN_SETTINGS stays out of the comparison.
    const std::size_t from = race.traceMark();
    race.press("Settings.MoreGame");
    EXPECT_EQ(opened(), (std::vector<std::string>{pages.developerPage()}));
    EXPECT_EQ(race.events(from), (std::vector<std::string>{"BTN_MORE"}));
}

// Two windows lie on top of each other here. Closing the upper one must not resume the game, and
// time runs again only when the settings close too.
TEST_F(SettingsScene, RateUsOpensTheStarsOverTheSettingsAndBackLeadsBackToThem) {
    race.press("Settings.Open");
    race.press("Rate.Open");
    starhop::Rate& rate = window<starhop::Rate>();
    EXPECT_TRUE(rate.isOpen());
    EXPECT_TRUE(rate.laterBtn->activeInHierarchy());
    EXPECT_TRUE(rate.backBtn->activeInHierarchy());
    EXPECT_FALSE(rate.sendBtn->activeInHierarchy());
    race.frames(20);

    race.press("Rate.Close");
    EXPECT_FALSE(rate.isOpen());
    EXPECT_TRUE(window<starhop::Settings>().isOpen());
    EXPECT_FLOAT_EQ(race.engine().timeScale(), 0) << "the settings still stand over the game";
    race.frames(20);
    race.press("Settings.Close");
    EXPECT_FLOAT_EQ(race.engine().timeScale(), 1);
}

// Goes through a low rating with real button presses. The star's press alone has to light the
// stars, report the rating and start the comment clip.
TEST_F(SettingsScene, AThreeStarRatingBringsInTheCommentFieldAndSendCloses) {
    race.press("Settings.Open");
    race.press("Rate.Open");
    race.frames(20);
    starhop::Rate& rate = window<starhop::Rate>();
    const std::size_t from = race.traceMark();
    pressStar(2);
    EXPECT_EQ(race.events(from), (std::vector<std::string>{"EV_RATED_2"}));
    // Index 2 is the last star that should be lit and index 3 the first that should not, so these
    // two show where the row changes.
    EXPECT_EQ(rate.StarImages[2]->sprite, rate.starSprite_enabled);
    EXPECT_EQ(rate.StarImages[3]->sprite, rate.starSprite_disabled);
    EXPECT_EQ(rate.WindowAnimator->state(), starhop::Rate::ShowCommentAnimation);
    EXPECT_TRUE(commentShown());
    EXPECT_TRUE(rate.sendBtn->activeInHierarchy());
    EXPECT_TRUE(opened().empty());

    race.press("Rate.CloseWithShowedComment");
    EXPECT_FALSE(rate.isOpen());
    race.frames(20);
    EXPECT_FALSE(rate.WindowPanel->activeSelf());

    // Opened again over the settings, which were never closed, to see that neither the comment
    // field nor the send button is left from the last rating.
    race.press("Rate.Open");
    EXPECT_FALSE(commentShown()) << "each open asks afresh";
    EXPECT_FALSE(rate.sendBtn->activeInHierarchy());
    // Both windows have to close before time may run, the upper one first.
    race.press("Rate.Close");
    race.frames(20);
    race.press("Settings.Close");
    EXPECT_FLOAT_EQ(race.engine().timeScale(), 1);
}

TEST_F(SettingsScene, AFourStarRatingOpensTheStorePageWithoutTheCommentField) {
    race.press("Settings.Open");
    race.press("Rate.Open");
    race.frames(20);
    starhop::Rate& rate = window<starhop::Rate>();
    pressStar(3);
    EXPECT_EQ(
        opened(),
        (std::vector<std::string>{starhop::loadStorePages().productPage("com.starhop.game")}));
    // Still the opening clip, so the rating started no other animation. The window also stays open
    // behind the store page until the player goes back.
    EXPECT_EQ(rate.WindowAnimator->state(), "Open");
    EXPECT_FALSE(commentShown());
    EXPECT_FALSE(rate.sendBtn->activeInHierarchy());
    EXPECT_TRUE(rate.isOpen());
    race.press("Rate.Close");
    EXPECT_FALSE(rate.isOpen());
}

// Follows the button through the start screen, the connecting window, the running race, the pause
// and a death. It must show in just one of these, the running race with nothing over it.
TEST_F(SettingsScene, ThePauseButtonShowsOnlyWhileTheRaceRunsAndNoWindowCoversIt) {
    EXPECT_FALSE(pauseButton().activeInHierarchy()) << "on the start screen";
    race.press("Settings.Open");
    race.press("Settings.Close");
    race.frames(30);  // the window has closed
    EXPECT_FALSE(pauseButton().activeInHierarchy());

    race.press("GameController.StartGame");
    // Half a second after the press the racers are still connecting, so the start of the race
    // alone must not bring the button up.
    race.frames(30);
    EXPECT_FALSE(pauseButton().activeInHierarchy()) << "under the connecting window";
    // Waits for up to five seconds, because the test fixes no exact moment for the connecting
    // window to go.
    ASSERT_TRUE(race.framesUntil([&] { return pauseButton().activeInHierarchy(); }, 300))
        << "once the connecting window has gone";
    EXPECT_TRUE(starhop::GameController::isStarted.get());
    race.press("Pause.Open");
    EXPECT_TRUE(window<starhop::Pause>().isOpen());
    EXPECT_FLOAT_EQ(race.engine().timeScale(), 0);
    // The button is given two frames to follow a window that opens or closes, here and after the
    // steps below.
    race.frames(2);
    EXPECT_FALSE(pauseButton().activeInHierarchy()) << "the window covers the race";

    race.press("Pause.Close");
    EXPECT_FLOAT_EQ(race.engine().timeScale(), 1);
    race.frames(2);
    EXPECT_TRUE(pauseButton().activeInHierarchy());

    race.killPlayer();
    race.frames(2);
    EXPECT_FALSE(pauseButton().activeInHierarchy()) << "under the last-chance window";
}

// The restart waits for the ad: pressing it logs only the interstitial, with no loss event, and
// the scene loads again only after the ad is closed.
TEST_F(SettingsScene, RestartFromThePauseShowsTheInterstitialWhoseCloseReloads) {
    race.startRace();
    race.frames(30);  // the interstitial has loaded
    race.press("Pause.Open");
    const std::size_t from = race.traceMark();
    race.press("Pause.Restart");
    EXPECT_EQ(race.events(from), (std::vector<std::string>{"AD_INT"}));
    ASSERT_TRUE(race.ads().shownAd());
    // Enough frames for a reload that did not wait to show up, since two are enough once the ad is
    // closed.
    race.frames(10);
    EXPECT_EQ(race.reloads(), 0u) << "held while the ad covers the game";
    ASSERT_TRUE(race.ads().closeShownAd());
    race.frames(2);
    EXPECT_EQ(race.reloads(), 1u);
    // The race was paused when it was restarted, so the reload must not carry over the stopped
    // time or the open window.
    EXPECT_FLOAT_EQ(race.engine().timeScale(), 1);
    EXPECT_FALSE(window<starhop::Pause>().isOpen());
}

}  // namespace
