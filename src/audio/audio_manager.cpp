/*
 * Plays music and effects through the two sources that scene data supplies. On creation a manager
 * either becomes the class-wide instance and applies both stored switches, or takes itself out of
 * the scene. After that PlaySound and PlayMusic choose the clip by type, while the settings
 * switches act on the same sources through DisableSound and DisableMusic.
 */
#include "audio/audio_manager.h"

#include <cassert>

#include "audio/audio_settings.h"

#include "platform/engine.h"

namespace starhop {

void AudioManager::onCreated() {
    platform::Engine& engine = platform::engine();
    if (instance.get() && instance.get() != this) {
        // Hidden at once so that none of its sources sounds; gone at the end of the frame.
        gameObject().setActive(false);
        engine.destroy(gameObject());
        return;
    }
    instance = this;
    engine.keepAlive(gameObject());
    DisableSound(!AudioSettings::SoundIsEnable());
    DisableMusic(!AudioSettings::MusicIsEnable());
}

void AudioManager::DisableMusic(bool off) {
    if (MusicSource)
        MusicSource->setOn(!off);
}

void AudioManager::DisableSound(bool off) {
    if (SoundSource)
        SoundSource->setOn(!off);
}

namespace {

bool cutsShort(AudioManager::SoundType type) {
    using enum AudioManager::SoundType;
    return type == Win || type == Lose || type == Purchase;
}

float volumeOf(AudioManager::SoundType type) {
    switch (type) {
        case AudioManager::SoundType::Fly:
            return 0.3f;
        case AudioManager::SoundType::Button:
            return 0.5f;
        case AudioManager::SoundType::Coin:
            return 0.4f;
        case AudioManager::SoundType::Win:
        case AudioManager::SoundType::Lose:
        case AudioManager::SoundType::Purchase:
            return 0.8f;
        case AudioManager::SoundType::Die:
            break;
    }
    // Die breaks out of the switch to full volume. Without a default case, a compiler can warn
    // about a new type that has no volume.
    return 1.0f;
}

}  // namespace

void AudioManager::PlaySound(SoundType type, float /*scale*/) {
    // A Win during a Fly goes on and replaces it; a Fly during a Win is dropped here.
    if (Sounds.empty() || (SoundSource->isPlaying() && !cutsShort(type)))
        return;
    const auto index = static_cast<std::size_t>(type);
    assert(index < Sounds.size() && "the scene data was checked to give a clip to every type");
    SoundSource->clip = Sounds[index];
    SoundSource->pitch = 1.0f;
    SoundSource->volume = volumeOf(type);
    SoundSource->Play();
}

void AudioManager::Play(SoundType type) {
    if (AudioManager* audio = instance.get())
        audio->PlaySound(type);
}

void AudioManager::PlayMusic(MusicType type) {
    if (Musics.empty())
        return;
    // The type's number is the index, so MainMusic reads Musics[1]; checkAudioManager accepts only
    // an empty list or one of two clips.
    MusicSource->clip = Musics[static_cast<std::size_t>(type)];
    MusicSource->volume = 0.3f;
    MusicSource->Play();
}

}  // namespace starhop
