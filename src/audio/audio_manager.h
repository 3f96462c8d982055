#pragma once
// The game's one music channel and one effect channel. The first manager of the run lives
// for the whole run, so music plays on through scene reloads; a manager of a later scene
// removes itself. An effect never interrupts another and is not queued.

#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/class_wide.h"
#include "platform/component.h"
#include "platform/ref.h"
#include "platform/scene/sound.h"

namespace starhop {

class AudioManager : public platform::Component {
public:
    enum class MusicType { StartScreen = 0, MainMusic = 1 };
    enum class SoundType { Die = 0, Fly = 1 };

    static inline platform::ClassWideInstance<AudioManager> instance{};
    platform::Ref<platform::AudioSource> MusicSource;
    platform::Ref<platform::AudioSource> SoundSource;
    // One clip for each music type and each sound type, in the order of the types.
    std::vector<platform::Sound> Musics;
    std::vector<platform::Sound> Sounds;

    // Nothing while another effect is still playing. `scale` does not change the playing.
    void PlaySound(SoundType type, float scale = 1.0f);
    // Starts the track from the beginning, also when it is already playing.
    void PlayMusic(MusicType type);
    // True switches the channel off, false on again.
    void DisableMusic(bool off);
    void DisableSound(bool off);

protected:
    void onCreated() override;
};

}  // namespace starhop
