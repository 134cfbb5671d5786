#pragma once
// Texture files, decoded off the GL thread. A texture is "<path>.png" under the first resource root that has
// it; decoding makes the whole mipmap chain too (box-filtered), so the GL thread only uploads. Images are
// decoded as RGBA, rows as they come from the file (texture y 0 is the top of the image).
//
// Preloading starts decoding a scene's textures before the GL context exists, so that the two overlap at
// start-up; the renderer takes what is ready, or waits for what is still being decoded, when the scene first
// shows, and decodes anything else itself.

#include <cstddef>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct DecodedTexture {
    std::string file;  // empty: no root has the file
    std::string error; // why the file could not be read, when it exists
    int width = 0, height = 0;
    struct Level {
        int width, height;
        std::size_t offset; // into pixels
    };
    std::vector<Level> levels; // level 0 first, down to 1×1
    std::vector<unsigned char> pixels;

    bool ok() const { return !levels.empty(); }
    const unsigned char* level(std::size_t i) const { return pixels.data() + levels[i].offset; }
};

// "<path>.png" under the first root that has it, or empty.
std::string textureFile(const std::vector<std::string>& roots, std::string_view path);
// Reads and decodes a file, with its mipmap chain.
DecodedTexture decodeTexture(const std::string& file);

// Textures decoded ahead on a few worker threads, waiting in memory until taken. The window that starts
// them owns them, and its renderer takes from them: nothing of one window's preloading reaches another.
class TexturePreload {
public:
    TexturePreload() = default;
    // Waits for the decoding still running.
    ~TexturePreload();
    TexturePreload(const TexturePreload&) = delete;
    TexturePreload& operator=(const TexturePreload&) = delete;

    // Starts decoding these textures (resource paths, resolved as textureFile does), in order; files already
    // preloaded and not yet taken are skipped.
    void preload(const std::vector<std::string>& roots, const std::vector<std::string>& paths);
    // A preloaded file (as textureFile names it), waiting for its decoding to end if it is still running;
    // nothing when it was not preloaded.
    std::optional<DecodedTexture> take(std::string_view file);
    // Forgets the preloaded textures nobody took (waiting for any still being decoded), freeing their memory.
    void drop();

private:
    std::mutex mutex_;
    std::map<std::string, std::future<DecodedTexture>, std::less<>> jobs_; // by file
    std::vector<std::future<void>> lanes_;                                 // waited for when dropped
};

} // namespace engine
