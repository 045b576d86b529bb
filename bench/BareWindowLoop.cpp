// The floor a windowed frame stands on: an SDL window with the game's OpenGL ES 2 context
// that only clears and swaps, paced like the game's window. The window-cost script measures
// the game against it. Usage: bare_window_loop WIDTH HEIGHT SECONDS
#include <GLES2/gl2.h>

#include <cstdio>
#include <cstdlib>

#include "engine/backends/sdl/FramePacer.h"
#include "engine/backends/sdl/GLWindowContext.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: bare_window_loop WIDTH HEIGHT SECONDS\n");
        return 2;
    }
    const int width = std::atoi(argv[1]);
    const int height = std::atoi(argv[2]);
    const double seconds = std::atof(argv[3]);
    auto context = engine::GLWindowContext::create("bare loop", width, height, 0);
    if (!context) {
        return 1;
    }
    context->setVsync(true);
    engine::FramePacer pacer;
    bool first = true;
    for (double elapsed = 0; elapsed < seconds;) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        glClearColor(0.2f, 0.4f, 0.8f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        context->swapBuffers();
        if (first) {
            std::printf("first frame shown\n");
            std::fflush(stdout);
            first = false;
        }
        elapsed += pacer.waitForNextFrame(1.0 / 60);
    }
    return 0;
}
