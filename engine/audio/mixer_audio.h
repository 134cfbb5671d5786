#pragma once
// Sound through SDL2_mixer. Clips are WAV files loaded once and played on free channels. With no audio device
// the mixer is reopened on SDL's dummy driver, so the game goes on silently instead of failing.

#include <memory>
#include <string>

namespace engine {

class MixerAudio {
public:
    MixerAudio();
    ~MixerAudio();
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    // Opens the device (or the dummy driver). False only when even the dummy driver cannot be opened; every
    // other call is then a silent no-op.
    bool open();
    bool isOpen() const;
    // True when the real device failed and the dummy driver plays instead.
    bool silent() const;
    std::string driverName() const;

    // Loads a WAV clip; returns its handle (0 when it cannot be read, which is logged).
    int loadClip(const std::string& path);
    // Plays the clip once (or looping) at volume 0..1; returns the channel or -1.
    int play(int clip, float volume, bool loop = false);
    void stop(int channel);
    bool isPlaying(int channel) const;
    void stopAll();
    int clipCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
