/*
 * Turns play requests from sound channels into SDL_mixer calls. A request goes to its channel,
 * which looks the clip up in one of two caches, for streamed music or decoded effects, and starts
 * it under the channel's number. What cannot start yet stays in the channel until clipsArrived
 * tries it again, which openDevice also causes once the device is open. Channels share the
 * output's pause state and its one music stream, and put themselves in its list, so the output
 * must outlive them.
 */
#include "platform/sdl/mixer_sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <optional>
#include <system_error>
#include <utility>

#include "platform/dev_log.h"
#include "platform/engine.h"

namespace platform::sdl {

class MixerSound::Channel final : public SoundChannel {
public:
    Channel(MixerSound& output, int channel) : output_(output), channel_(channel) {
        output_.openChannels_.push_back(this);
    }
    ~Channel() override {
        // Stopping first gives the music stream back; otherwise streaming_ would point at a
        // destroyed channel and no other could take the stream.
        stop();
        std::erase(output_.openChannels_, this);
    }
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;

    void play(const Sound& clip, float volume, float /*pitch*/, bool loop) override {
        stop();
        if (!output_.deviceOpen_) {
            if (!output_.deviceTried_)
                await(clip, volume, loop);
            return;
        }
        // Volume 0.5 gives 64 of the mixer's 128; anything above 1 gives 128.
        const int level = static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME);
        // When another channel holds the stream, takeStream fails and the loop falls through to
        // the decoded branch, repeated there with -1.
        if (loop && takeStream()) {
            if (Mix_Music* music = output_.music(clip)) {
                Mix_VolumeMusic(level);
                Mix_PlayMusic(music, -1);
                // Pausing acts only on what is already playing, so a clip started during a pause
                // has to be paused by itself.
                if (output_.paused_)
                    Mix_PauseMusic();
                return;
            }
            // A stream kept without music would block the other channels' loops.
            output_.streaming_ = nullptr;
        } else if (Mix_Chunk* chunk = output_.chunk(clip)) {
            Mix_Volume(channel_, level);
            Mix_PlayChannel(channel_, chunk, loop ? -1 : 0);
            if (output_.paused_)
                Mix_Pause(channel_);
            return;
        }
        if (output_.awaitMissing_)
            await(clip, volume, loop);
    }
    void stop() override {
        awaited_.reset();
        if (streams()) {
            // Halting music acts on the whole mixer, so only the channel that holds the stream may
            // do it.
            Mix_HaltMusic();
            output_.streaming_ = nullptr;
        }
        Mix_HaltChannel(channel_);
    }
    bool playing() const override {
        return streams() ? Mix_PlayingMusic() != 0 : Mix_Playing(channel_) != 0;
    }

    void tryAwaited() {
        if (awaited_) {
            // A copy is needed: play calls stop, which clears awaited_ while the clip is still in
            // use.
            const Awaited again = *awaited_;
            play(again.clip, again.volume, 1, again.loop);
        }
    }

private:
    void await(const Sound& clip, float volume, bool loop) {
        if (!clip.asset()->file.empty())
            awaited_ = Awaited{clip, volume, loop};
    }
    bool streams() const { return output_.streaming_ == this; }
    // The stream is taken when it is free.
    bool takeStream() {
        if (output_.streaming_ && !streams())
            return false;
        output_.streaming_ = this;
        return true;
    }

    struct Awaited {
        Sound clip;
        float volume;
        bool loop;
    };

    MixerSound& output_;
    int channel_;
    std::optional<Awaited> awaited_;
};

namespace {

bool openMixerDevice() {
    return Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
}

}  // namespace

Loaded<std::unique_ptr<MixerSound>> MixerSound::open(std::filesystem::path assetsRoot,
                                                     DeviceOpens opens) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return Refused{std::string("no sound device: ") + SDL_GetError()};
    Mix_Init(MIX_INIT_OGG);
    if (opens == DeviceOpens::Later)
        return std::unique_ptr<MixerSound>(new MixerSound(std::move(assetsRoot)));
    if (!openMixerDevice()) {
        std::string why = std::string("no sound device: ") + Mix_GetError();
        // The audio subsystem stays up until the program ends: SDL's ALSA driver watches
        // for new devices on a thread that takes up to a tenth of a second to stop, which
        // would hold the first frame up on a machine without sound.
        Mix_Quit();
        return Refused{std::move(why)};
    }
    // The mixer starts with channels of its own; from zero, its count follows channels_.
    Mix_AllocateChannels(0);
    auto sound = std::unique_ptr<MixerSound>(new MixerSound(std::move(assetsRoot)));
    sound->deviceOpen_ = sound->deviceTried_ = true;
    return sound;
}

void MixerSound::openDevice() {
    // Marked as tried before the attempt, so a failed opening is not repeated either.
    if (std::exchange(deviceTried_, true))
        return;
    if (!openMixerDevice()) {
        engine().log().error(std::string("sound: no sound device, the game plays silent: ") +
                             Mix_GetError());
        // Drops the awaited clips; with deviceTried_ set, later plays are no longer kept.
        for (Channel* channel : openChannels_)
            channel->stop();
        return;
    }
    deviceOpen_ = true;
    // Channels opened earlier only took numbers; the mixer needs them before clipsArrived plays on
    // them.
    Mix_AllocateChannels(channels_);
    setPaused(paused_);
    clipsArrived();
}

MixerSound::~MixerSound() {
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    for (auto& [file, music] : musics_)
        if (music)
            Mix_FreeMusic(music);
    for (auto& [file, chunk] : chunks_)
        if (chunk)
            Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::unique_ptr<SoundChannel> MixerSound::openChannel(const std::string& /*source*/) {
    // Numbers only count up: after 0, 1 and 2 comes 3, and the mixer grows to four channels.
    const int channel = channels_++;
    if (deviceOpen_)
        Mix_AllocateChannels(channels_);
    return std::make_unique<Channel>(*this, channel);
}

void MixerSound::clipsArrived() {
    // Channels retry in the order they were opened, so of two awaited loops the earlier gets a
    // free stream first.
    for (Channel* channel : std::vector<Channel*>(openChannels_))
        channel->tryAwaited();
}

void MixerSound::setPaused(bool paused) {
    paused_ = paused;
    if (paused) {
        Mix_Pause(-1);
        Mix_PauseMusic();
    } else {
        Mix_Resume(-1);
        Mix_ResumeMusic();
    }
}

Mix_Chunk* MixerSound::chunk(const Sound& clip) {
    return readOnce(chunks_, clip, [](const char* path) { return Mix_LoadWAV(path); });
}

Mix_Music* MixerSound::music(const Sound& clip) {
    return readOnce(musics_, clip, Mix_LoadMUS);
}

// Looks a clip up by its file, so clips naming the same file share one reading. A failed read is
// kept as null, which logs it once and never tries it again.
template <typename Data, typename Read>
Data* MixerSound::readOnce(std::map<std::string, Data*, std::less<>>& kept, const Sound& clip,
                           Read read) {
    const std::string& file = clip.asset()->file;
    if (auto it = kept.find(file); it != kept.end())
        return it->second;
    const std::string path = (root_ / file).string();
    std::error_code noFile;
    // Returns before anything is kept, so a later call looks for the file afresh.
    if (awaitMissing_ && !std::filesystem::exists(path, noFile))
        return nullptr;
    Data* data = read(path.c_str());
    if (!data)
        engine().log().error("sound: cannot read the clip \"" + clip.name() + "\" at " + path +
                             ": " + Mix_GetError());
    kept.emplace(file, data);
    return data;
}

}  // namespace platform::sdl
