#pragma once
// What a sound backend provides: one channel for each sound source of the game, playing
// one clip at a time. The headless output stands in when no backend is installed; a mixer
// backend installs its own output before the first scene.

#include <memory>
#include <string>

#include "platform/class_wide.h"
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

    // The installed output, else the run's own headless one.
    static SoundOutput& current();
    // For the rest of the run; it must outlive the run's sound sources. None goes back to
    // the headless output.
    static void install(SoundOutput* output);

private:
    static inline ClassWide<SoundOutput*> installed{nullptr};
};

}  // namespace platform
