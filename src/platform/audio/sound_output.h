#pragma once
// What a sound backend provides: one channel for each sound source of the game, playing
// one clip at a time. A run's backend brings its output (platform/backend.h); the headless
// one stands in when it brings none.

#include <memory>
#include <string>

#include "platform/scene/sound.h"

namespace platform {

class SoundChannel {
public:
    virtual ~SoundChannel() = default;
    // From the beginning, replacing whatever the channel was playing. Volume and pitch
    // hold for this playing.
    virtual void play(const Sound& clip, float volume, float pitch, bool loop) = 0;
    virtual void stop() = 0;
    virtual bool playing() const = 0;
};

class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // `source` names the sound source, for the backend's own bookkeeping.
    virtual std::unique_ptr<SoundChannel> openChannel(const std::string& source) = 0;
    // While the game stands still (the screen is away) nothing plays on; resuming goes on
    // where it stood. An output that plays nothing aloud has nothing to hold.
    virtual void setPaused(bool /*paused*/) {}
};

}  // namespace platform
