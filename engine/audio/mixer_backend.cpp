/*
 * Connects AudioSource objects to the mixer: a source's path becomes a clip handle, loaded once,
 * and the channel it plays on is remembered under the source's address. The device opens in the
 * background, so each public operation calls ready() before touching the mixer.
 */
#include "engine/audio/mixer_backend.h"

#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace engine {

#ifdef __EMSCRIPTEN__
// A page has no threads: the device opens when it is first needed.
MixerBackend::MixerBackend() : opening_(std::async(std::launch::deferred, [this] { audio_.open(); })) {}
#else
// The task uses audio_, which is declared before opening_ and so is already constructed when the
// thread starts.
MixerBackend::MixerBackend() : opening_(std::async(std::launch::async, [this] { audio_.open(); })) {}
#endif

// get() leaves the future invalid, so only the first call waits. Whether the device opened is not
// passed on; play() asks isOpen().
void MixerBackend::ready() const {
    if (opening_.valid())
        opening_.get();
}

MixerBackend::~MixerBackend() {
    ready();
    // Uninstalls itself only while it is still the installed backend, so one set later stays in
    // place.
    if (installedAudioBackend() == this)
        setAudioBackend(nullptr);
}

// Failures are cached as handle 0, which the mixer refuses to play, so a missing sound is not
// looked up again.
int MixerBackend::clipFor(const std::string& path) {
    auto it = clips_.find(path);
    if (it != clips_.end())
        return it->second;
    int clip = 0;
    if (auto file = Resources::resolve(path, ResourceKind::Sound))
        clip = audio_.loadClip(*file);
    else
        logError("audio: sound \"" + path + "\" not found");
    clips_[path] = clip; // a missing clip is reported once
    return clip;
}

void MixerBackend::play(AudioSource& source) {
    ready();
    if (source.clip.empty() || !audio_.isOpen())
        return;
    int clip = clipFor(source.clip);
    int channel = audio_.play(clip, source.volume, source.loop);
    // If A's sound ended on channel 3 and B now gets channel 3, A's entry must go, or A.stop()
    // would cut off B's sound.
    if (channel >= 0) {
        // A channel now playing for this source no longer plays for any other.
        for (auto it = channels_.begin(); it != channels_.end();) {
            if (it->second == channel)
                it = channels_.erase(it);
            else
                ++it;
        }
        channels_[&source] = channel;
    }
}

void MixerBackend::stop(AudioSource& source) {
    ready();
    auto it = channels_.find(&source);
    if (it == channels_.end())
        return;
    audio_.stop(it->second);
    channels_.erase(it);
}

// An entry stays after its sound has ended, so the mixer is asked as well.
bool MixerBackend::isPlaying(const AudioSource& source) const {
    ready();
    auto it = channels_.find(&source);
    return it != channels_.end() && audio_.isPlaying(it->second);
}

} // namespace engine
