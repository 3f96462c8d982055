#pragma once
// The sound output of the desktop: every sound source of the game plays on a mixer channel
// of its own (the music source loops on one, the effects source plays on another). Clips
// are the files of the sound catalogue, read on first use. Pitch is not supported: the
// game plays everything at pitch 1. Install it after the run's engine is made; it must
// outlive that engine.
//
// In the page the music comes after the first frame: there a clip whose file is not there
// yet is awaited. Its channel keeps it, silent, and plays it from the beginning once
// clipsArrived is called, unless the channel was stopped or given another clip meanwhile.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/sound_output.h"

struct Mix_Chunk;

namespace platform::sdl {

class MixerSound final : public SoundOutput {
public:
    // None, with the reason, when there is no sound device to play on.
    static std::unique_ptr<MixerSound> open(std::filesystem::path assetsRoot, std::string& whyNot);
    ~MixerSound() override;

    std::unique_ptr<SoundChannel> openChannel(const std::string& source) override;
    // While the game stands still nothing plays on; resuming goes on where it stood.
    void setPaused(bool paused);

    // A missing clip file is one still on its way, not an error.
    void awaitMissingClips() { awaitMissing_ = true; }
    // Files have come: the channels that await a clip try it again.
    void clipsArrived();

    // The clip's samples, read once; none for a clip that cannot be read (said once) or
    // that is awaited.
    Mix_Chunk* chunk(const Sound& clip);

private:
    class Channel;

    explicit MixerSound(std::filesystem::path assetsRoot) : root_(std::move(assetsRoot)) {}

    std::filesystem::path root_;
    std::map<std::string, Mix_Chunk*, std::less<>> chunks_;
    int channels_ = 0;
    bool paused_ = false;
    bool awaitMissing_ = false;
    std::vector<Channel*> openChannels_;
};

}  // namespace platform::sdl
