#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/testing/SamePicture.h"
#include "engine/tests/gl/OffscreenTest.h"

using namespace engine;
using engine::testing::OffscreenTest;

namespace {

// Large enough for the frame to be many tiles of redrawn pixels.
constexpr int W = 256;
constexpr int H = 192;
constexpr int FRAMES = 16;

// A ring: opaque outside, clear inside, for masks cut by their pixels.
Texture2D* ring(int size) {
    Image image(size, size, Color4B::WHITE);
    for (int y = size / 4; y < size * 3 / 4; ++y) {
        for (int x = size / 4; x < size * 3 / 4; ++x) {
            image.setPixel(x, y, Color4B::TRANSPARENT);
        }
    }
    return Texture2D::createWithImage(std::move(image));
}

class KeptFrameTest : public OffscreenTest {
public:
    KeptFrameTest() { _frame = Size(W, H); }

protected:
    void SetUp() override {
        OffscreenTest::SetUp();
        _backdrop = gradientTexture(64, 48, 255);
        _sprite = gradientTexture(16, 16, 200);
        _other = gradientTexture(16, 16, 255);
        _mask = ring(32);
        _target = renderer().createRenderTarget(24, 24);
    }

    void quad(Texture2D* texture, const Rect& rect, Color4B color = Color4B::WHITE, float degrees = 0) {
        AffineTransform transform =
            AffineTransform::translation(rect.origin.x, rect.origin.y) * AffineTransform::rotationClockwise(degrees);
        Rect local(0, 0, rect.size.width, rect.size.height);
        Quad q = Quad::make(local, transform, Rect(0, 0, 1, 1), color);
        renderer().drawQuads(texture, &q, 1);
    }

    // Frame `i` of a scene in which one thing changes from each frame to the next, a thing of
    // another kind each time (so that every change must be found on its own); frame 12
    // repeats frame 11, frame 13 draws into a render target, and in frame 15 the backdrop no
    // longer covers the frame (the clear colour shows beside it).
    void drawScene(int i) {
        auto from = [i](int frame) { return i >= frame; };
        quad(_backdrop, Rect(0, 0, from(15) ? W - 40 : W, H));
        quad(_sprite, Rect(from(1) ? 19 : 10, 20, 16, 16));
        quad(_sprite, Rect(200, 150, 16, 16), from(2) ? Color4B(120, 0, 0, 255) : Color4B::WHITE);
        for (int letter = 0; letter < (from(3) ? 3 : 2); ++letter) { // a label whose letters change
            quad(_sprite, Rect(40 + 10 * static_cast<float>(letter), 170, 8, 8));
        }
        if (i == 4) {
            quad(nullptr, Rect(120, 100, 20, 12), Color4B(0, 120, 0, 255)); // comes and goes
        }
        quad(from(6) ? _other : _sprite, Rect(150, 20, 16, 16)); // same quad, another picture
        quad(_sprite, Rect(100, 60, 16, 16), Color4B::WHITE, from(7) ? 30 : 0);

        renderer().beginClipMask(1.0f, false); // a rectangle: cut by the scissor
        quad(nullptr, Rect(from(8) ? 70 : 60, 80, 40, 30));
        renderer().beginClippedContent();
        quad(_other, Rect(40, 70, 120, 60), Color4B(255, 255, 255, 180));
        renderer().endClip();

        renderer().beginClipMask(0.5f, from(9)); // a ring cut by its pixels
        quad(_mask, Rect(180, 60, 40, 40));
        renderer().beginClippedContent();
        quad(from(10) ? _other : _sprite, Rect(170, 50, 60, 60));
        renderer().endClip();

        const Vec2 line[] = {Vec2(5, 5), Vec2(from(11) ? 70 : 60, 120)};
        renderer().drawLines(line, 2, Color4B(255, 255, 0, 255));

        if (i == 13) { // drawn into during the frame, then shown
            renderer().beginRenderTarget(_target, Color4F(0.2f, 0.5f, 0.9f, 1.0f));
            quad(_sprite, Rect(4, 4, 16, 16));
            renderer().endRenderTarget();
        }
        quad(_target, Rect(220, 10, 24, 24));
    }

