#pragma once
// A music or sound switch of the settings window: it shows its on or off look, flips the
// stored switch when pressed, and applies it to the audio manager.

#include <string>
#include <string_view>

#include "platform/component.h"
#include "platform/ref.h"

namespace starhop {

class AudioSettings : public platform::Component {
public:
    enum class AudioType { music = 0, sound = 1 };
    static constexpr std::string_view saveKeyPrefix = "AudioSettings";

    struct AudioData {
        std::string saveKey;  // built each time the switch is enabled
        platform::Ref<platform::GameObject> objON;
        platform::Ref<platform::GameObject> objOFF;
    };

    AudioType audioType = AudioType::music;
    AudioData audioData;

    // The stored switches: on unless 0 is stored.
    static bool SoundIsEnable();
    static bool MusicIsEnable();

    // True flips the switch first; either way the look and the manager follow the store.
    void ChangeAudio(bool Switch);

protected:
    void onEnabled() override;
};

// A button's click sound.
class PlaySound : public platform::Component {
public:
    int SoundType = 0;  // an AudioManager::SoundType
    void OnClick_PlaySound();
};

}  // namespace starhop
