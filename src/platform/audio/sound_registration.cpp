/*
 * Describes the audio source to the component registry: its fields, its two operations and a check
 * on its values.
 */
#include "platform/audio/sound_registration.h"

#include <sstream>

#include "platform/audio/audio_source.h"
#include "platform/scene/component_registry.h"

namespace platform {

void registerSoundComponents(ComponentRegistry& registry) {
    registry.component<AudioSource>("AudioSource")
        .field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .operation("Play", &AudioSource::Play)
        .operation("Stop", &AudioSource::Stop)
        .check([](const AudioSource& source) -> Refusal {
            // Both ends are accepted, and NaN is refused because it fails each comparison. A
            // volume of 1.5 gives "volume is from 0 to 1, got 1.5".
            if (source.volume >= 0 && source.volume <= 1)
                return std::nullopt;
            std::ostringstream why;
            why << "volume is from 0 to 1, got " << source.volume;
            return why.str();
        });
}

}  // namespace platform
