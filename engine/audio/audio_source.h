#pragma once
// A sound source: a clip by resource path and a volume. play() goes to the AudioBackend; the default one
// only records what was played, so headless runs and tests can check that a sound played. The sound
// side installs a backend that really plays.

#include "engine/core/component.h"
#include "engine/core/component_settings.h"
#include "engine/core/game_object.h"

#include <string>
#include <utility>
#include <vector>

namespace engine {

class AudioSource;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void play(AudioSource& source) = 0;
    virtual void stop(AudioSource& source) { (void)source; }
    virtual bool isPlaying(const AudioSource& source) const {
        (void)source;
        return false;
    }
};

// Keeps every play in memory.
class RecordingAudioBackend : public AudioBackend {
public:
    struct Play {
        std::string clip;
        float volume = 1;
        std::string object; // name of the source's object, "" for a source on its own
    };
    void play(AudioSource& source) override;
    const std::vector<Play>& plays() const { return plays_; }
    int count(const std::string& clip) const {
        int n = 0;
        for (const auto& p : plays_) {
            n += p.clip == clip ? 1 : 0;
        }
        return n;
    }
    void clear() { plays_.clear(); }

private:
    std::vector<Play> plays_;
};

inline RecordingAudioBackend& recordingAudioBackend() {
    static RecordingAudioBackend backend;
    return backend;
}
inline AudioBackend*& installedAudioBackend() {
    static AudioBackend* backend = nullptr;
    return backend;
}
// The backend in use: the installed one, else the recording one.
inline AudioBackend& audioBackend() {
    return installedAudioBackend() ? *installedAudioBackend() : recordingAudioBackend();
}
// nullptr restores the recording backend.
inline void setAudioBackend(AudioBackend* backend) {
    installedAudioBackend() = backend;
}

class AudioSource : public Component {
public:
    std::string clip; // resource path of a sound, e.g. "Sounds/roll"
    float volume = 1; // 0..1
    bool loop = false;

    void play() { audioBackend().play(*this); }
    void stop() { audioBackend().stop(*this); }
    bool isPlaying() const { return audioBackend().isPlaying(*this); }

    // Settings: clip (a sound resource path), volume, loop.
    void configure(ComponentSettings& s) override {
        s.readResource("clip", clip, ResourceKind::Sound);
        s.read("volume", volume);
        s.read("loop", loop);
    }
};

inline void RecordingAudioBackend::play(AudioSource& source) {
    plays_.push_back({source.clip, source.volume, source.gameObject() ? source.gameObject()->name() : ""});
}

} // namespace engine
