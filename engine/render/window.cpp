#include "engine/render/window.h"

#include "engine/core/log.h"
#include "engine/platform/services.h"

#include <SDL.h>
#include <algorithm>
#include <cstdlib>

namespace engine {

bool Window::noDisplay() {
#ifdef __EMSCRIPTEN__
    return false; // a page always has its canvas
#endif
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (!x || !*x) && (!w || !*w);
}

std::unique_ptr<Window> Window::open(const WindowDesc& desc, std::string* error) {
    auto fail = [&](const std::string& what) -> std::unique_ptr<Window> {
        if (error)
            *error = what + ": " + SDL_GetError();
        return nullptr;
    };
    bool offscreen = desc.offscreen || noDisplay();
    if (offscreen)
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    // SDL turns the screen saver off for its windows; the screen-awake service decides instead.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // A phone holds the table sideways: the platform is asked for either landscape orientation. Desktop
    // windows ignore the hint and take any size.
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return fail("cannot start SDL video");
    platform::applySleepTimeout();

    std::unique_ptr<Window> w(new Window());
    w->offscreen_ = offscreen;
    w->gles_ = desc.gles;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        desc.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, desc.gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The scene is drawn into the renderer's own framebuffer (multisampled or not, so quality can change
    // without a new window) and only its colour comes here: a depth buffer here would be unused memory.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (desc.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (desc.hidden)
        flags |= SDL_WINDOW_HIDDEN;
    // Offscreen, the drawing surface keeps the size the window had when it was made; made at the room asked
    // for and the window then set to its size, a later resize within that room still draws whole frames.
    const int surfaceW = offscreen ? std::max(desc.width, desc.roomWidth) : desc.width;
    const int surfaceH = offscreen ? std::max(desc.height, desc.roomHeight) : desc.height;
    SDL_Window* sw = SDL_CreateWindow(desc.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      surfaceW, surfaceH, flags);
    if (!sw) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail("cannot open a window");
    }
    w->window_ = sw;
    SDL_GLContext ctx = SDL_GL_CreateContext(sw);
    if (!ctx)
        return fail(desc.gles ? "cannot create a GLES 3.0 context" : "cannot create a GL 3.3 core context");
    w->context_ = ctx;
    SDL_GL_MakeCurrent(sw, ctx);
    if (surfaceW != desc.width || surfaceH != desc.height)
        SDL_SetWindowSize(sw, desc.width, desc.height);
    // Virtual displays refuse swap intervals; that only costs vsync.
    if (SDL_GL_SetSwapInterval(1) != 0)
        SDL_ClearError();
    return w;
}

Window::~Window() {
    if (context_)
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) {
        SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

void Window::setSize(int width, int height) {
    SDL_SetWindowSize(static_cast<SDL_Window*>(window_), width, height);
}

int Window::width() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &w, &h);
    return w;
}

int Window::height() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &w, &h);
    return h;
}

void Window::swap() {
    SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_));
}

void Window::setFullscreen(bool on) {
    SDL_SetWindowFullscreen(static_cast<SDL_Window*>(window_), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

unsigned int Window::windowId() const {
    return SDL_GetWindowID(static_cast<SDL_Window*>(window_));
}

} // namespace engine
