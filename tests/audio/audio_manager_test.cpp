// The music and effect channels: which clip plays where, at what volume, and the rule that
// an effect never interrupts another. The first manager of the run outlives scene loads.

#include "audio/audio_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/headless_sound.h"
#include "race/race_builders.h"
#include "support/test_engine.h"

namespace {

using starhop::AudioManager;
using testing_support::TestEngine;

// Drives an AudioManager on a test engine and reads what was heard from the list of played clips
// kept by HeadlessSound. clipsOn picks out one source's clips in playing order, which lets music
// and effects be checked apart. The AudioChannels fixture builds a manager and sets clip lengths,
// and the tests then step frames to place a request before or after the end of a clip. The last
// test builds its own scene instead, to load it twice.
std::vector<std::string> clipsOn(const std::string& source) {
    std::vector<std::string> clips;
    for (const auto& played : platform::HeadlessSound::ofRun().played)
        if (played.source == source)
            clips.push_back(played.clip);
    return clips;
}

class AudioChannels : public ::testing::Test {
protected:
    // The manager is built inside the engine, so run has to be declared before audio: members are
    // initialised in the order of their declaration.
    AudioChannels()
        : audio(race_testing::buildAudio(*run, race_testing::kMusics, race_testing::kSounds)) {
        run->bringToLife();
        // At 60 frames a second soundFly lasts 30 frames and soundDie 60. The frame counts in the
        // tests rest on these lengths.
        platform::HeadlessSound::ofRun().lengths = {{"soundFly", 0.5}, {"soundDie", 1.0}};
    }

