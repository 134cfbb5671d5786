#pragma once
// The AudioBackend that really plays: each AudioSource's clip is loaded from its resource path on first play
// and played on a free channel at the source's volume. A source remembers its channel so that it can be
// stopped or asked whether it still plays.

#include <map>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/audio/mixer_audio.h"

namespace engine {

class MixerBackend final : public AudioBackend {
public:
    // Opens the device, or the dummy driver when there is none (one info line says so).
    MixerBackend();
    ~MixerBackend() override;

    void play(AudioSource& source) override;
    void stop(AudioSource& source) override;
    bool isPlaying(const AudioSource& source) const override;

    MixerAudio& audio() { return audio_; }

private:
    int clipFor(const std::string& path);
    MixerAudio audio_;
    std::map<std::string, int> clips_;
    std::map<const AudioSource*, int> channels_;
};

} // namespace engine
