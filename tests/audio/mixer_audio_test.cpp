/*
 * Checks sound output without needing a sound card, by choosing SDL's audio driver through the
 * environment before the device is opened. The first tests drive MixerAudio directly with a small
 * WAV written on the spot: the fallback when no device exists, bad clips, and use before opening.
 * The last one goes a level higher and plays AudioSource objects through a MixerBackend registered
 * as the global backend.
 */
#include "engine/audio/mixer_audio.h"
#include "engine/core/log.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

using namespace engine;

namespace {

// A 0.1 s mono 16-bit WAV of a quiet square wave.
std::string writeWav(const std::string& name) {
    auto path = (std::filesystem::temp_directory_path() / name).string();
    std::ofstream f(path, std::ios::binary);
    // 2205 samples, so 4410 bytes of data and a RIFF size of 36 + 4410 = 4446.
    const std::uint32_t rate = 22050, samples = rate / 10, bytes = samples * 2;
    // Writes the bytes in the host's order, which is WAV's order on a little-endian machine.
    auto u32 = [&](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF", 4);
    u32(36 + bytes);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(bytes);
    // The sign flips every 50 samples, a period of 100, which makes about 220 Hz.
    for (std::uint32_t i = 0; i < samples; ++i)
        u16(static_cast<std::uint16_t>((i / 50) % 2 ? 2000 : -2000));
    return path;
}

// Sets the driver for the length of a scope. Declare it before the audio object, so that the
// variable is in place when the device opens.
struct DriverEnv {
    explicit DriverEnv(const char* driver) { setenv("SDL_AUDIODRIVER", driver, 1); }
    ~DriverEnv() { unsetenv("SDL_AUDIODRIVER"); }
};

TEST(MixerAudio, NoDeviceFallsBackToTheDummyDriverAndPlaysSilently) {
    DriverEnv env("no-such-audio-driver");
    LogCapture log;
    MixerAudio audio;
    ASSERT_TRUE(audio.open());
    EXPECT_TRUE(audio.silent());
    EXPECT_EQ(audio.driverName(), "dummy");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Info);
    EXPECT_NE(log.lines()[0].text.find("no audio device"), std::string::npos);

    int clip = audio.loadClip(writeWav("tambrel-audio-test.wav"));
    ASSERT_GT(clip, 0);
    // Channel 0 is valid and -1 means nothing plays, whereas for clips 0 is the failure value.
    int channel = audio.play(clip, 0.5f);
    EXPECT_GE(channel, 0);
    EXPECT_TRUE(audio.isPlaying(channel));
    audio.stopAll();
    EXPECT_FALSE(audio.isPlaying(channel));
}

TEST(MixerAudio, BadClipsAreLoggedAndPlayNothing) {
    DriverEnv env("dummy");
    MixerAudio audio;
    ASSERT_TRUE(audio.open());
    EXPECT_FALSE(audio.silent()) << "the dummy driver asked for is not a fallback";
    // Captures from here on, so that the one error counted belongs to the load.
    LogCapture log;
    EXPECT_EQ(audio.loadClip("/nonexistent/roll.wav"), 0);
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_EQ(audio.play(0, 1.0f), -1);
    EXPECT_EQ(audio.play(42, 1.0f), -1);
    EXPECT_EQ(audio.clipCount(), 0);
}

TEST(MixerAudio, UnopenedAudioIgnoresEverything) {
    MixerAudio audio;
    EXPECT_FALSE(audio.isOpen());
    // The file is a good one, so the 0 can only come from the audio not being open.
    EXPECT_EQ(audio.loadClip(writeWav("tambrel-audio-test2.wav")), 0);
    EXPECT_EQ(audio.play(1, 1.0f), -1);
}

} // namespace

#include "engine/audio/mixer_backend.h"
#include "engine/core/resources.h"

namespace {

TEST(MixerBackend, PlaysSourcesByResourcePathAndReportsAMissingClipOnce) {
    const engine::ResourceRootsScope roots({TAMBREL_GENERATED_RESOURCES_DIR});
    DriverEnv env("dummy");
    engine::MixerBackend backend;
    engine::setAudioBackend(&backend);
    engine::AudioSource roll;
    // The path has neither root nor extension; the resource roots set above supply the place to
    // look.
    roll.clip = "Sounds/roll";
    roll.volume = 0.8f;
    roll.play();
    EXPECT_TRUE(roll.isPlaying());
    roll.stop();
    EXPECT_FALSE(roll.isPlaying());

    engine::LogCapture log;
    engine::AudioSource missing;
    missing.clip = "Sounds/none";
    missing.play();
    // The second play must fail silently: the error count stays at one.
    missing.play();
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_FALSE(missing.isPlaying());
    // The backend is a local object, so the global pointer has to be cleared before it goes out of
    // scope.
    engine::setAudioBackend(nullptr);
}

} // namespace
