/* The bare page of the start-up benchmark: SDL opens a WebGL 2 canvas and clears it once, nothing else. */
#include <GLES3/gl3.h>
#include <SDL.h>
#include <emscripten.h>

int main(void) {
    SDL_Init(SDL_INIT_VIDEO);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_Window* w = SDL_CreateWindow("bare", 0, 0, 1280, 720, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
    SDL_GLContext c = SDL_GL_CreateContext(w);
    (void)c;
    glClearColor(0.04f, 0.24f, 0.12f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(w);
    EM_ASM({ window.bareFirstFrame = performance.now(); });
    return 0;
}
