#include "engine/render/window_driver.h"

#include "engine/app/app.h"
#include "engine/app/runner.h"
#include "engine/audio/mixer_backend.h"
#include "engine/core/camera.h"
#include "engine/core/log.h"
#include "engine/core/mesh_renderer.h"
#include "engine/core/resources.h"
#include "engine/gui/gui.h"
#include "engine/platform/data_file.h"
#include "engine/platform/platform.h"
#include "engine/platform/services.h"
#include "engine/render/quality.h"
#include "engine/render/renderer.h"
#include "engine/render/texture_files.h"
#include "engine/render/ui_draw.h"
#include "engine/render/window.h"
#include "engine/ui/graphic.h"

#include <SDL.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <malloc.h>
#include <thread>
#include <unistd.h>

#ifdef __EMSCRIPTEN__
// A page's memory only grows: there is nothing to hand back.
static int malloc_trim(std::size_t) {
    return 0;
}
#endif

namespace engine {
namespace {

constexpr double kActiveFrame = 1.0 / 60; // pacing when vsync is not available
constexpr int kIdleWaitMs = 33;           // a still screen still runs the clock, timed waits and sequences
constexpr int kStillFramesBeforeIdle = 2;

Key keyOf(SDL_Keycode k) {
    switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        return Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return Key::Enter;
    case SDLK_BACKSPACE:
        return Key::Backspace;
    case SDLK_DELETE:
        return Key::Delete;
    case SDLK_TAB:
        return Key::Tab;
    case SDLK_SPACE:
        return Key::Space;
    case SDLK_LEFT:
        return Key::Left;
    case SDLK_RIGHT:
        return Key::Right;
    case SDLK_UP:
        return Key::Up;
    case SDLK_DOWN:
        return Key::Down;
    case SDLK_HOME:
        return Key::Home;
    case SDLK_END:
        return Key::End;
    default:
        return Key::Unknown;
    }
}

struct Hash {
    std::uint64_t h = 1469598103934665603ull;
    template <class T> void value(const T& v) {
        const auto* b = reinterpret_cast<const unsigned char*>(&v);
        for (std::size_t i = 0; i < sizeof v; ++i) {
            h ^= b[i];
            h *= 1099511628211ull;
        }
    }
    // Which object it is, as its address: another scene with the same contents is another picture.
    void address(const void* p) { value(reinterpret_cast<std::uintptr_t>(p)); }
    void text(const std::string& s) {
        for (char c : s)
            value(c);
        value(s.size());
    }
};

} // namespace

// Milliseconds since the process started, from the kernel's record of its start.
static long long processMilliseconds() {
    std::FILE* f = std::fopen("/proc/self/stat", "r");
    if (!f)
        return -1;
    char buf[1024];
    std::size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    buf[n] = 0;
    const char* p = std::strrchr(buf, ')');
    if (!p)
        return -1;
    // Field 22 (starttime, in clock ticks since boot) counts from the state field, which is field 3.
    long long start = 0;
    int field = 2;
    for (const char* q = p + 1; *q && field < 22; ++q)
        if (*q == ' ') {
            ++field;
            if (field == 22)
                start = std::atoll(q + 1);
        }
    std::FILE* up = std::fopen("/proc/uptime", "r");
    if (!up)
        return -1;
    double uptime = 0;
    if (std::fscanf(up, "%lf", &uptime) != 1)
        uptime = 0;
    std::fclose(up);
    return static_cast<long long>(
        (uptime - static_cast<double>(start) / static_cast<double>(sysconf(_SC_CLK_TCK))) * 1000);
}

// With TAMBREL_STARTUP_TRACE set, logs how far into the process each step of opening the window came;
// `last` is the window's clock of its previous mark.
static void startupMark(Uint64& last, const char* step) {
    // The environment of the process, read once.
    static const bool on = std::getenv("TAMBREL_STARTUP_TRACE") != nullptr;
    if (!on)
        return;
    // The process's age comes in the kernel's clock ticks (10 ms); the steps between marks are timed finely.
    const Uint64 now = SDL_GetPerformanceCounter();
    char step_ms[32] = "";
    if (last != 0)
        std::snprintf(step_ms, sizeof step_ms, " (+%.1f ms)",
                      static_cast<double>(now - last) * 1000.0 /
                          static_cast<double>(SDL_GetPerformanceFrequency()));
    last = now;
    logInfo(std::string("startup: ") + step + " at " + std::to_string(processMilliseconds()) + " ms" +
            step_ms);
}

