/*
 * Builds a whole WAV file in memory, a 44-byte header followed by the samples, then writes it out
 * in one call. The byte helpers append to one string, so the order of the calls is the file's
 * layout.
 */
#include "tools/assets/wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace assetgen {

namespace {

// WAV is little-endian whatever the host is, so every field is written byte by byte.
void put16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}

void put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

} // namespace

std::string writeWav(const std::filesystem::path& path, const Samples& samples) {
    constexpr std::uint16_t kChannels = 1, kBits = 16;
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * sizeof(std::int16_t));
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // The RIFF size leaves out the first 8 bytes, the tag and this field: 44 - 8 = 36, plus the
    // data.
    put32(out, 36 + dataBytes);
    out += "WAVE";
    out += "fmt ";
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, kChannels);
    put32(out, kSampleRate);
    put32(out, kSampleRate * kChannels * kBits / 8);
    put16(out, kChannels * kBits / 8);
    put16(out, kBits);
    out += "data";
    put32(out, dataBytes);
    for (float s : samples) {
        // Clamping first keeps the rounded value within 16 bits: 1 gives 32767 and -1 gives
        // -32767.
        long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }

    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec)
        return "cannot create " + path.parent_path().string() + ": " + ec.message();
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    // A failed open also leaves the stream in a failed state, so this check reports both.
    if (!file)
        return "cannot write " + path.string();
    return {};
}

} // namespace assetgen
