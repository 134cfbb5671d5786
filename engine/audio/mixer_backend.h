#pragma once
// The AudioBackend that really plays: each AudioSource's clip is loaded from its resource path on first play
// and played on a free channel at the source's volume. A source remembers its channel so that it can be
// stopped or asked whether it still plays.

#include "engine/audio/audio_source.h"
#include "engine/audio/mixer_audio.h"

#include <future>
#include <map>
#include <string>

namespace engine {

class MixerBackend final : public AudioBackend {
public:
    // Opens the device, or the dummy driver when there is none (one info line says so), on a thread of its
    // own: probing the sound drivers takes about a tenth of a second that the first frame need not wait for.
    // The first play waits for it.
    MixerBackend();
    ~MixerBackend() override;

    void play(AudioSource& source) override;
    void stop(AudioSource& source) override;
    bool isPlaying(const AudioSource& source) const override;

    MixerAudio& audio() {
        ready();
        return audio_;
    }

private:
    void ready() const;
    int clipFor(const std::string& path);
    MixerAudio audio_;
    mutable std::future<void> opening_;
    std::map<std::string, int> clips_;
    std::map<const AudioSource*, int> channels_;
};

} // namespace engine