// ImGui's GL backend lives in ImGui's context, which is one for the process; so is the note of whose GL
// context it was set up for last (the driver that did).
static const void* backendOwner = nullptr;

struct WindowDriver::Impl {
    WindowDriverOptions options;
    std::unique_ptr<Window> window;
    // Decoding of the first scene's textures, started before the renderer exists; the renderer takes them.
    std::shared_ptr<TexturePreload> preloaded;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<MixerBackend> audio;
    ImGuiContext* imguiFor = nullptr; // the ImGui context the GL backend was set up in
    Uint64 lastTick = 0;
    Uint64 lastStartupMark = 0;
    bool inputThisFrame = true;
    int stillFrames = 0;
    std::uint64_t lastSignature = 0;
    bool idle = false;
    bool drawing = true;
    bool screenshotKey = false;
    long long drawn = 0, skipped = 0, frames = 0;
    std::string screenshotCounterBase = "tambrel-screenshot";
    int screenshotCounter = 0;
    bool firstFrame = true;
    const Scene* prefetchedFor = nullptr;

    // F12: into the data folder, beside the log, where a player finds them, under the next number that is
    // free. A name that is taken (an earlier run's screenshot, a link, anything) is never replaced or
    // followed: the file is created only where nothing stands.
    void saveNumberedScreenshot() {
        const std::string png = renderer->screenshotPng();
        if (png.empty()) {
            logError("screenshot: nothing to read from the window");
            return;
        }
        const std::string folder = platform::dataFolder();
        for (int attempt = 0; attempt < 100000; ++attempt) {
            const std::string path =
                folder + "/" + screenshotCounterBase + "-" + std::to_string(++screenshotCounter) + ".png";
            std::error_code ec;
            if (std::filesystem::exists(std::filesystem::symlink_status(path, ec)))
                continue;
            platform::NewFile written = platform::writeNewDataFile(path, png);
            if (written.exists)
                continue;
            if (written.error) {
                logError("screenshot: cannot write " + path + ": " + *written.error);
            } else {
                logInfo("screenshot: " + path);
            }
            return;
        }
        logError("screenshot: no free name in " + folder);
    }

    // ImGui's GL backend lives in the GUI's context; set it up (again) whenever that context is new, so that
    // the font texture exists before the first GUI pass records text.
    void ensureImGui() {
        ImGuiContext* ctx = ImGui::GetCurrentContext();
        if (!ctx) {
            gui::init();
            ctx = ImGui::GetCurrentContext();
        }
        if (ctx == imguiFor && backendOwner == this)
            return;
        if (backendOwner && ImGui::GetIO().BackendRendererUserData)
            ImGui_ImplOpenGL3_Shutdown();
        backendOwner = this;
        // The atlas itself (fonts, oversampling, height) is made by gui::init, shared with headless runs.
        ImGui_ImplOpenGL3_Init(window->gles() ? "#version 300 es" : "#version 330 core");
        gui::prepareFontAtlas();      // the last window freed the atlas's pixels
        ImGui_ImplOpenGL3_NewFrame(); // builds the font texture and sets the atlas's texture id
        imguiFor = ctx;
        // Text is drawn scaled down from one large font, often to a seventh of its size on a small screen.
        // Sampled from the full-size atlas alone, the thin strokes of "i" and "l" fall between the samples
        // and vanish; smaller copies of the atlas keep every stroke. Text drawn less than half its atlas
        // size still samples the full size, which keeps it as sharp as before.
        buildMipmaps(static_cast<unsigned>(reinterpret_cast<std::intptr_t>(ImGui::GetIO().Fonts->TexID)),
                     gui::kFontAtlasMipLevels, window->gles() ? 0.0f : -1.0f);
        // The atlas now lives in GL; its pixels in memory (alpha and RGBA copies) are no longer needed.
        ImFontAtlas* atlas = ImGui::GetIO().Fonts;
        logInfo("window: font atlas " + std::to_string(atlas->TexWidth) + "x" +
                std::to_string(atlas->TexHeight));
        atlas->ClearTexData();
        // Freed blocks of that size stay in the heap otherwise, and count in the resident memory for good.
        malloc_trim(0);
    }

