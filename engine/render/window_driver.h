#pragma once
// The frame driver of the game in a window: SDL events become pointer and key input, real time drives the
// frames, the renderer draws the scene's camera view, meshes and UI widgets, and ImGui's draw data goes on
// top. When nothing on screen changes and no input comes, it stops redrawing and waits for events between
// frames, which keeps a still table cheap on the battery.

#include "engine/app/frame_driver.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

struct WindowDriverOptions {
    Vec2 size{1280, 720};
    std::string title = "Tambrel";
    bool fullscreen = false;
    bool offscreen = false; // forced when there is no display
    Vec2 offscreenRoom{};   // offscreen: the largest size a later resize() may take (0: the opening size)
    std::string screenshotPath{}; // written at frame screenshotFrames, when set
    int screenshotFrames = 0;     // quit after this frame (0: run until closed)
    int qualityLevel = 2;
    bool idleWait = true;                    // off: draw every frame (benchmarks)
    bool audio = true;                       // install the SDL_mixer backend for the sound sources
    std::vector<std::string> textureHints{}; // decoded while the window opens: the first scene's textures
};

class WindowDriver final : public FrameDriver {
public:
    // Null (with the reason logged) when no window or GL context can be had.
    static std::unique_ptr<WindowDriver> create(const WindowDriverOptions& options);
    ~WindowDriver() override;

    bool pollEvents(Input& input) override;
    float frameSeconds() override;
    Vec2 screenSize() const override;
    void present(App& app) override;
    bool screenshot(const std::string& path, std::string& error) override;
    bool headless() const override { return false; }

    // Waits until the GPU has finished the frames sent so far (for timing).
    void finish();
    // Frames drawn and frames skipped as still, since the start.
    long long framesDrawn() const;
    long long framesSkipped() const;
    // The pixels of the last frame drawn, RGBA rows from the top (what screenshot() writes, without a file).
    std::vector<unsigned char> pixels(int* width, int* height) const;
    // While not drawing, frames still take input and run the game and its UI pass, but nothing is drawn:
    // an app whose window is in the background, or a run that needs the pictures of a few frames only.
    void setDrawing(bool drawing);
    // Resizes the window, as dragging its border does; the next frame sees the new size.
    void resize(Vec2 size);
    void setQualityLevel(int level, bool applyExpensiveChanges);
    int qualityLevel() const;

private:
    WindowDriver();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Registers the window driver as the runner's window mode with these options (the size comes from --screen).
void useWindowDriver(const WindowDriverOptions& options);

} // namespace engine
