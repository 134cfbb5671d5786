/*
 * Plays WAV clips through SDL2_mixer and hands out plain integers: a clip handle is an index into
 * the clip list, a channel is SDL_mixer's own number. open() has to succeed first; until then
 * loading and playing return their failure values and stopping does nothing. open() tries the real
 * device and then the dummy driver, and the destructor undoes only the steps that succeeded.
 */
#include "engine/audio/mixer_audio.h"

#include "engine/core/log.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

// The audio subsystem can be up while the mixer failed to open, so the two are tracked separately
// and each is shut down only if it was started.
struct MixerAudio::Impl {
    bool subsystem = false;
    bool open = false;
    bool silent = false;
    std::vector<Mix_Chunk*> clips{nullptr}; // handle 0 is no clip
};

MixerAudio::MixerAudio() : impl_(std::make_unique<Impl>()) {}

// Goes in reverse order of opening: playback stops before the chunks it reads are freed, and
// chunks are freed while the mixer is still open.
MixerAudio::~MixerAudio() {
    if (impl_->open) {
        Mix_HaltChannel(-1);
        for (Mix_Chunk* c : impl_->clips) {
            if (c)
                Mix_FreeChunk(c);
        }
        Mix_CloseAudio();
    }
    if (impl_->subsystem)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

namespace {
// 16-bit stereo at 44100 Hz with a buffer of 1024 frames, about 23 ms. The 16 channels, numbered 0
// to 15, limit how many sounds play at once.
bool openMixer() {
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0)
        return false;
    Mix_AllocateChannels(16);
    return true;
}
} // namespace

bool MixerAudio::open() {
    if (impl_->open)
        return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        impl_->subsystem = true;
        impl_->open = openMixer();
    }
    if (!impl_->open) {
        // Copied now, because the SDL calls below can overwrite the error text.
        std::string why = SDL_GetError();
        // No usable device: reopen the subsystem on the dummy driver, which accepts and discards every sound.
        if (impl_->subsystem)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        impl_->subsystem = false;
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
            impl_->subsystem = true;
            impl_->open = openMixer();
        }
        // The override was only for this fallback; a later open tries the real device again.
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        if (!impl_->open) {
            logError(std::string("audio: cannot open even the dummy driver: ") + SDL_GetError());
            return false;
        }
        impl_->silent = true;
        logInfo("audio: no audio device (" + why + "), sounds are muted");
    }
    return true;
}

bool MixerAudio::isOpen() const {
    return impl_->open;
}
bool MixerAudio::silent() const {
    return impl_->silent;
}

std::string MixerAudio::driverName() const {
    const char* d = impl_->subsystem ? SDL_GetCurrentAudioDriver() : nullptr;
    return d ? d : "";
}

// The first clip gets handle 1, since slot 0 is taken. Loading the same path again makes a second
// copy with a new handle, so callers should keep the handle.
int MixerAudio::loadClip(const std::string& path) {
    if (!impl_->open)
        return 0;
    Mix_Chunk* c = Mix_LoadWAV(path.c_str());
    if (!c) {
        logError("audio: cannot load " + path + ": " + Mix_GetError());
        return 0;
    }
    impl_->clips.push_back(c);
    return static_cast<int>(impl_->clips.size() - 1);
}

int MixerAudio::play(int clip, float volume, bool loop) {
    if (!impl_->open || clip <= 0 || clip >= static_cast<int>(impl_->clips.size()))
        return -1;
    // The first -1 asks for any free channel, and the result is -1 when all are busy. A loop count
    // of -1 repeats endlessly, 0 plays once.
    int channel = Mix_PlayChannel(-1, impl_->clips[static_cast<std::size_t>(clip)], loop ? -1 : 0);
    // MIX_MAX_VOLUME is 128, so 0.5 becomes 64 and 1.7 is clamped to 128.
    const int level = static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    // A channel keeps its volume from the previous sound, so it is set on every play. Passing -1
    // would change all channels.
    if (channel >= 0)
        Mix_Volume(channel, level);
    return channel;
}

bool MixerAudio::isPlaying(int channel) const {
    return impl_->open && channel >= 0 && Mix_Playing(channel) != 0;
}

// SDL_mixer takes -1 as every channel, so without the check the result of a failed play would
// silence everything.
void MixerAudio::stop(int channel) {
    if (impl_->open && channel >= 0)
        Mix_HaltChannel(channel);
}

void MixerAudio::stopAll() {
    if (impl_->open)
        Mix_HaltChannel(-1);
}

int MixerAudio::clipCount() const {
    return static_cast<int>(impl_->clips.size()) - 1;
}

} // namespace engine