    std::uint64_t signature(App& app) {
        Hash h;
        h.value(window->width());
        h.value(window->height());
        h.value(engine::qualityLevel());
        if (Scene* scene = app.scene()) {
            h.address(scene);
            for (GameObject* o : scene->objects()) {
                if (!o->activeInHierarchy() || o->rectTransform())
                    continue;
                if (auto* mr = o->getComponent<MeshRenderer>(); mr && mr->enabled()) {
                    h.value(o->transform().position());
                    h.value(o->transform().rotation());
                    h.value(o->transform().lossyScale());
                    h.text(mr->mesh);
                    h.text(mr->material().shader);
                    h.text(mr->material().mainTexture.path);
                    h.value(mr->material().color);
                } else if (auto* cam = o->getComponent<Camera>()) {
                    h.value(o->transform().position());
                    h.value(o->transform().rotation());
                    h.value(cam->fieldOfView);
                }
            }
            h.value(uiSignature(*scene));
        }
        for (const auto& item : gui::lastPass()) {
            h.value(item.kind);
            h.value(item.rect);
            h.text(item.text);
            h.value(item.tint);
        }
        return h.h;
    }

    // Every texture the scene names, for the renderer to load at once when the scene first shows.
    void prefetch(Scene& scene) {
        std::vector<std::string> paths;
        for (GameObject* o : scene.objects()) {
            for (const auto& c : o->components()) {
                if (auto* mr = dynamic_cast<const MeshRenderer*>(c.get()))
                    paths.push_back(mr->material().mainTexture.path);
                if (auto* img = dynamic_cast<const Image*>(c.get()))
                    paths.push_back(img->sprite.path);
            }
        }
        renderer->prefetchTextures(paths);
    }

    SceneView view(App& app) {
        SceneView v;
        Scene* scene = app.scene();
        if (!scene)
            return v;
        float aspect =
            static_cast<float>(window->width()) / static_cast<float>(std::max(window->height(), 1));
        if (Camera* cam = Camera::main(*scene)) {
            v.view = cam->viewMatrix();
            v.projection = cam->projectionMatrix(aspect);
            v.eye = cam->transform().position();
            v.clear = cam->background;
        } else {
            v.eye = {0, 5, -10};
            v.view = lookAtMatrix(v.eye, {0, 0, 0}, {0, 1, 0});
            v.projection = perspectiveMatrix(60, aspect, 0.3f, 1000);
        }
        for (GameObject* o : scene->objects()) {
            if (o->rectTransform() || !o->activeInHierarchy())
                continue;
            auto* mr = o->getComponent<MeshRenderer>();
            if (!mr || !mr->enabled())
                continue;
            DrawItem d;
            d.mesh = mr->mesh;
            d.texture = mr->material().mainTexture.path;
            d.shader = mr->material().shader;
            d.color = mr->material().color;
            d.position = o->transform().position();
            d.rotation = o->transform().rotation();
            d.scale = o->transform().lossyScale();
            v.items.push_back(std::move(d));
        }
        return v;
    }
};

WindowDriver::WindowDriver() : impl_(std::make_unique<Impl>()) {}

WindowDriver::~WindowDriver() {
    if (backendOwner == impl_.get()) {
        if (ImGui::GetCurrentContext() && ImGui::GetIO().BackendRendererUserData)
            ImGui_ImplOpenGL3_Shutdown();
        backendOwner = nullptr;
        // The GUI's context goes with the window that drew it: kept, it carried the last window's windows,
        // sizes and frame into the first frames of the next, whose text then lost letters.
        gui::shutdown();
    }
    gui::setWidgetDrawer(nullptr);
    impl_->renderer.reset();
}

