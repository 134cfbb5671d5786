// The baseline of the start-up benchmark: the least a program of this kind does before its first frame.
// SDL opens a 1280 × 720 window with an OpenGL 3.3 core context as the game asks for it, clears it, presents
// one frame and ends. It reports the time from its process start to that frame in the game's own words
// ("first frame after N ms"), so both are read the same way. --offscreen draws without a display, as the
// game's option does.

#include <SDL.h>
#include <SDL_opengl.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

// Milliseconds since the process started, from the kernel's record of its start (as the game measures).
long long processMilliseconds() {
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
    long long start = 0;
    int field = 2;
    for (const char* q = p + 1; *q && field < 22; ++q) {
        if (*q == ' ' && ++field == 22)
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

} // namespace

int main(int argc, char** argv) {
    const bool offscreen = argc > 1 && std::strcmp(argv[1], "--offscreen") == 0;
    if (offscreen)
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_Window* w = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                     SDL_WINDOW_OPENGL | (offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN));
    SDL_GLContext gl = w ? SDL_GL_CreateContext(w) : nullptr;
    if (!gl) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 1;
    }
    glClearColor(0.05f, 0.2f, 0.12f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(w);
    std::printf("info: window: first frame after %lld ms\n", processMilliseconds());
    std::fflush(stdout);
    SDL_GL_DeleteContext(gl);
    SDL_DestroyWindow(w);
    SDL_Quit();
    return 0;
}
