// The sounds that answer the player in the shipped race scene: a click for a button, a
// tick for each coin counted up, a fanfare for a win, a sigh for a loss and a chime for a
// purchase, all on the effect channel and silent while the sound switch is off.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "audio/audio_manager.h"
#include "economy/coin_count.h"
#include "economy/skins.h"
#include "platform/headless/headless_sound.h"
#include "windows/authored_race.h"

namespace {

using game_loop_testing::AuthoredRaceRun;
using starhop::AudioManager;

// Lists, in play order, the clips recorded for the source named "SoundSource", so a record from
// another source cannot upset an exact comparison. It covers everything since `played` was last
// cleared; a test that wants the sounds of one action clears the record just before it.
std::vector<std::string> effects() {
    std::vector<std::string> clips;
    for (const auto& played : platform::HeadlessSound::ofRun().played)
        if (played.source == "SoundSource")
            clips.push_back(played.clip);
    return clips;
}

long count(const std::vector<std::string>& clips, const std::string& clip) {
    return std::count(clips.begin(), clips.end(), clip);
}

class FeedbackSounds : public ::testing::Test {
protected:
    // The stored pairs go into the race's save before the scene runs, which is how the derived
    // fixtures set a balance or a switch.
    explicit FeedbackSounds(std::vector<std::pair<std::string, int>> stored = {})
        : race(std::move(stored)) {
        platform::HeadlessSound::ofRun().lengths = {{"soundFly", 0.3}, {"soundCoin", 0.05}};
        race.frames(30);
        // Drops whatever the first thirty frames played, so each test starts from an empty record.
        platform::HeadlessSound::ofRun().played.clear();
    }

    AuthoredRaceRun race;
};

TEST_F(FeedbackSounds, AButtonClicksAtHalfVolume) {
    race.press("Settings.Open");
    ASSERT_EQ(effects(), std::vector<std::string>{"soundButton"});
    EXPECT_FLOAT_EQ(platform::HeadlessSound::ofRun().played.back().volume, 0.5f);
}

TEST_F(FeedbackSounds, AWinCutsAHopShortAndTheDoubledRewardTicksForItsCoins) {
    // No frame runs between this hop and the finish, so its 0.3 s have not passed when the fanfare
    // is asked for.
    AudioManager::Play(AudioManager::SoundType::Fly);
    race.finish(0);
    EXPECT_EQ(effects(), (std::vector<std::string>{"soundFly", "soundWin"}))
        << "the fanfare is not lost to a hop that was still sounding";

    // The ten frames that follow span about 0.17 s at sixty frames a second, longer than the 0.1 s
    // given to the fanfare here.
    platform::HeadlessSound::ofRun().lengths["soundWin"] = 0.1;
    race.frames(10);
    race.press("Win.X2");
    // The bounds below mean nothing unless the count really reached 400, hence the ASSERT.
    ASSERT_TRUE(race.framesUntil([&] { return race.win().reward->text == "400"; }, 5 * 60));
    const std::vector<std::string> heard = effects();
    EXPECT_GT(count(heard, "soundCoin"), 10) << "a tick whenever the last one has ended";
    // A tick of 0.05 s covers three frames, so the 300 frames allowed hold about 100 ticks, while
    // one tick per frame could reach 300.
    EXPECT_LT(count(heard, "soundCoin"), 200) << "one tick never cuts another short";
}

TEST_F(FeedbackSounds, ALostRaceSighs) {
    race.startRace();
    race.killPlayer();
    race.frames(20);
    // Forgets the sounds of the race and the death, leaving only what the restart button causes.
    platform::HeadlessSound::ofRun().played.clear();
    race.press("LastChance.Restart");
    EXPECT_EQ(count(effects(), "soundLose"), 1);
}

class FeedbackSoundsWithCoins : public FeedbackSounds {
protected:
    // 600 coins pay for the first paid skin but not for the last one, and the test needs both
    // cases.
    FeedbackSoundsWithCoins() : FeedbackSounds({{std::string(starhop::CoinCount::saveKey), 600}}) {}
};

TEST_F(FeedbackSoundsWithCoins, APurchaseChimesAndASkinTooDearOnlyClicks) {
    starhop::Skins& shop = *starhop::Skins::instance.get();
    race.press("Window.Open");
    starhop::Skins::ChangePreview(shop.SkinItems.back().get(), false);
    // The preview is set by a direct call; the frames and the clearing leave the buy button alone
    // in the record.
    race.frames(60);
    platform::HeadlessSound::ofRun().played.clear();
    race.press("Skins.onClick_Buy");
    EXPECT_EQ(effects(), std::vector<std::string>{"soundButton"}) << "too dear: nothing bought";

    starhop::Skins::ChangePreview(shop.SkinItems[1].get(), false);
    race.frames(60);
    platform::HeadlessSound::ofRun().played.clear();
    race.press("Skins.onClick_Buy");
    // The exact list shows that the chime takes the place of the click instead of joining it.
    EXPECT_EQ(effects(), std::vector<std::string>{"soundPurchase"});
}

class FeedbackSoundsSwitchedOff : public FeedbackSounds {
protected:
    // The stored sound switch: "AudioSettings" followed by the switch's name.
    FeedbackSoundsSwitchedOff() : FeedbackSounds({{"AudioSettingssound", 0}}) {}
};

TEST_F(FeedbackSoundsSwitchedOff, NoneIsHeardWhileTheSoundSwitchIsOff) {
    race.press("Settings.Open");
    race.finish(0);
    race.frames(10);
    EXPECT_TRUE(effects().empty());
}

}  // namespace
