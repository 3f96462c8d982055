// The music and sound switches: stored, shown and applied to the audio manager.

#include <gtest/gtest.h>

#include <utility>

#include "audio/audio_manager.h"
#include "audio/audio_settings.h"
#include "platform/audio/audio_source.h"
#include "support/test_engine.h"

namespace {

using starhop::AudioManager;
using starhop::AudioSettings;

// Builds an audio manager with its music and sound sources, one settings switch and the two
// objects that show its state, on a test engine whose store can be filled beforehand. A test calls
// makeSwitch first, since the manager and look pointers are null until then. It then compares the
// stored number, the sources' on state and the look that is active, before or after a flip.
struct Switches : testing::Test {
    explicit Switches(const std::vector<std::pair<std::string, int>>& stored = {}) : run(stored) {}

    testing_support::TestEngine run;
    AudioManager* manager = nullptr;
    platform::GameObject* on = nullptr;
    platform::GameObject* off = nullptr;

    AudioSettings& makeSwitch(AudioSettings::AudioType type) {
        platform::GameObject& audio = run->createUnbornObject("audio");
        auto& music =
            run->createUnbornObject("music", &audio).addComponent<platform::AudioSource>();
        auto& sound =
            run->createUnbornObject("sound", &audio).addComponent<platform::AudioSource>();
        manager = &audio.addComponent<AudioManager>();
        manager->MusicSource = &music;
        manager->SoundSource = &sound;
        on = &run->createUnbornObject("on");
        off = &run->createUnbornObject("off");
        platform::GameObject& button = run->createUnbornObject("switch");
        // The button stays inactive until after bringToLife, so its type and looks are set and the
        // manager is in place before the switch itself is activated.
        button.setActive(false);
        auto& settings = button.addComponent<AudioSettings>();
        settings.audioType = type;
        settings.audioData.objON = on;
        settings.audioData.objOFF = off;
        run->bringToLife();
        button.setActive(true);
        return settings;
    }
};

TEST_F(Switches, AFirstStartHasBothOnAndShowsTheOnLook) {
    AudioSettings& sound = makeSwitch(AudioSettings::AudioType::sound);
    EXPECT_EQ(sound.audioData.saveKey, "AudioSettingssound");
    EXPECT_TRUE(on->activeSelf());
    EXPECT_FALSE(off->activeSelf());
    EXPECT_TRUE(manager->SoundSource->on());
    EXPECT_TRUE(AudioSettings::MusicIsEnable());
}

TEST_F(Switches, FlippingStoresTheSwitchAndSilencesItsChannel) {
    AudioSettings& music = makeSwitch(AudioSettings::AudioType::music);
    // The argument does not choose the state: the same true stores 0 here and 1 on the second call
    // below.
    music.ChangeAudio(true);
    // The fallback is the opposite of the expected value, so a key never written fails the check.
    EXPECT_EQ(run.store.getInt("AudioSettingsmusic", 1), 0);
    EXPECT_FALSE(manager->MusicSource->on());
    EXPECT_TRUE(manager->SoundSource->on());
    EXPECT_TRUE(off->activeSelf());
    EXPECT_FALSE(on->activeSelf());
    music.ChangeAudio(true);
    EXPECT_EQ(run.store.getInt("AudioSettingsmusic", 0), 1);
    EXPECT_TRUE(manager->MusicSource->on());
}

struct StoredSwitches : Switches {
    StoredSwitches() : Switches({{"AudioSettingssound", 0}, {"AudioSettingsmusic", 5}}) {}
};

TEST_F(StoredSwitches, AStoredOffSilencesTheManagerAtItsStartAndAnyOtherValueIsOn) {
    AudioSettings& music = makeSwitch(AudioSettings::AudioType::music);
    // Only a music switch was made, so the stored 0 reached the sound source without a sound
    // switch.
    EXPECT_FALSE(manager->SoundSource->on());
    EXPECT_TRUE(manager->MusicSource->on());
    music.ChangeAudio(true);
    // The stored 5 counts as on, so one flip writes 0.
    EXPECT_EQ(run.store.getInt("AudioSettingsmusic", 1), 0);
}

}  // namespace
