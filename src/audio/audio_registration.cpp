/*
 * Tells the component registry how scene data fills the audio manager, the settings switches and
 * the click buttons, and which filled values it refuses. A component is registered under a name
 * with its fields and, where it has them, its operations and a check. A check answers with nothing
 * to accept the component, or with a sentence that says what is wrong. The checks matter because
 * clips are kept in the order of their types: a list of the wrong length or a type number out of
 * range would miss its clip.
 */
#include "audio/audio_registration.h"

#include <string>

#include "audio/audio_manager.h"
#include "audio/audio_settings.h"

namespace starhop {
namespace {

using platform::Refusal;

// The clips are looked up by type, so a list that is not empty must hold one for each.
Refusal checkClips(const std::vector<platform::Sound>& clips, const char* field, std::size_t count,
                   const char* types) {
    // An empty list passes, so a scene may leave the clips out. For Sounds, 0 or 7 clips are
    // accepted and 6 are refused.
    if (clips.empty() || clips.size() == count)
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
    // The 2 is the number of MusicType values, which has no constant of its own: a new music type
    // must change it and the names beside it.
    if (Refusal refused = checkClips(audio.Musics, "Musics", 2, "StartScreen, MainMusic"))
        return refused;
    return checkClips(audio.Sounds, "Sounds", AudioManager::kSoundTypes,
                      "Die, Fly, Button, Coin, Win, Lose, Purchase");
}

}  // namespace

}  // namespace starhop

namespace platform {

// A switch's kind is written by its name, "music" or "sound".
template <>
struct FieldCodec<starhop::AudioSettings::AudioType> {
    // For a value other than the two names, `out` is not assigned.
    static void read(const nlohmann::json& value, starhop::AudioSettings::AudioType& out,
                     FieldContext& at) {
        if (value == "music")
            out = starhop::AudioSettings::AudioType::music;
        else if (value == "sound")
            out = starhop::AudioSettings::AudioType::sound;
        else
            at.fail("expected \"music\" or \"sound\", got " + value.dump());
    }
};

}  // namespace platform

namespace starhop {

void registerAudioComponents(platform::ComponentRegistry& registry) {
    registry.component<AudioManager>("AudioManager")
        .field("MusicSource", &AudioManager::MusicSource)
        .field("SoundSource", &AudioManager::SoundSource)
        .field("Musics", &AudioManager::Musics)
        .field("Sounds", &AudioManager::Sounds)
        .check(checkAudioManager);
    // The save key is not a field here, since the switch builds it each time it is enabled.
    registry.record<AudioSettings::AudioData>("AudioData")
        .field("objON", &AudioSettings::AudioData::objON)
        .field("objOFF", &AudioSettings::AudioData::objOFF);
    registry.component<AudioSettings>("AudioSettings")
        .field("audioType", &AudioSettings::audioType)
        .field("audioData", &AudioSettings::audioData)
        .operation("ChangeAudio", &AudioSettings::ChangeAudio);
    registry.component<PlaySound>("PlaySound")
        .field("SoundType", &PlaySound::SoundType)
        .operation("OnClick_PlaySound", &PlaySound::OnClick_PlaySound)
        .check([](const PlaySound& button) -> Refusal {
            // The field is a plain int, so its range is tested here: 0 and 6 pass, -1 and 7 are
            // refused.
            if (button.SoundType >= 0 && button.SoundType < AudioManager::kSoundTypes)
                return std::nullopt;
            return "SoundType is a sound type from 0 (Die) to " +
                   std::to_string(AudioManager::kSoundTypes - 1) + " (Purchase), got " +
                   std::to_string(button.SoundType);
        });
}

}  // namespace starhop
