// The floor a windowed frame stands on: an SDL window with the game's OpenGL ES 2 context
// that only clears and swaps, paced like the game's window. The window-cost script measures
// the game against it; it prints its frames each second as the game's --stats do. Usage:
// bare_window_loop WIDTH HEIGHT SECONDS
#include <GLES2/gl2.h>

#include <algorithm>
#include <chrono>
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
    int frames = 0;
    double second = 0;
    double slowest = 0;
    double slowestShown = 0;
    for (double elapsed = 0; elapsed < seconds;) {
        const auto start = std::chrono::steady_clock::now();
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
        slowestShown =
            std::max(slowestShown, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        const double frame = pacer.waitForNextFrame(1.0 / 60);
        slowest = std::max(slowest, frame);
        elapsed += frame;
        second += frame;
        ++frames;
        if (second >= 1.0) {
            // As the game's --stats say it, with the longest a frame took until shown.
            std::printf("fps %d, slowest frame %.1f ms, slowest shown %.1f ms\n", frames, slowest * 1000,
                        slowestShown * 1000);
            std::fflush(stdout);
            frames = 0;
            second = slowest = slowestShown = 0;
        }
    }
    return 0;
}