std::unique_ptr<WindowDriver> WindowDriver::create(const WindowDriverOptions& options) {
    std::unique_ptr<WindowDriver> d(new WindowDriver());
    Impl& m = *d->impl_;
    m.options = options;
    // Images, decoded files and the font atlas are megabytes each, decoded on several threads. A fixed
    // threshold keeps such blocks in their own mappings, which go back to the system when freed; glibc would
    // otherwise raise it after the first one and keep every later one in a thread's arena for good.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    startupMark(m.lastStartupMark, "window driver");
    // Decoding the first scene's textures takes about as long as making the GL context: both at once.
    m.preloaded = std::make_shared<TexturePreload>();
    if (!options.textureHints.empty())
        m.preloaded->preload(Resources::roots(), options.textureHints);
    // So does rasterising the font atlas, which needs no GL either. Joined before anything else touches the
    // GUI (and on every way out of here).
    std::jthread atlas;
#ifdef __EMSCRIPTEN__
    if (!ImGui::GetCurrentContext())
        gui::init(); // a page has no threads
#else
    if (!ImGui::GetCurrentContext())
        atlas = std::jthread([] { gui::init(); });
#endif
    // Last of the three: while a library loads, no thread can be started (the loader's lock), so the threads
    // above come first.
    std::jthread warm = platform::warmGraphicsDriver();
    std::string error;
    WindowDesc wd;
    wd.title = options.title;
    wd.width = static_cast<int>(options.size.x);
    wd.height = static_cast<int>(options.size.y);
    wd.fullscreen = options.fullscreen;
    wd.offscreen = options.offscreen;
    wd.roomWidth = static_cast<int>(options.offscreenRoom.x);
    wd.roomHeight = static_cast<int>(options.offscreenRoom.y);
#ifdef __EMSCRIPTEN__
    wd.gles = true; // WebGL 2
#endif
    m.window = Window::open(wd, &error);
    if (warm.joinable())
        warm.join(); // done by now: the window's own GL set-up waited for it
    startupMark(m.lastStartupMark, "window open");
    if (!m.window) {
        logError("window: " + error);
        return nullptr;
    }
    d->setQualityLevel(options.qualityLevel, false);
    m.renderer = Renderer::create({.resourceRoots = Resources::roots(),
                                   .gles = m.window->gles(),
                                   .qualityLevel = d->qualityLevel(),
                                   .preloaded = m.preloaded},
                                  &error);
    if (!m.renderer) {
        logError("window: " + error);
        return nullptr;
    }
    startupMark(m.lastStartupMark, "renderer");
    logInfo(std::string("window: ") + (m.window->offscreen() ? "offscreen " : "") +
            std::to_string(m.window->width()) + "x" + std::to_string(m.window->height()) + ", " +
            platform::platformDescription());
    if (options.audio) {
        m.audio = std::make_unique<MixerBackend>();
        setAudioBackend(m.audio.get());
    }
    Renderer* r = m.renderer.get();
    gui::setWidgetDrawer([r] {
        if (hasApp() && app().scene())
            drawUiWidgets(*app().scene(), [r](const std::string& p) { return r->glTexture(p); });
    });
    if (!m.window->offscreen())
        SDL_StartTextInput();
    m.lastTick = SDL_GetPerformanceCounter();
    if (atlas.joinable())
        atlas.join();
    m.ensureImGui();
    startupMark(m.lastStartupMark, "imgui");
    return d;
}

float WindowDriver::frameSeconds() {
    Impl& m = *impl_;
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    auto elapsed = [&] { return static_cast<double>(SDL_GetPerformanceCounter() - m.lastTick) / freq; };
#ifdef __EMSCRIPTEN__
    // The browser paces the frames itself and a page may not block.
    const bool wait = false;
#else
    const bool wait = m.options.idleWait && !m.window->offscreen();
#endif
    if (wait) {
        // Waits for input, up to the end of this frame's slot; a still screen gets longer slots.
        double slot = m.idle ? kIdleWaitMs / 1000.0 : kActiveFrame;
        double left = slot - elapsed();
        if (left > 0.001)
            SDL_WaitEventTimeout(nullptr, static_cast<int>(left * 1000));
    }
    Uint64 now = SDL_GetPerformanceCounter();
    double dt = static_cast<double>(now - m.lastTick) / freq;
    m.lastTick = now;
    if (m.window->offscreen())
        dt = 1.0 / 60; // nobody watches: a steady step makes screenshots repeatable
#ifdef __EMSCRIPTEN__
    // A browser's timer may be coarse enough to give two frames the same time; ImGui refuses a zero step.
    return static_cast<float>(std::clamp(dt, 1e-4, 0.1));
#else
    return static_cast<float>(std::clamp(dt, 0.0, 0.1));
#endif
}

