/*
 * Keeps the music and sound switches in the settings store and carries their state to the on and
 * off objects and to the audio manager. A press stores the opposite value and then runs the same
 * refresh that enabling a switch runs. A new AudioManager reads the same two keys, so both sides
 * agree without knowing each other's state.
 */
#include "audio/audio_settings.h"

#include "audio/audio_manager.h"
#include "platform/engine.h"
#include "platform/store/settings_store.h"

namespace starhop {
namespace {

// Made once: the sound's key is read at every hop.
const std::string& keyOf(AudioSettings::AudioType type) {
    static const std::string music = std::string(AudioSettings::saveKeyPrefix) + "music";
    static const std::string sound = std::string(AudioSettings::saveKeyPrefix) + "sound";
    return type == AudioSettings::AudioType::music ? music : sound;
}

bool storedOn(const std::string& key) {
    return platform::engine().store().getInt(key, 1) != 0;
}

}  // namespace

bool AudioSettings::SoundIsEnable() {
    return storedOn(keyOf(AudioType::sound));
}

bool AudioSettings::MusicIsEnable() {
    return storedOn(keyOf(AudioType::music));
}

void AudioSettings::onEnabled() {
    // Must come before ChangeAudio, which reads the store under this key.
    audioData.saveKey = keyOf(audioType);
    ChangeAudio(false);
}

void AudioSettings::ChangeAudio(bool Switch) {
    const bool on = storedOn(audioData.saveKey);
    if (Switch) {
        platform::engine().store().setInt(audioData.saveKey, on ? 0 : 1);
        ChangeAudio(false);
        return;
    }
    if (audioData.objOFF)
        audioData.objOFF->setActive(!on);
    if (audioData.objON)
        audioData.objON->setActive(on);
    AudioManager* manager = AudioManager::instance.get();
    // Without a manager the choice is stored all the same, and the next one to become the instance
    // applies it in onCreated.
    if (!manager)
        return;
    const bool off = !storedOn(audioData.saveKey);
    if (audioType == AudioType::music)
        manager->DisableMusic(off);
    else
        manager->DisableSound(off);
}

void PlaySound::OnClick_PlaySound() {
    if (AudioManager* manager = AudioManager::instance.get())
        manager->PlaySound(static_cast<AudioManager::SoundType>(SoundType), 1.0f);
}

}  // namespace starhop
