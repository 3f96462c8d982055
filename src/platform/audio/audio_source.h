#pragma once
// A sound source: a component that plays one clip at a time through its own channel of
// the run's sound output. Switched off, it is silent and ignores Play until switched on.

#include <memory>

#include "platform/audio/sound_output.h"
#include "platform/component.h"
#include "platform/scene/sound.h"

namespace platform {

class AudioSource : public Component {
public:
    Sound clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    // Plays the clip each time the source is enabled or switched on again.
    bool playOnAwake = false;

    // From the beginning, also when it is already playing; nothing without a clip or
    // while switched off.
    void Play();
    void Stop();
    bool isPlaying() const;

    bool on() const { return on_; }
    // Switching off stops the clip.
    void setOn(bool on);

protected:
    void onEnabled() override;
    void onDestroyed() override;

private:
    SoundChannel& channel();

    std::unique_ptr<SoundChannel> channel_;
    bool on_ = true;
};

}  // namespace platform
