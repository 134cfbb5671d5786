// The generated sound clips as the mixer will load them: the WAV format, levels that are loud but never clip,
// clean ends, lengths, and a little of each clip's character (pitch, where its loudness lies), so that a clip
// written to the wrong file or synthesized wrongly shows up here and not only by ear.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979;

// load fills both vectors sample by sample, so they stay the same length, and both are empty when
// the file could not be read. raw keeps the exact integers for the clipping check, while samples
// holds the same values divided by 32768.
struct Clip {
    std::vector<float> samples; // in [-1, 1)
    std::vector<std::int16_t> raw;
    double seconds() const { return static_cast<double>(samples.size()) / kRate; }
};

// Each byte goes through unsigned char first, since a plain char of 0x80 or more could be negative
// and its sign bits would spoil the bytes above it. The bytes 44 AC 00 00 give 0xAC44, which is
// 44100. There is no bounds check: the caller must know that four bytes exist at `at`.
std::uint32_t le32(const std::string& s, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(s[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 3])) << 24;
}
std::uint16_t le16(const std::string& s, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(s[at]) |
                                      static_cast<unsigned char>(s[at + 1]) << 8);
}

// Reads the file and checks that it is the one format the game ships: PCM, mono, 16 bits, 44.1 kHz.
Clip load(const std::string& name) {
    std::string path = std::string(TAMBREL_TEST_ASSETS_DIR) + "/Sounds/" + name;
    std::ifstream file(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    Clip clip;
    // All the fixed offsets read below lie within these 44 bytes, so a shorter file has to leave
    // here. The empty clip it returns is what the callers' ASSERT lines catch.
    if (bytes.size() < 44) {
        ADD_FAILURE() << path << " is missing or too short";
        return clip;
    }
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    // The RIFF size does not count its own field or the tag before it, hence the 8.
    EXPECT_EQ(le32(bytes, 4), bytes.size() - 8);
    EXPECT_EQ(bytes.substr(8, 4), "WAVE");
    EXPECT_EQ(bytes.substr(12, 4), "fmt ");
    // A format chunk of exactly 16 bytes is what puts the data tag at offset 36 and the first
    // sample at 44.
    EXPECT_EQ(le32(bytes, 16), 16u);
    EXPECT_EQ(le16(bytes, 20), 1) << "PCM";
    EXPECT_EQ(le16(bytes, 22), 1) << "mono";
    EXPECT_EQ(le32(bytes, 24), static_cast<std::uint32_t>(kRate));
    EXPECT_EQ(le32(bytes, 28), static_cast<std::uint32_t>(kRate * 2)) << "byte rate";
    EXPECT_EQ(le16(bytes, 32), 2) << "block align";
    EXPECT_EQ(le16(bytes, 34), 16) << "bits per sample";
    EXPECT_EQ(bytes.substr(36, 4), "data");
    std::uint32_t dataBytes = le32(bytes, 40);
    EXPECT_EQ(dataBytes, bytes.size() - 44);
    // The EXPECT lines above do not stop the function, so dataBytes may still be wrong here. The
    // loop therefore ends at whichever comes first, the real end of the file or the declared one,
    // and an odd last byte is dropped.
    for (std::size_t at = 44; at + 1 < bytes.size() && at < 44 + std::size_t{dataBytes}; at += 2) {
        // The cast reads the 16 bits as a signed number: 0xFFFF becomes -1.
        auto v = static_cast<std::int16_t>(le16(bytes, at));
        clip.raw.push_back(v);
        clip.samples.push_back(v / 32768.0f);
    }
    return clip;
}

// Root mean square over the half-open range [from, to). An empty range gives 0 instead of a
// division by zero, and `to` must not exceed the size of s.
double rms(const std::vector<float>& s, std::size_t from, std::size_t to) {
    double sum = 0;
    for (std::size_t i = from; i < to; ++i)
        sum += static_cast<double>(s[i]) * s[i];
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
}

// Where the loudest 10 ms of the clip lie, as a fraction of its length.
double loudestAt(const Clip& clip) {
    // 441 samples. The windows start 220 samples apart, so they overlap by about half and a short
    // peak on the border of one lies well inside the next.
    const std::size_t frame = kRate / 100;
    // Below every possible level, so that even a silent clip selects its first window.
    double best = -1;
    std::size_t bestAt = 0;
    for (std::size_t at = 0; at + frame <= clip.samples.size(); at += frame / 2) {
        double level = rms(clip.samples, at, at + frame);
        if (level > best) {
            best = level;
            bestAt = at;
        }
    }
    // The middle of the window counts, not its start. A clip shorter than one window gets no
    // measurement and an empty one would divide by zero, so callers check the length first.
    return static_cast<double>(bestAt + frame / 2) / static_cast<double>(clip.samples.size());
}

// The strongest frequency between 40 Hz and 4 kHz in a Hann-windowed stretch of about 93 ms from
// `fromSeconds`.
double dominantHz(const Clip& clip, double fromSeconds) {
    constexpr int kWindow = 4096;
    // Starts as zeros, so a stretch that runs past the end of the clip is padded with silence and
    // never read out of range.
    std::vector<double> x(kWindow, 0.0);
    auto from = static_cast<std::size_t>(fromSeconds * kRate);
    for (int i = 0; i < kWindow && from + i < clip.samples.size(); ++i)
        x[i] = clip.samples[from + i] * (0.5 - 0.5 * std::cos(2 * kPi * i / (kWindow - 1)));
    double bestPower = -1, bestHz = 0;
    // A plain Fourier sum, worked out only for the bins of interest. One bin is 44100 / 4096,
    // about 10.8 Hz, and the integer division gives bins 3 to 371, about 32 Hz to 3994 Hz. Results
    // are multiples of that step, so bounds on them need some slack.
    for (int bin = 40 * kWindow / kRate; bin <= 4000 * kWindow / kRate; ++bin) {
        double re = 0, im = 0;
        for (int i = 0; i < kWindow; ++i) {
            re += x[i] * std::cos(2 * kPi * bin * i / kWindow);
            im -= x[i] * std::sin(2 * kPi * bin * i / kWindow);
        }
        if (re * re + im * im > bestPower) {
            bestPower = re * re + im * im;
            bestHz = static_cast<double>(bin) * kRate / kWindow;
        }
    }
    return bestHz;
}

// Each shape selects one loudness check in HaveTheirCharacter: Percussive peaks in the first
// quarter and fades, Swell peaks later on, Held keeps its level through the middle third.
enum class Shape { Percussive, Swell, Held };

struct SoundCase {
    const char* file;
    double minSeconds, maxSeconds;
    Shape shape;
    double minHz = 0, maxHz = 0; // range of the dominant frequency at the start; 0, 0 when not tonal
};

// Both table-driven tests walk these rows, so a new clip gets its checks by being added here. Rows
// without a frequency range skip the pitch check.
const SoundCase kSounds[] = {
    {"select.wav", 0.05, 0.2, Shape::Percussive, 1200, 4000},
    {"deselect.wav", 0.05, 0.25, Shape::Percussive, 400, 1000},
    {"lift.wav", 0.2, 0.8, Shape::Swell},
    {"fanfare.wav", 0.8, 2.0, Shape::Held, 400, 700},
    {"bankrot.wav", 1.2, 2.5, Shape::Held, 200, 260},
    {"nula.wav", 0.1, 0.6, Shape::Percussive, 40, 160},
    {"next.wav", 0.4, 1.5, Shape::Percussive, 600, 1200},
    {"applause.wav", 1.2, 2.5, Shape::Held},
    {"roll.wav", 0.08, 0.4, Shape::Percussive},
};

TEST(GeneratedSounds, AreLoudNeverClipAndEndCleanly) {
    for (const SoundCase& c : kSounds) {
        SCOPED_TRACE(c.file);
        Clip clip = load(c.file);
        // front() and back() below are undefined on an empty vector, so a clip that failed to load
        // must stop the test here.
        ASSERT_FALSE(clip.samples.empty());
        EXPECT_GE(clip.seconds(), c.minSeconds);
        EXPECT_LE(clip.seconds(), c.maxSeconds);

        int peak = 0, railHits = 0;
        for (std::int16_t v : clip.raw) {
            peak = std::max(peak, std::abs(static_cast<int>(v)));
            // Counts both -32768 and -32767, the latter being the lowest value when a synthesizer
            // scales symmetrically by 32767.
            railHits += (v >= 32767 || v <= -32767) ? 1 : 0;
        }
        EXPECT_EQ(railHits, 0) << "clipped";
        EXPECT_GT(peak, 0.8 * 32767) << "normalised close to full scale";
        EXPECT_LT(peak, 0.95 * 32767) << "with headroom";
        EXPECT_GT(rms(clip.samples, 0, clip.samples.size()), 0.03) << "audible";

        double mean = 0;
        for (float s : clip.samples)
            mean += s;
        EXPECT_LT(std::fabs(mean / static_cast<double>(clip.samples.size())), 0.01) << "DC offset";
        // A clip that starts or stops away from zero clicks.
        EXPECT_LT(std::fabs(clip.samples.front()), 0.02f);
        EXPECT_LT(std::fabs(clip.samples.back()), 0.02f);
    }
}

TEST(GeneratedSounds, HaveTheirCharacter) {
    for (const SoundCase& c : kSounds) {
        SCOPED_TRACE(c.file);
        Clip clip = load(c.file);
        // Enough samples, over 2205, for the 441-sample windows of loudestAt and for the quarters
        // and thirds below.
        ASSERT_GT(clip.seconds(), 0.05);
        double loudest = loudestAt(clip);
        switch (c.shape) {
        case Shape::Percussive:
            EXPECT_LT(loudest, 0.25) << "struck: loudest at the start";
            EXPECT_LT(rms(clip.samples, clip.samples.size() * 3 / 4, clip.samples.size()),
                      0.2 * rms(clip.samples, 0, clip.samples.size() / 4))
                << "and dying away";
            break;
        case Shape::Swell:
            EXPECT_GT(loudest, 0.35) << "builds up";
            EXPECT_LT(loudest, 0.9);
            break;
        case Shape::Held:
            EXPECT_GT(rms(clip.samples, clip.samples.size() / 3, clip.samples.size() * 2 / 3),
                      0.25 * rms(clip.samples, 0, clip.samples.size() / 3))
                << "sustained beyond its first third";
            break;
        }
        if (c.maxHz > 0) {
            // Starts at sample 220 and spans 93 ms. A clip as short as 0.05 s is padded with zeros
            // there.
            double hz = dominantHz(clip, 0.005);
            EXPECT_GE(hz, c.minHz);
            EXPECT_LE(hz, c.maxHz);
        }
    }
}

TEST(GeneratedSounds, FanfareClimbsAndBankruptcySinks) {
    Clip fanfare = load("fanfare.wav");
    // The late window runs from 0.6 s to about 0.69 s, so this length keeps it filled with real
    // samples.
    ASSERT_GT(fanfare.seconds(), 0.8);
    EXPECT_GT(dominantHz(fanfare, 0.6), 1.5 * dominantHz(fanfare, 0.005));

    Clip bankrot = load("bankrot.wav");
    // Stricter than the 1.2 s in the table: the late window then starts after 1.25 s, well clear
    // of the early one at 0.05 s.
    ASSERT_GT(bankrot.seconds(), 1.6);
    EXPECT_LT(dominantHz(bankrot, bankrot.seconds() - 0.35), 0.9 * dominantHz(bankrot, 0.05));
}

TEST(GeneratedSounds, SelectIsHigherThanDeselect) {
    Clip select = load("select.wav"), deselect = load("deselect.wav");
    ASSERT_FALSE(select.samples.empty());
    ASSERT_FALSE(deselect.samples.empty());
    // The table alone would let 1200 Hz and 1000 Hz pass; the ratio asks for a difference that is
    // easy to hear.
    EXPECT_GT(dominantHz(select, 0.005), 1.5 * dominantHz(deselect, 0.005));
}

} // namespace
