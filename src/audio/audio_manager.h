#pragma once
// The game's one music channel and one effect channel. The first manager of the run lives
// for the whole run, so music plays on through scene reloads; a manager of a later scene
// removes itself. An effect never interrupts another and is not queued, except the three
// that answer a moment of the player's (a win, a loss, a purchase): those cut short
// whatever effect is playing, since they are heard once and a hop's zip must not swallow
// them.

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
    // Button, Coin (one coin of a count-up), Win, Lose and Purchase are the feedback of the
    // interface.
    enum class SoundType {
        Die = 0,
        Fly = 1,
        Button = 2,
        Coin = 3,
        Win = 4,
        Lose = 5,
        Purchase = 6
    };
    static constexpr int kSoundTypes = 7;

    static inline platform::ClassWideInstance<AudioManager> instance{};
    platform::Ref<platform::AudioSource> MusicSource;
    platform::Ref<platform::AudioSource> SoundSource;
    // One clip for each music type and each sound type, in the order of the types.
    std::vector<platform::Sound> Musics;
    std::vector<platform::Sound> Sounds;

    // Nothing while another effect is still playing, unless this one cuts it short (see
    // above). `scale` does not change the playing.
    void PlaySound(SoundType type, float scale = 1.0f);
    // The same from anywhere: nothing when the run has no manager.
    static void Play(SoundType type);
    // Starts the track from the beginning, also when it is already playing.
    void PlayMusic(MusicType type);
    // True switches the channel off, false on again.
    void DisableMusic(bool off);
    void DisableSound(bool off);

protected:
    void onCreated() override;
};

}  // namespace starhop
