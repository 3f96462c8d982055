/*
 * Plays a component's clip through a sound channel opened at the first Play and kept for later
 * ones. Enabling, switching and destroying the component all go through Play and Stop.
 */
#include "platform/audio/audio_source.h"

#include "platform/engine.h"
#include "platform/game_object.h"

namespace platform {

SoundChannel& AudioSource::channel() {
    if (!channel_)
        channel_ = gameObject().engine().sound().openChannel(gameObject().name());
    return *channel_;
}

void AudioSource::Play() {
    if (!on_ || !clip)
        return;
    channel().play(clip, volume, pitch, loop);
}

void AudioSource::Stop() {
    if (channel_)
        channel_->stop();
}

bool AudioSource::isPlaying() const {
    return channel_ && channel_->playing();
}

void AudioSource::setOn(bool on) {
    // Switching on a source that is already on must not restart its clip.
    if (on == on_)
        return;
    on_ = on;
    if (!on_)
        Stop();
    else if (playOnAwake && gameObject().activeInHierarchy())
        Play();
}

void AudioSource::onEnabled() {
    if (playOnAwake)
        Play();
}

void AudioSource::onDestroyed() {
    Stop();
}

}  // namespace platform
