#pragma once
// Writes mono 16-bit PCM WAV files at 44.1 kHz.

#include "tools/assets/synth.h"

#include <filesystem>
#include <string>

namespace assetgen {

// Returns an error text, empty on success. Samples outside [-1, 1] are clamped.
std::string writeWav(const std::filesystem::path& path, const Samples& samples);

} // namespace assetgen
