#pragma once
// The GL renderer: meshes by name, textures by resource path, materials with a named shader, one directional
// light with an ambient term, a perspective camera, the quality table, and the frame resolved into a
// single-sample framebuffer that screenshots read. It needs a current GL context (Window::open gives one).

#include "engine/core/math.h"
#include "engine/render/shaders.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// One mesh to draw with its material.
struct DrawItem {
    std::string mesh{};    // "die", "table", "tableRim", "cube" (also "box"), "quad" or "background"
    std::string texture{}; // resource path without extension, e.g. "Textures/felt"; empty: white
    std::string shader{kShaderStandard};
    Color color{};
    Vec3 position{};
    Quat rotation{};
    Vec3 scale{1, 1, 1};
};

struct DirectionalLight {
    Vec3 direction{0.35f, -1.0f, 0.45f}; // the way the light travels
    Color color{0.85f, 0.85f, 0.8f, 1};
    Color ambient{0.38f, 0.38f, 0.42f, 1};
};

// What one camera sees. The matrices may mirror (a left-handed camera flips z); the renderer picks the
// front faces to match.
struct SceneView {
    Mat4 view;
    Mat4 projection;
    Vec3 eye{};
    DirectionalLight light;
    Color clear{0.08f, 0.1f, 0.14f, 1};
    std::vector<DrawItem> items{};
};

class TexturePreload;

struct RendererDesc {
    std::vector<std::string> resourceRoots{}; // searched in order for "<root>/<path>.png"
    bool gles = false;                        // the context is GLES 3.0: compile the shaders in that dialect
    int qualityLevel = 2;
    // Textures decoded ahead for it (its window's, started before the GL context); it makes its own if none.
    std::shared_ptr<TexturePreload> preloaded{};
};

struct FrameStats {
    int drawCalls = 0;
    int shadowDrawCalls = 0;
};

class Renderer {
public:
    static std::unique_ptr<Renderer> create(const RendererDesc& desc, std::string* error = nullptr);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Levels 0..6 of the quality table (others are ignored). Multisampling and the shadow map need new
    // framebuffers: with applyExpensiveChanges they are rebuilt at once, otherwise at the start of the next
    // frame, which is the same to the player and never stalls a frame in the middle.
    void setQualityLevel(int level, bool applyExpensiveChanges = false);
    int qualityLevel() const;
    int msaaSamples() const; // in effect for the current frame

    // What a frame holds. A flat frame has nothing in 3D (a menu: only the clear colour and the UI), so it
    // goes straight to the window: no scene framebuffer, no multisampling, no resolve, which at start-up
    // saves building them before the first frame can show.
    enum class FrameKind { Scene, Flat };
    // Starts a frame of the given drawable size: binds the scene framebuffer (the window's for a flat frame)
    // and clears it.
    void beginFrame(int width, int height, Color clear, FrameKind kind = FrameKind::Scene);
    // Draws nothing in a flat frame.
    void drawScene(const SceneView& view);
    // Resolves a multisampled frame into the window's back buffer.
    void endFrame();
    const FrameStats& stats() const;

    // The frame just ended, from the window's back buffer (so before the window swaps), RGBA, top row first.
    std::vector<std::uint8_t> readPixels(int* width, int* height) const;
    bool saveScreenshot(const std::string& path) const;
    // The same with the problem in one phrase (nullopt when written).
    std::optional<std::string> saveScreenshotOrError(const std::string& path) const;
    // The back buffer as PNG bytes, or "" when there is nothing to read.
    std::string screenshotPng() const;

    // Loads these texture resources now, decoding the files side by side on worker threads; the first frame
    // of a scene calls it with every texture the scene names, so that it does not decode them one by one.
    void prefetchTextures(const std::vector<std::string>& paths);

    // Whether a texture resource exists and loaded (loads it on first use).
    bool hasTexture(const std::string& path);
    // The GL name of a texture resource (the white texture when it is missing), for the UI drawing.
    unsigned int glTexture(const std::string& path);

    // Waits until every command sent so far has been carried out (glFinish), for timing.
    void finish();

    // True when both named shaders compiled in the dialect of the context.
    bool shadersReady() const;

private:
    Renderer();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// A right-handed look-at view and a GL perspective projection, for views built without a camera component.
// Gives a 2D texture `levels` halved copies below its full size and samples it from them when drawn smaller;
// a negative `lodBias` keeps the full size (sharper) until the texture is drawn that many halvings smaller.
// Call with the texture's context current and a desktop GL context for the bias.
void buildMipmaps(unsigned texture, int levels, float lodBias = 0);

Mat4 lookAtMatrix(Vec3 eye, Vec3 target, Vec3 up);
Mat4 perspectiveMatrix(float fovYDegrees, float aspect, float zNear, float zFar);

// RGBA pixels, top row first, as PNG bytes ("" when they cannot be encoded).
std::string encodePng(int width, int height, const std::vector<std::uint8_t>& rgba);
// Writes them as a PNG file by the data folder's one writer (engine::platform::writeDataFile): whole or not
// at all, never through a link. Returns the problem in one phrase, or nullopt.
std::optional<std::string> writePng(const std::string& path, int width, int height,
                                    const std::vector<std::uint8_t>& rgba);

} // namespace engine
