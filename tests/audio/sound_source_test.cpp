// The engine's sound sources on the headless output: what they were asked to play, for how
// long a clip counts as playing, and switching a source off.

#include "platform/audio/audio_source.h"

#include <gtest/gtest.h>

#include "platform/headless/headless_sound.h"
#include "platform/kept_records.h"
#include "support/test_engine.h"

namespace {

using platform::AudioSource;
using platform::HeadlessSound;
using testing_support::TestEngine;

// Sounds are made from a pointer to this asset, so it has static lifetime and outlasts every
// source that uses it.
const platform::SoundAsset kHop{"hop", ""};

class SoundSources : public ::testing::Test {
protected:
    // `source` is bound to a component created through `run`, so `run` must stay declared before
    // it: members are initialised in declaration order.
    SoundSources() : source(run->createObject("Effects").addComponent<AudioSource>()) {
        source.clip = platform::Sound(&kHop);
        HeadlessSound::ofRun().lengths = {{"hop", 0.5}};
    }

    TestEngine run;
    AudioSource& source;
};

TEST_F(SoundSources, AClipPlaysForItsLengthOfRealTimeWhateverTheTimeScale) {
    run->setTimeScale(0);
    source.Play();
    EXPECT_TRUE(source.isPlaying());
    // The clip lasts 0.5 s, which is 30 frames at sixty a second: after 29 it still plays and the
    // thirtieth ends it, although the time scale is zero throughout.
    run.frames(29);
    EXPECT_TRUE(source.isPlaying());
    run.frames(1);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(SoundSources, PlayingAgainStartsFromTheBeginningAndALoopNeverEnds) {
    source.Play();
    run.frames(20);
    source.Play();
    run.frames(20);
    // Forty frames have passed since the first Play, more than the clip's thirty, but only twenty
    // since the second, so the restart alone keeps it playing.
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(HeadlessSound::ofRun().played.size(), 2u);

    source.loop = true;
    source.Play();
    // Six hundred frames are twenty lengths of the clip; a looping source ends only through Stop.
    run.frames(600);
    EXPECT_TRUE(source.isPlaying());
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(SoundSources, SwitchedOffASourceStopsAndIgnoresPlayUntilSwitchedOn) {
    source.Play();
    source.setOn(false);
    EXPECT_FALSE(source.isPlaying());
    source.Play();
    EXPECT_FALSE(source.isPlaying());
    // The Play made while switched off leaves no record either, so the count stays at one.
    EXPECT_EQ(HeadlessSound::ofRun().played.size(), 1u);
    source.setOn(true);
    source.Play();
    EXPECT_TRUE(source.isPlaying());
}

TEST_F(SoundSources, ASourceThatPlaysOnAwakeStartsWhenEnabledAndWhenSwitchedOnAgain) {
    platform::GameObject& object = run->createObject("Music");
    // The object is inactive while the source is set up, so the clip and both flags are in place
    // by the time it is enabled.
    object.setActive(false);
    AudioSource& music = object.addComponent<AudioSource>();
    music.clip = platform::Sound(&kHop);
    music.playOnAwake = true;
    music.loop = true;
    object.setActive(true);
    EXPECT_TRUE(music.isPlaying());
    music.setOn(false);
    music.setOn(true);
    EXPECT_TRUE(music.isPlaying());
    // One record comes from enabling the object and one from switching the source on again; no
    // test code calls Play.
    EXPECT_EQ(HeadlessSound::ofRun().played.size(), 2u);
    EXPECT_EQ(HeadlessSound::ofRun().played.front().source, "Music");
}

TEST_F(SoundSources, WithoutAClipNothingPlays) {
    source.clip = {};
    source.Play();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(HeadlessSound::ofRun().played.empty());
}

TEST(SoundOutput, TheBackendsOutputServesTheSourcesOfTheRun) {
    // Declared before the engine, so that it is destroyed after it: the engine's services keep a
    // pointer to this output.
    HeadlessSound mixer;
    TestEngine run;
    platform::EngineServices services = run.ownServices();
    services.backend.sound = &mixer;
    run.restart(services);
    AudioSource& source = run->createObject("Effects").addComponent<AudioSource>();
    source.clip = platform::Sound(&kHop);
    source.Play();
    EXPECT_EQ(mixer.played.size(), 1u);
    // The sound reaches the given output only, not the run's default one as well.
    EXPECT_TRUE(HeadlessSound::ofRun().played.empty());
}

TEST_F(SoundSources, ALongRunRemembersOnlyTheNewestSoundsPlayed) {
    for (int i = 0; i < 5000; ++i) {
        // The volume marks each play: the last index, 4999, leaves 99 after division by 100, so
        // the newest record must carry 0.99.
        source.volume = static_cast<float>(i % 100) / 100;
        source.Play();
    }
    const auto& played = HeadlessSound::ofRun().played;
    EXPECT_GE(played.size(), platform::kKeptRecords);
    // The record may grow past the kept number before old entries go, up to twice that number.
    EXPECT_LE(played.size(), 2 * platform::kKeptRecords);
    EXPECT_FLOAT_EQ(played.back().volume, 0.99f) << "the newest is last";
}

}  // namespace
