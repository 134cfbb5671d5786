#include "engine/render/texture_files.h"

#include <algorithm>
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <stb_image.h>
#include <system_error>

namespace engine {

std::string textureFile(const std::vector<std::string>& roots, std::string_view path) {
    if (path.empty())
        return {};
    // PNG, or JPEG where a download's size counts (the web page's copy of the generated textures).
    for (const auto& root : roots) {
        for (const char* ext : {".png", ".jpg"}) {
            std::string file = root + "/" + std::string(path) + ext;
            std::error_code ec;
            if (std::filesystem::is_regular_file(file, ec))
                return file;
        }
    }
    return {};
}

namespace {

// Each level from the one above by averaging 2×2 blocks. A halved size rounds down, so on odd sizes the last
// row or column is left out; a level one pixel wide or tall averages its one column or row with itself.
void buildMipmaps(DecodedTexture& t) {
    std::size_t total = 0;
    for (int w = t.width, h = t.height;;) {
        t.levels.push_back({w, h, total});
        total += static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
        if (w == 1 && h == 1)
            break;
        w = std::max(1, w / 2), h = std::max(1, h / 2);
    }
    t.pixels.resize(total);
    for (std::size_t i = 1; i < t.levels.size(); ++i) {
        const auto& up = t.levels[i - 1];
        const auto& lv = t.levels[i];
        const unsigned char* src = t.pixels.data() + up.offset;
        unsigned char* dst = t.pixels.data() + lv.offset;
        const std::size_t srcRow = static_cast<std::size_t>(up.width) * 4;
        for (int y = 0; y < lv.height; ++y) {
            const unsigned char* r0 = src + static_cast<std::size_t>(std::min(2 * y, up.height - 1)) * srcRow;
            const unsigned char* r1 =
                src + static_cast<std::size_t>(std::min(2 * y + 1, up.height - 1)) * srcRow;
            unsigned char* out = dst + static_cast<std::size_t>(y) * static_cast<std::size_t>(lv.width) * 4;
            for (int x = 0; x < lv.width; ++x) {
                const std::size_t x0 = static_cast<std::size_t>(std::min(2 * x, up.width - 1)) * 4;
                const std::size_t x1 = static_cast<std::size_t>(std::min(2 * x + 1, up.width - 1)) * 4;
                for (std::size_t c = 0; c < 4; ++c)
                    out[static_cast<std::size_t>(x) * 4 + c] = static_cast<unsigned char>(
                        (r0[x0 + c] + r0[x1 + c] + r1[x0 + c] + r1[x1 + c] + 2) / 4);
            }
        }
    }
}

} // namespace

DecodedTexture decodeTexture(const std::string& file) {
    DecodedTexture t;
    t.file = file;
    if (file.empty())
        return t;
    int n = 0;
    unsigned char* px = stbi_load(file.c_str(), &t.width, &t.height, &n, 4);
    if (!px) {
        t.error = stbi_failure_reason() ? stbi_failure_reason() : "unreadable";
        return t;
    }
    // Level 0 goes in first, then the chain is filled in after it.
    const std::size_t base = static_cast<std::size_t>(t.width) * static_cast<std::size_t>(t.height) * 4;
    t.pixels.reserve(base + base / 3 + 64);
    t.pixels.assign(px, px + base);
    stbi_image_free(px);
    buildMipmaps(t);
    return t;
}

namespace {

// Three lanes of decoding at a time: most of the gain, without a decoder per core fighting the GL set-up for
// them. Files go to the lanes in the order asked for, so the first ones needed are the first ready.
constexpr std::size_t kLanes = 3;

// Never throws: a file that cannot be decoded (memory too) is a texture with an error, which the renderer
// reports and draws white.
DecodedTexture decodeQuietly(const std::string& file) {
    try {
        return decodeTexture(file);
    } catch (const std::exception& e) {
        DecodedTexture t;
        t.file = file;
        t.error = e.what();
        return t;
    }
}

} // namespace

TexturePreload::~TexturePreload() {
    drop();
}

void TexturePreload::preload(const std::vector<std::string>& roots, const std::vector<std::string>& paths) {
    std::lock_guard lock(mutex_);
    std::vector<std::vector<std::pair<std::string, std::promise<DecodedTexture>>>> lanes(kLanes);
    std::size_t next = 0;
    for (const auto& path : paths) {
        std::string file = textureFile(roots, path);
        if (file.empty() || jobs_.count(file))
            continue; // a missing file is reported when a scene asks for it
        std::promise<DecodedTexture> promise;
        jobs_.emplace(file, promise.get_future());
        lanes[next++ % kLanes].emplace_back(file, std::move(promise));
    }
    for (auto& lane : lanes) {
        if (lane.empty())
            continue;
        auto work = [lane = std::move(lane)]() mutable {
            for (auto& [file, promise] : lane)
                promise.set_value(decodeQuietly(file));
        };
#ifdef __EMSCRIPTEN__
        work(); // a page has no threads
        continue;
#endif
        try {
            lanes_.push_back(std::async(std::launch::async, std::move(work)));
        } catch (const std::system_error&) {
            // No thread to be had: these files are decoded when they are taken instead.
            work();
        }
    }
}

std::optional<DecodedTexture> TexturePreload::take(std::string_view file) {
    std::future<DecodedTexture> job;
    {
        std::lock_guard lock(mutex_);
        auto it = jobs_.find(file);
        if (it == jobs_.end())
            return std::nullopt;
        job = std::move(it->second);
        jobs_.erase(it);
    }
    return job.get();
}

void TexturePreload::drop() {
    std::map<std::string, std::future<DecodedTexture>, std::less<>> left;
    std::vector<std::future<void>> lanes;
    {
        std::lock_guard lock(mutex_);
        left.swap(jobs_);
        lanes.swap(lanes_);
    }
    for (auto& lane : lanes)
        lane.wait();
}

} // namespace engine
