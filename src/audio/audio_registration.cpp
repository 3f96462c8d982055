#include "audio/audio_registration.h"

#include <string>

#include "audio/audio_manager.h"
#include "platform/audio/sound_registration.h"

namespace starhop {
namespace {

using platform::Refusal;

// The clips are looked up by type, so a list that is not empty must hold one for each.
Refusal checkClips(const std::vector<platform::Sound>& clips, const char* field,
                   const char* types) {
    if (clips.empty() || clips.size() == 2)
        return std::nullopt;
    return std::string(field) + " holds one clip for each of " + types + ", got " +
           std::to_string(clips.size());
}

Refusal checkAudioManager(const AudioManager& audio) {
    if (!audio.MusicSource)
        return std::string("MusicSource must name the music's AudioSource");
    if (!audio.SoundSource)
        return std::string("SoundSource must name the effects' AudioSource");
    if (audio.MusicSource == audio.SoundSource)
        return std::string("MusicSource and SoundSource must be two sources");
    if (Refusal refused = checkClips(audio.Musics, "Musics", "StartScreen, MainMusic"))
        return refused;
    return checkClips(audio.Sounds, "Sounds", "Die, Fly");
}

}  // namespace

void registerAudioComponents(platform::ComponentRegistry& registry) {
    platform::registerSoundComponents(registry);
    registry.component<AudioManager>("AudioManager")
        .field("MusicSource", &AudioManager::MusicSource)
        .field("SoundSource", &AudioManager::SoundSource)
        .field("Musics", &AudioManager::Musics)
        .field("Sounds", &AudioManager::Sounds)
        .check(checkAudioManager);
}

}  // namespace starhop