bool WindowDriver::pollEvents(Input& input) {
    Impl& m = *impl_;
    m.ensureImGui();
    m.inputThisFrame = false;
    bool keepRunning = true;
    const float sx = static_cast<float>(m.window->width()), sy = static_cast<float>(m.window->height());
    int ww = 0, wh = 0;
    SDL_GetWindowSize(static_cast<SDL_Window*>(m.window->sdlWindow()), &ww, &wh);
    // Mouse coordinates are in window points; the UI works in drawable pixels.
    const float kx = ww > 0 ? sx / static_cast<float>(ww) : 1, ky = wh > 0 ? sy / static_cast<float>(wh) : 1;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        m.inputThisFrame = true;
        switch (e.type) {
        case SDL_QUIT:
            keepRunning = false;
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                input.push(InputEvent::pointerDown(
                    {static_cast<float>(e.button.x) * kx, static_cast<float>(e.button.y) * ky}));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                input.push(InputEvent::pointerUp(
                    {static_cast<float>(e.button.x) * kx, static_cast<float>(e.button.y) * ky}));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                input.push(InputEvent::pointerMove(
                    {static_cast<float>(e.motion.x) * kx, static_cast<float>(e.motion.y) * ky}));
            break;
        // A finger is nowhere between two touches: its events say so, or the hover along the pointer's path
        // would join the last lift to the next touch.
        case SDL_FINGERDOWN:
            input.push(InputEvent::pointerDown({e.tfinger.x * sx, e.tfinger.y * sy}, true));
            break;
        case SDL_FINGERUP:
            input.push(InputEvent::pointerUp({e.tfinger.x * sx, e.tfinger.y * sy}, true));
            break;
        case SDL_FINGERMOTION:
            input.push(InputEvent::pointerMove({e.tfinger.x * sx, e.tfinger.y * sy}, true));
            break;
        case SDL_KEYDOWN:
            if ((e.key.keysym.mod & KMOD_CTRL) && e.key.keysym.sym == SDLK_q) {
                keepRunning = false; // Ctrl+Q quits as the window's close button does
            } else if ((e.key.keysym.mod & KMOD_CTRL) && e.key.keysym.sym == SDLK_v) {
                // A paste arrives as typed text (its broken UTF-8 dropped as it becomes an event); the
                // focused field drops the line breaks and keeps its limit.
                if (char* clip = SDL_GetClipboardText()) {
                    if (*clip)
                        input.push(InputEvent::textInput(clip));
                    SDL_free(clip);
                }
            } else if (e.key.keysym.sym == SDLK_F12) {
                if (!e.key.repeat)
                    m.screenshotKey = true;
            } else if (Key k = keyOf(e.key.keysym.sym); k != Key::Unknown && !e.key.repeat) {
                input.push(InputEvent::keyDown(k));
            }
            break;
        case SDL_KEYUP:
            if (Key k = keyOf(e.key.keysym.sym); k != Key::Unknown)
                input.push(InputEvent::keyUp(k));
            break;
        case SDL_TEXTINPUT:
            input.push(InputEvent::textInput(e.text.text));
            break;
        default:
            break;
        }
    }
    // Injected input counts as input too: it arrives through the same queue.
    m.inputThisFrame = m.inputThisFrame || input.hasQueued();
    return keepRunning;
}

std::vector<unsigned char> WindowDriver::pixels(int* width, int* height) const {
    return impl_->renderer->readPixels(width, height);
}

void WindowDriver::setDrawing(bool drawing) {
    impl_->drawing = drawing;
}

void WindowDriver::resize(Vec2 size) {
    impl_->window->setSize(static_cast<int>(size.x), static_cast<int>(size.y));
}

Vec2 WindowDriver::screenSize() const {
    return {static_cast<float>(impl_->window->width()), static_cast<float>(impl_->window->height())};
}

