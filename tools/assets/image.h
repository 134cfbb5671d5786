#pragma once
// An RGB image in floating point (0..1 per channel), written as an 8-bit PNG.

#include <filesystem>
#include <string>
#include <vector>

namespace assetgen {

struct Rgb {
    float r = 0, g = 0, b = 0;
    friend Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
    friend Rgb operator-(Rgb a, Rgb b) { return {a.r - b.r, a.g - b.g, a.b - b.b}; }
    friend Rgb operator*(Rgb a, float s) { return {a.r * s, a.g * s, a.b * s}; }
    friend Rgb operator*(Rgb a, Rgb b) { return {a.r * b.r, a.g * b.g, a.b * b.b}; }
};

inline Rgb mix(Rgb a, Rgb b, float t) {
    return a + (b - a) * t;
}

class Image {
public:
    Image(int width, int height, Rgb fill = {});

    int width() const { return width_; }
    int height() const { return height_; }
    Rgb& at(int x, int y) { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
    const Rgb& at(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
    // Coordinates wrap around, for textures that must tile.
    Rgb& wrapped(int x, int y);

    // Quantises to 8 bits with a little dither, so smooth gradients show no bands, and writes a PNG.
    // Returns an error text, empty on success.
    std::string writePng(const std::filesystem::path& path, unsigned seed) const;

private:
    int width_, height_;
    std::vector<Rgb> pixels_;
};

} // namespace assetgen
