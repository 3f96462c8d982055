#include "platform/sdl/mixer_sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "platform/dev_log.h"
#include "platform/engine.h"

namespace platform::sdl {
namespace {

class MixerChannel final : public SoundChannel {
public:
    MixerChannel(MixerSound& output, int channel) : output_(output), channel_(channel) {}

    void play(const Sound& clip, float volume, float /*pitch*/, bool loop) override {
        Mix_HaltChannel(channel_);
        Mix_Chunk* chunk = output_.chunk(clip);
        if (!chunk)
            return;
        Mix_Volume(channel_, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
        Mix_PlayChannel(channel_, chunk, loop ? -1 : 0);
    }
    void stop() override { Mix_HaltChannel(channel_); }
    bool playing() const override { return Mix_Playing(channel_) != 0; }

private:
    MixerSound& output_;
    int channel_;
};

}  // namespace

std::unique_ptr<MixerSound> MixerSound::open(std::filesystem::path assetsRoot,
                                             std::string& whyNot) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        whyNot = std::string("no sound device: ") + SDL_GetError();
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        whyNot = std::string("no sound device: ") + Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(0);
    return std::unique_ptr<MixerSound>(new MixerSound(std::move(assetsRoot)));
}

MixerSound::~MixerSound() {
    Mix_HaltChannel(-1);
    for (auto& [file, chunk] : chunks_)
        if (chunk)
            Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::unique_ptr<SoundChannel> MixerSound::openChannel(const std::string& /*source*/) {
    const int channel = channels_++;
    Mix_AllocateChannels(channels_);
    return std::make_unique<MixerChannel>(*this, channel);
}

void MixerSound::setPaused(bool paused) {
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

Mix_Chunk* MixerSound::chunk(const Sound& clip) {
    const std::string& file = clip.asset()->file;
    if (auto it = chunks_.find(file); it != chunks_.end())
        return it->second;
    const std::string path = (root_ / file).string();
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk)
        engine().log().error("sound: cannot read the clip \"" + clip.name() + "\" at " + path +
                             ": " + Mix_GetError());
    chunks_.emplace(file, chunk);
    return chunk;
}

}  // namespace platform::sdl
