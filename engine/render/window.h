#pragma once
// The SDL window with its GL context. Offscreen (asked for, or forced when there is no display) it uses SDL's
// offscreen driver, whose EGL context renders the same pixels with no X server, so screenshots work anywhere.

#include <memory>
#include <string>

namespace engine {

struct WindowDesc {
    std::string title = "Tambrel";
    int width = 1280; // landscape 16:9
    int height = 720;
    bool fullscreen = false;
    bool offscreen = false;
    bool hidden = false;
    bool gles = false; // a GLES 3.0 context instead of GL 3.3 core (checks the mobile dialect of the shaders)
    // Offscreen: the largest size a later resize may take (its surface cannot grow); 0: the opening size.
    int roomWidth = 0;
    int roomHeight = 0;
};

class Window {
public:
    // Opens the window and makes its context current; on failure returns null and sets `error`.
    static std::unique_ptr<Window> open(const WindowDesc& desc, std::string* error = nullptr);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Size of the drawable in pixels.
    int width() const;
    int height() const;
    bool offscreen() const { return offscreen_; }
    bool gles() const { return gles_; }
    void swap();
    void setFullscreen(bool on);
    // Asks for a new window size in points (a person dragging its border does the same).
    void setSize(int width, int height);

    // For the engine's own glue (ImGui's SDL backend, the event pump): the SDL_Window* and SDL_GLContext.
    void* sdlWindow() const { return window_; }
    void* glContext() const { return context_; }
    unsigned int windowId() const;

    // True when neither an X nor a Wayland display is named in the environment.
    static bool noDisplay();

private:
    Window() = default;
    void* window_ = nullptr;
    void* context_ = nullptr;
    bool offscreen_ = false;
    bool gles_ = false;
};

} // namespace engine
