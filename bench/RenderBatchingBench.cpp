// How much batching saves: the same quads drawn on the offscreen GL context, once all from
// one texture (one draw call), once alternating between two textures (a draw call each), and
// once alternating between two pictures that share a page (one draw call again). Prints the
// draw calls, vertex uploads and the ratios of the times. Usage: render_batching_bench [frames]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/backends/sdl/OffscreenBackend.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/render/PicturePages.h"
#include "engine/render/Texture2D.h"

using namespace engine;

namespace {

constexpr int FRAME = 256;
constexpr int QUADS = 2000;

struct Run {
    double seconds;
    RenderStats stats;
    GLVertexStream::Submissions submitted;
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
    return {elapsed.count(), renderer.getLastFrameStats(), renderer.getLastFrameSubmissions()};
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
    PicturePages pages;
    Texture2D* pagedA = Texture2D::createWithImage(Image(16, 16, Color4B::WHITE));
    Texture2D* pagedB = Texture2D::createWithImage(Image(16, 16, Color4B(255, 0, 0, 255)));
    pages.place(pagedA);
    pages.place(pagedB);
    GLRenderer& renderer = backend->getRenderer();
    renderer.setFrameKept(false);                    // frames alike would otherwise redraw nothing
    drawFrames(renderer, {a, b, pagedA, pagedB}, 2); // uploads and warms up
    Run shared = drawFrames(renderer, {a}, frames);
    Run alternating = drawFrames(renderer, {a, b}, frames);
    Run onOnePage = drawFrames(renderer, {pagedA, pagedB}, frames);
    std::printf("%d quads a frame, %d frames\n", QUADS, frames);
    std::printf("%-32s%12s%10s%10s%12s%12s\n", "", "draw calls", "GL draws", "uploads", "ms a frame", "time / one");
    const struct {
        const char* name;
        const Run& run;
    } rows[] = {
        {"one texture", shared}, {"two textures in turn", alternating}, {"two pictures of a page in turn", onOnePage}};
    for (const auto& row : rows) {
        std::printf("%-32s%12u%10u%10u%12.2f%12.2f\n", row.name, row.run.stats.drawCalls, row.run.submitted.draws,
                    row.run.submitted.uploads, 1000 * row.run.seconds / frames, row.run.seconds / shared.seconds);
    }
    AutoreleasePool::getInstance().clear();
    return 0;
}