    TestEngine run;
    AudioManager& audio;
};

TEST_F(AudioChannels, EffectsPlayAtTheirVolumesOnTheEffectSource) {
    audio.PlaySound(AudioManager::SoundType::Fly);
    ASSERT_EQ(platform::HeadlessSound::ofRun().played.size(), 1u);
    const auto fly = platform::HeadlessSound::ofRun().played.back();
    EXPECT_EQ(fly.source, "SoundSource");
    EXPECT_EQ(fly.clip, "soundFly");
    EXPECT_FLOAT_EQ(fly.volume, 0.3f);
    EXPECT_FLOAT_EQ(fly.pitch, 1.0f);

    // Lets the half second of soundFly run out, as the next effect would otherwise be dropped.
    run.frames(30);
    audio.PlaySound(AudioManager::SoundType::Die, 1.0f);
    const auto die = platform::HeadlessSound::ofRun().played.back();
    EXPECT_EQ(die.clip, "soundDie");
    EXPECT_FLOAT_EQ(die.volume, 1.0f);
    EXPECT_FLOAT_EQ(die.pitch, 1.0f);
}

TEST_F(AudioChannels, AnEffectIsNotHeardWhileAnotherIsStillPlayingNorQueued) {
    audio.PlaySound(AudioManager::SoundType::Fly);
    // After 29 frames, about 0.483 seconds, soundFly is still sounding and the request for
    // soundDie is lost. One frame later the source is free, yet nothing starts until PlaySound is
    // called again.
    run.frames(29);
    audio.PlaySound(AudioManager::SoundType::Die);
    EXPECT_EQ(clipsOn("SoundSource"), std::vector<std::string>{"soundFly"});
    run.frames(1);
    EXPECT_EQ(clipsOn("SoundSource"), std::vector<std::string>{"soundFly"});
    audio.PlaySound(AudioManager::SoundType::Die);
    EXPECT_EQ(clipsOn("SoundSource"), (std::vector<std::string>{"soundFly", "soundDie"}));
}

// A win, a loss and a purchase are heard once and must not be swallowed by a hop's zip.
TEST_F(AudioChannels, TheAnswersToThePlayersMomentsCutAPlayingEffectShort) {
    // In each round Fly starts, the moment's sound replaces it, and Button is refused. The 90
    // frames must outlast that sound, or the Fly of the next round would be refused as well.
    for (auto type : {AudioManager::SoundType::Win, AudioManager::SoundType::Lose,
                      AudioManager::SoundType::Purchase}) {
        audio.PlaySound(AudioManager::SoundType::Fly);
        audio.PlaySound(type);
        audio.PlaySound(AudioManager::SoundType::Button);
        run.frames(90);
    }
    EXPECT_EQ(clipsOn("SoundSource"),
              (std::vector<std::string>{"soundFly", "soundWin", "soundFly", "soundLose", "soundFly",
                                        "soundPurchase"}))
        << "and a click does not cut them short in turn";
}

// Unlike an effect, a music request always takes over the source: asking for the same track adds a
// second entry, and another track replaces it at once.
TEST_F(AudioChannels, MusicStartsAgainFromTheBeginningWhenTheTrackIsAlreadyPlaying) {
    audio.PlayMusic(AudioManager::MusicType::MainMusic);
    run.frames(10);
    audio.PlayMusic(AudioManager::MusicType::MainMusic);
    audio.PlayMusic(AudioManager::MusicType::StartScreen);
    EXPECT_EQ(clipsOn("MusicSource"),
              (std::vector<std::string>{"musicMain", "musicMain", "musicStartScreen"}));
    EXPECT_FLOAT_EQ(platform::HeadlessSound::ofRun().played.back().volume, 0.3f);
    // Music and effects are apart: a track never keeps an effect from playing.
    audio.PlaySound(AudioManager::SoundType::Fly);
    EXPECT_EQ(clipsOn("SoundSource"), std::vector<std::string>{"soundFly"});
}

// A type with no clip in the lists is passed over quietly. The lists are emptied after the manager
// has come to life, so the check is made at the time of the request.
TEST_F(AudioChannels, WithoutClipsNothingPlays) {
    audio.Musics.clear();
    audio.Sounds.clear();
    audio.PlayMusic(AudioManager::MusicType::MainMusic);
    audio.PlaySound(AudioManager::SoundType::Die);
    EXPECT_TRUE(platform::HeadlessSound::ofRun().played.empty());
}

// A request made while the source is off is neither kept for later nor counted as playing: the
// next one, in the same frame, is heard as soon as the source is on.
TEST_F(AudioChannels, ASwitchedOffSourceIsSilent) {
    audio.SoundSource->setOn(false);
    audio.PlaySound(AudioManager::SoundType::Fly);
    EXPECT_TRUE(clipsOn("SoundSource").empty());
    audio.SoundSource->setOn(true);
    audio.PlaySound(AudioManager::SoundType::Fly);
    EXPECT_EQ(clipsOn("SoundSource"), std::vector<std::string>{"soundFly"});
}

TEST(AudioManager, TheFirstManagerOutlivesSceneLoadsAndALaterOneRemovesItself) {
    TestEngine run;
    std::vector<AudioManager*> built;
    run->setScenes({"race"}, [&](platform::Engine& engine, int, const std::string&) {
        AudioManager& audio =
            race_testing::buildAudio(engine, race_testing::kMusics, race_testing::kSounds);
        // The music starts by itself on loading, without a PlayMusic call, so a second manager
        // left alone would add a second entry to the played list.
        audio.MusicSource->clip = audio.Musics[0];
        audio.MusicSource->playOnAwake = true;
        built.push_back(&audio);
    });
    run->loadScene(0);
    AudioManager* first = AudioManager::instance.get();
    ASSERT_EQ(first, built.front());
    ASSERT_EQ(clipsOn("MusicSource"), std::vector<std::string>{"musicStartScreen"});

    run->loadScene(0);
    run.frames(1);
    // The later manager's own music never starts: the first one's plays on.
    EXPECT_EQ(clipsOn("MusicSource"), std::vector<std::string>{"musicStartScreen"});
    // Shows that the scene really was built again, so that the single music entry is not due to a
    // load that did nothing.
    ASSERT_EQ(built.size(), 2u);
    EXPECT_EQ(AudioManager::instance.get(), first);
    // Removal is not immediate: the later manager is still found after the first frame and is gone
    // after the second. Until then the instance must already point to the first one.
    EXPECT_EQ(run->findComponents<AudioManager>(true).size(), 2u);
    EXPECT_TRUE(first->MusicSource->isPlaying());
    run.frames(1);
    EXPECT_EQ(run->findComponents<AudioManager>(true), std::vector<AudioManager*>{first});
}

}  // namespace