    void clearTarget() {
        renderer().beginRenderTarget(_target, Color4F(0.9f, 0.5f, 0.2f, 1.0f));
        renderer().endRenderTarget();
    }

    Image drawFrame(int i) {
        beginFrame(Color4F(0.1f, 0.1f, 0.1f, 1.0f));
        drawScene(i);
        return endFrame();
    }
    // Another screen: something else over all of the frame.
    Image drawNewScreen() {
        beginFrame(Color4F(0.1f, 0.1f, 0.1f, 1.0f));
        quad(_other, Rect(0, 0, W, H));
        quad(_sprite, Rect(30, 150, 16, 16), Color4B::WHITE, 45);
        quad(_sprite, Rect(120, 20, 16, 16));
        renderer().endFrame();
        return renderer().readFrame();
    }

    Texture2D* _backdrop = nullptr;
    Texture2D* _sprite = nullptr;
    Texture2D* _other = nullptr;
    Texture2D* _mask = nullptr;
    Texture2D* _target = nullptr;
};

TEST_F(KeptFrameTest, RedrawingOnlyWhatChangedGivesTheFramesDrawingEverythingGives) {
    renderer().setFrameKept(false);
    clearTarget();
    std::vector<Image> whole;
    for (int i = 0; i < FRAMES; ++i) {
        whole.push_back(drawFrame(i));
        ASSERT_EQ(renderer().getLastFrameRedrawnPixels(), static_cast<std::size_t>(W * H));
    }
    renderer().setFrameKept(true);
    clearTarget();
    for (int i = 0; i < FRAMES; ++i) {
        SCOPED_TRACE(i);
        Image kept = drawFrame(i);
        EXPECT_TRUE(engine::testing::samePicture(kept, whole[static_cast<std::size_t>(i)]));
        const std::size_t redrawn = renderer().getLastFrameRedrawnPixels();
        if (i == 12) {
            EXPECT_EQ(redrawn, 0u) << "an unchanged frame draws nothing";
        } else if (i == 0 || i == 13 || i == 14 || i == 15) {
            // The first has nothing to build on; a render target drawn during frame 13 makes
            // it draw whole, unrecorded, and so the next one too; the backdrop covered all.
            EXPECT_EQ(redrawn, static_cast<std::size_t>(W * H));
        } else {
            EXPECT_GT(redrawn, 0u);
            EXPECT_LT(redrawn, static_cast<std::size_t>(W * H) / 4);
        }
    }
}

TEST_F(KeptFrameTest, ASmallMoveRedrawsAFewTilesAndTheCountsStayThoseOfTheWholeFrame) {
    auto frameWithSpriteAt = [&](float x) {
        beginFrame(Color4F::BLACK);
        quad(_backdrop, Rect(0, 0, W, H));
        quad(_sprite, Rect(x, 100, 16, 16));
        quad(_other, Rect(200, 20, 16, 16));
        renderer().endFrame();
        return renderer().getLastFrameRedrawnPixels();
    };
    EXPECT_EQ(frameWithSpriteAt(50), static_cast<std::size_t>(W * H)); // nothing to compare with
    std::size_t moved = frameWithSpriteAt(53);
    // The old and the new place, a pixel wider each side, rounded out to whole tiles.
    EXPECT_GT(moved, 0u);
    EXPECT_LE(moved, static_cast<std::size_t>(3 * 16 * 3 * 16));
    RenderStats stats = renderer().getLastFrameStats();
    EXPECT_EQ(stats.quads, 3u);
    EXPECT_EQ(stats.drawCalls, 3u);
    EXPECT_EQ(frameWithSpriteAt(53), 0u);

    _frame = Size(W / 2, H); // another frame size: nothing kept to build on
    EXPECT_EQ(frameWithSpriteAt(53), static_cast<std::size_t>(W / 2 * H));
}

TEST_F(KeptFrameTest, AFrameUploadsItsVerticesOnceAndNothingWhenNothingChanged) {
    clearTarget();
    for (bool kept : {false, true}) {
        SCOPED_TRACE(kept ? "kept" : "drawn whole");
        renderer().setFrameKept(kept);
        drawFrame(11); // pictures, plain colours, both kinds of clip, a line
        EXPECT_GE(renderer().getLastFrameStats().drawCalls, 10u);
        EXPECT_GE(renderer().getLastFrameSubmissions().draws, 10u);
        EXPECT_EQ(renderer().getLastFrameSubmissions().uploads, 1u);
    }
    drawFrame(12); // the same again, kept
    EXPECT_EQ(renderer().getLastFrameSubmissions().uploads, 0u);
    EXPECT_EQ(renderer().getLastFrameSubmissions().draws, 0u);
}

TEST_F(KeptFrameTest, MoreQuadsThanTheIndicesReachStillDrawEachInItsPlace) {
    // 20000 quads of a pixel each, coloured by their number, after one of a picture: the 16-bit
    // indices reach 16384 quads, and a batch of 4096 from quad 12289 crosses that line.
    constexpr int QUADS = 20000;
    std::vector<Quad> pixels;
    for (int i = 0; i < QUADS; ++i) {
        const Color4B colour(static_cast<std::uint8_t>(i & 255), static_cast<std::uint8_t>(i >> 8), 255, 255);
        pixels.push_back(Quad::make(Rect(static_cast<float>(i % W), static_cast<float>(i / W), 1, 1),
                                    AffineTransform::IDENTITY, Rect(0, 0, 1, 1), colour));
    }
    beginFrame(Color4F::BLACK);
    quad(_sprite, Rect(200, 150, 16, 16));
    renderer().drawQuads(nullptr, pixels.data(), pixels.size());
    Image frame = endFrame();
    EXPECT_EQ(renderer().getLastFrameSubmissions().uploads, 1u);
    int wrong = 0;
    for (int i = 0; i < QUADS; ++i) {
        const Color4B got = frame.getPixel(i % W, H - 1 - i / W);
        wrong += got.r != (i & 255) || got.g != (i >> 8) || got.b != 255 ? 1 : 0;
    }
    EXPECT_EQ(wrong, 0);
}

TEST_F(KeptFrameTest, ANewScreenDrawsHalfAFrameAndTheRestWithTheNextOrWhenReadAndComesOutAsDrawnWhole) {
    renderer().setFrameKept(false);
    const Image sceneWhole = drawFrame(1);
    const Image newScreenWhole = drawNewScreen();

    renderer().setFrameKept(true);
    renderer().setWholeRedrawsSplit(true);
    drawFrame(0);
    EXPECT_FALSE(renderer().owesDrawing()) << "the first frame has nothing to build on: drawn whole";
    drawFrame(1);
    EXPECT_FALSE(renderer().owesDrawing()) << "a small change";

    // Not read: the lower 96 rows now, the upper 96 with the next frame.
    beginFrame(Color4F(0.1f, 0.1f, 0.1f, 1.0f));
    quad(_other, Rect(0, 0, W, H));
    quad(_sprite, Rect(30, 150, 16, 16), Color4B::WHITE, 45);
    quad(_sprite, Rect(120, 20, 16, 16));
    renderer().endFrame();
    EXPECT_TRUE(renderer().owesDrawing());
    EXPECT_EQ(renderer().getLastFrameRedrawnPixels(), static_cast<std::size_t>(W * H / 2));
    EXPECT_TRUE(drawNewScreen().getData() == newScreenWhole.getData()) << "the next frame draws the rest";
    EXPECT_FALSE(renderer().owesDrawing());
    EXPECT_EQ(renderer().getLastFrameRedrawnPixels(), static_cast<std::size_t>(W * H / 2));

    // Read at once (a screenshot): the half owed is drawn first.
    EXPECT_TRUE(drawFrame(1).getData() == sceneWhole.getData());
    EXPECT_FALSE(renderer().owesDrawing());
}

} // namespace
