#pragma once
// The sound output of the desktop and the page: every sound source of the game plays on a
// mixer channel of its own (the music source loops on one, the effects source plays on
// another). A looping clip is music: it is streamed from its file as it plays, where an
// effect is decoded whole on first use and kept. The mixer streams one clip at a time; a
// looping clip of a second source while the first streams is decoded whole instead. Clips
// are the files of the sound catalogue. Pitch is not supported: the game plays everything
// at pitch 1. It is the sound of the run's backend, and must outlive the run's engine.
//
// In the page the music comes after the first frame: there a clip whose file is not there
// yet is awaited. Its channel keeps it, silent, and plays it from the beginning once
// clipsArrived is called, unless the channel was stopped or given another clip meanwhile.
// So does the page's sound device (a browser's audio context, which takes a while to make):
// it opens with openDevice, after the first frame, and until then every clip is awaited.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/sound_output.h"
#include "platform/loaded.h"

struct Mix_Chunk;
// SDL_mixer's own name, declared here so that this header needs none of SDL's.
typedef struct _Mix_Music Mix_Music;  // NOLINT(bugprone-reserved-identifier)

namespace platform::sdl {

class MixerSound final : public SoundOutput {
public:
    // When the sound device opens: at once, or with openDevice.
    enum class DeviceOpens { AtOnce, Later };

    // Refused, with the reason, when there is no sound to play on; a device opened later
    // that cannot be opened then is said in the developer log, and nothing plays.
    static Loaded<std::unique_ptr<MixerSound>> open(std::filesystem::path assetsRoot,
                                                    DeviceOpens opens = DeviceOpens::AtOnce);
    ~MixerSound() override;

    std::unique_ptr<SoundChannel> openChannel(const std::string& source) override;
    void setPaused(bool paused) override;

    // A missing clip file is one still on its way, not an error.
    void awaitMissingClips() { awaitMissing_ = true; }
    // Files have come: the channels that await a clip try it again.
    void clipsArrived();
    // The device of a mixer opened with DeviceOpens::Later; then the awaited clips are tried
    // again. Once is enough: later calls do nothing.
    void openDevice();

    // The clip's samples, read once; none for a clip that cannot be read (said once) or
    // that is awaited.
    Mix_Chunk* chunk(const Sound& clip);
    // The clip as a stream from its file, opened once; none as for chunk.
    Mix_Music* music(const Sound& clip);

private:
    class Channel;

    explicit MixerSound(std::filesystem::path assetsRoot) : root_(std::move(assetsRoot)) {}
    template <typename Data, typename Read>
    Data* readOnce(std::map<std::string, Data*, std::less<>>& kept, const Sound& clip, Read read);

    std::filesystem::path root_;
    std::map<std::string, Mix_Chunk*, std::less<>> chunks_;
    std::map<std::string, Mix_Music*, std::less<>> musics_;
    const Channel* streaming_ = nullptr;  // the channel the music stream plays for
    int channels_ = 0;
    bool deviceOpen_ = false;
    bool deviceTried_ = false;
    bool paused_ = false;
    bool awaitMissing_ = false;
    std::vector<Channel*> openChannels_;
};

}  // namespace platform::sdl