void WindowDriver::present(App& app) {
    Impl& m = *impl_;
    ++m.frames;
    if (m.renderer->qualityLevel() != engine::qualityLevel())
        m.renderer->setQualityLevel(engine::qualityLevel(), false);

    std::uint64_t sig = m.signature(app);
    const bool still = sig == m.lastSignature && !m.inputThisFrame;
    m.lastSignature = sig;
    m.stillFrames = still ? m.stillFrames + 1 : 0;
    const bool wantShot =
        m.screenshotKey || (!m.options.screenshotPath.empty() && m.options.screenshotFrames > 0 &&
                            m.frames >= m.options.screenshotFrames);
    m.idle = m.options.idleWait && m.stillFrames >= kStillFramesBeforeIdle;
    if ((m.idle || !m.drawing) && !wantShot) {
        ++m.skipped;
        if (m.options.screenshotFrames > 0 && m.frames >= m.options.screenshotFrames)
            app.quit();
        return;
    }

    if (app.scene() && app.scene() != m.prefetchedFor) {
        m.prefetchedFor = app.scene();
        startupMark(m.lastStartupMark, "scene ready");
        m.prefetch(*app.scene());
        // Hints the scene did not use would otherwise stay decoded for the whole run.
        m.preloaded->drop();
        startupMark(m.lastStartupMark, "textures");
        // The decoded files were freed on the worker threads' own arenas; give those pages back.
        malloc_trim(0);
    }
    SceneView v = m.view(app);
    m.renderer->beginFrame(m.window->width(), m.window->height(), v.clear,
                           v.items.empty() ? Renderer::FrameKind::Flat : Renderer::FrameKind::Scene);
    m.renderer->drawScene(v);
    if (m.firstFrame)
        startupMark(m.lastStartupMark, "scene drawn");
    if (gui::frameRendered()) {
        if (ImDrawData* dd = ImGui::GetDrawData(); dd && dd->Valid)
            ImGui_ImplOpenGL3_RenderDrawData(dd);
    }
    m.renderer->endFrame();
    if (m.firstFrame)
        startupMark(m.lastStartupMark, "frame ended");
    ++m.drawn;

    // Screenshots read the back buffer, so they come before the swap.
    if (m.screenshotKey) {
        m.screenshotKey = false;
        m.saveNumberedScreenshot();
    }
    bool quitAfter = false;
    if (m.options.screenshotFrames > 0 && m.frames == m.options.screenshotFrames) {
        if (!m.options.screenshotPath.empty()) {
            if (auto e = m.renderer->saveScreenshotOrError(m.options.screenshotPath)) {
                // The one thing such a run was asked for: its failure is the run's.
                logError("screenshot: cannot write " + m.options.screenshotPath + ": " + *e);
                app.setExitStatus(1);
            } else {
                logInfo("screenshot: " + m.options.screenshotPath);
            }
        }
        quitAfter = true;
    }
    m.window->swap();
    if (m.firstFrame) {
        m.firstFrame = false;
        logInfo("window: first frame after " + std::to_string(processMilliseconds()) + " ms");
    }
    if (quitAfter)
        app.quit();
}

bool WindowDriver::screenshot(const std::string& path, std::string& error) {
    if (auto e = impl_->renderer->saveScreenshotOrError(path)) {
        error = "cannot write " + path + ": " + *e;
        return false;
    }
    return true;
}

void WindowDriver::finish() {
    impl_->renderer->finish();
}
long long WindowDriver::framesDrawn() const {
    return impl_->drawn;
}
long long WindowDriver::framesSkipped() const {
    return impl_->skipped;
}
void WindowDriver::setQualityLevel(int level, bool) {
    if (isQualityLevel(level))
        chooseQualityLevel(level);
}
int WindowDriver::qualityLevel() const {
    return isQualityLevel(chosenQualityLevel()) ? chosenQualityLevel() : kDefaultQualityLevel;
}

void useWindowDriver(const WindowDriverOptions& options) {
    setWindowDriverFactory([options](Vec2 size) -> std::unique_ptr<FrameDriver> {
        WindowDriverOptions o = options;
        o.size = size;
        return WindowDriver::create(o);
    });
}

} // namespace engine
