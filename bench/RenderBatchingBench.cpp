// How much batching saves: the same quads drawn on the offscreen GL context, once all from
// one texture (one draw call) and once alternating between two textures (a draw call each).
// Prints the ratio of the times and of the draw calls. Usage: render_batching_bench [frames]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/backends/sdl/OffscreenBackend.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/render/Texture2D.h"

using namespace engine;

namespace {

constexpr int FRAME = 256;
constexpr int QUADS = 2000;

struct Run {
    double seconds;
    RenderStats stats;
};

// Draws `frames` frames of QUADS small quads, taking textures from `textures` in turn.
Run drawFrames(GLRenderer& renderer, const std::vector<Texture2D*>& textures, int frames) {
    Quad quad = Quad::make(Rect(10, 10, 8, 8), AffineTransform::IDENTITY, Rect(0, 0, 1, 1), Color4B::WHITE);
    auto start = std::chrono::steady_clock::now();
    for (int frame = 0; frame < frames; ++frame) {
        renderer.beginFrame(Size(FRAME, FRAME), Size(FRAME, FRAME));
        for (int i = 0; i < QUADS; ++i) {
            renderer.drawQuads(textures[static_cast<std::size_t>(i) % textures.size()], &quad, 1);
        }
        renderer.endFrame();
        renderer.readFrame(); // waits for the GPU, so the time is the drawing's
    }
    std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return {elapsed.count(), renderer.getLastFrameStats()};
}

} // namespace

int main(int argc, char** argv) {
    int frames = argc > 1 ? std::atoi(argv[1]) : 50;
    auto backend = OffscreenBackend::create(FRAME, FRAME);
    if (!backend) {
        std::fprintf(stderr, "render_batching_bench: no offscreen GL context\n");
        return 1;
    }
    Texture2D* a = Texture2D::createWithImage(Image(16, 16, Color4B::WHITE));
    Texture2D* b = Texture2D::createWithImage(Image(16, 16, Color4B(255, 0, 0, 255)));
    drawFrames(backend->getRenderer(), {a, b}, 2); // uploads and warms up
    Run shared = drawFrames(backend->getRenderer(), {a}, frames);
    Run alternating = drawFrames(backend->getRenderer(), {a, b}, frames);
    std::printf("%d quads a frame, %d frames\n", QUADS, frames);
    std::printf("draw calls a frame: shared texture %u, alternating %u\n", shared.stats.drawCalls,
                alternating.stats.drawCalls);
    std::printf("time alternating / shared: %.2f\n", alternating.seconds / shared.seconds);
    AutoreleasePool::getInstance().clear();
    return 0;
}
