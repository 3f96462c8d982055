#include "audio/audio_manager.h"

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

void AudioManager::PlaySound(SoundType type, float /*scale*/) {
    if (Sounds.empty() || SoundSource->isPlaying())
        return;
    SoundSource->clip = Sounds[static_cast<std::size_t>(type)];
    SoundSource->pitch = 1.0f;
    SoundSource->volume = type == SoundType::Fly ? 0.3f : 1.0f;
    SoundSource->Play();
}

void AudioManager::PlayMusic(MusicType type) {
    if (Musics.empty())
        return;
    MusicSource->clip = Musics[static_cast<std::size_t>(type)];
    MusicSource->volume = 0.3f;
    MusicSource->Play();
}

}  // namespace starhop
