/*
 * Stores a float image row by row and turns it into an 8-bit RGB PNG, dithered from a generator
 * seeded per call, so equal pixels and seed give equal bytes.
 */
#include "tools/assets/image.h"

#include "tools/assets/rng.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stb/stb_image_write.h>

namespace assetgen {

Image::Image(int width, int height, Rgb fill)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, fill) {}

Rgb& Image::wrapped(int x, int y) {
    // The remainder keeps the sign of the dividend: in a 256-wide image, -1 stays -1 here and
    // becomes 255 below.
    x %= width_;
    y %= height_;
    return at(x < 0 ? x + width_ : x, y < 0 ? y + height_ : y);
}

std::string Image::writePng(const std::filesystem::path& path, unsigned seed) const {
    Rng rng(seed);
    std::vector<std::uint8_t> bytes(pixels_.size() * 3);
    auto quantise = [&](float v) {
        float dithered = v * 255.0f + rng.uniform() - 0.5f;
        // Clamp before the cast, since colours may exceed 1: 1.2 gives about 306, which would wrap
        // to 50 in a byte.
        return static_cast<std::uint8_t>(std::clamp(std::lround(dithered), 0l, 255l));
    };
    for (std::size_t i = 0; i < pixels_.size(); ++i) {
        bytes[i * 3 + 0] = quantise(pixels_[i].r);
        bytes[i * 3 + 1] = quantise(pixels_[i].g);
        bytes[i * 3 + 2] = quantise(pixels_[i].b);
    }
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec)
        return "cannot create " + path.parent_path().string() + ": " + ec.message();
    if (stbi_write_png(path.c_str(), width_, height_, 3, bytes.data(), width_ * 3) == 0)
        return "cannot write " + path.string();
    return {};
}

} // namespace assetgen
