/*
 * Draws into off-screen targets and checks them by three routes: saved to a PNG and loaded again,
 * read back directly, and drawn onto the frame in progress. drawTarget supplies the two-coloured
 * picture for the first and the last. Target drawing sits between beginRenderTarget and
 * endRenderTarget, and reading back or showing the target comes after that.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/tests/gl/OffscreenTest.h"
#include "engine/tests/gl/PixelCheck.h"

using namespace engine;
using engine::testing::loadRgbPng;
using engine::testing::OffscreenTest;
using engine::testing::regionIs;

namespace {

class RenderTargetTest : public OffscreenTest {
protected:
    void TearDown() override {
        // Does nothing when the test never asked for a path, as the directory is made only in
        // pathIn.
        std::filesystem::remove_all(_dir);
        OffscreenTest::TearDown();
    }
    std::string pathIn(const std::string& name) {
        std::filesystem::create_directories(_dir);
        return (_dir / name).string();
    }

    // Carries the running test's name, so tests of this suite running side by side do not delete
    // each other's files.
    std::filesystem::path _dir =
        std::filesystem::temp_directory_path() /
        ("render-target-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
};

const Color4B RED(255, 0, 0, 255);
const Color4B HALF_GREEN(0, 128, 0, 128); // premultiplied

// Draws into a 40 × 30 target: red left half, half-transparent green right half.
Texture2D* drawTarget(Renderer& renderer) {
    // A null target is passed on to the caller, so each caller asserts on it before use.
    Texture2D* target = renderer.createRenderTarget(40, 30);
    if (target) {
        renderer.beginRenderTarget(target, Color4F::TRANSPARENT);
        Quad left = Quad::make(Rect(0, 0, 20, 30), AffineTransform::IDENTITY, Rect(0, 0, 1, 1), RED);
        Quad right = Quad::make(Rect(20, 0, 20, 30), AffineTransform::IDENTITY, Rect(0, 0, 1, 1), HALF_GREEN);
        renderer.drawQuads(nullptr, &left, 1);
        renderer.drawQuads(nullptr, &right, 1);
        renderer.endRenderTarget();
    }
    return target;
}

} // namespace

TEST_F(RenderTargetTest, SavedWithoutAlphaReadsBackAsRgbPngOfTheRightSizeAndColours) {
    Texture2D* target = drawTarget(renderer());
    ASSERT_NE(target, nullptr);
    std::string path = pathIn("target.png");
    // Saving with false drops the alpha channel, which loadRgbPng below insists on.
    ASSERT_TRUE(renderer().readRenderTarget(target).saveToFile(path, false));
    Image saved;
    ASSERT_TRUE(loadRgbPng(path, 40, 30, saved));
    EXPECT_TRUE(regionIs(saved, Rect(0, 0, 20, 30), RED));
    EXPECT_TRUE(regionIs(saved, Rect(20, 0, 20, 30), Color4B(0, 128, 0, 255))); // over black
}

TEST_F(RenderTargetTest, ReadBackKeepsAlphaAndTopRowsFirst) {
    Texture2D* target = renderer().createRenderTarget(8, 8);
    ASSERT_NE(target, nullptr);
    renderer().beginRenderTarget(target, Color4F::TRANSPARENT);
    // Covers the lowest 2 of 8 rows, which are rows 6 and 7 of the image read back; a picture
    // upside down would have them at 0 and 1.
    Quad bottom = Quad::make(Rect(0, 0, 8, 2), AffineTransform::IDENTITY, Rect(0, 0, 1, 1), HALF_GREEN);
    renderer().drawQuads(nullptr, &bottom, 1);
    renderer().endRenderTarget();
    Image pixels = renderer().readRenderTarget(target);
    EXPECT_EQ(pixels.getPixel(0, 7), HALF_GREEN); // the bottom row comes last
    EXPECT_EQ(pixels.getPixel(0, 0), Color4B::TRANSPARENT);
}

TEST_F(RenderTargetTest, DrawingIntoATargetDuringAFrameLeavesTheFrameAsItWas) {
    beginFrame(Color4F::BLUE);
    fill(Rect(0, 0, WIDTH, HEIGHT / 2), RED);
    // Called between two draws of an open frame, so the target's binding, size and clear must not
    // carry over to what follows.
    Texture2D* target = drawTarget(renderer());
    ASSERT_NE(target, nullptr);
    // The target's picture drawn back onto the frame, upside up.
    Quad quad = Quad::make(Rect(0, HEIGHT / 2, 40, 24), AffineTransform::IDENTITY, Rect(0, 1, 1, -1), Color4B::WHITE);
    renderer().drawQuads(target, &quad, 1);
    Image frame = endFrame();
    EXPECT_TRUE(regionIs(frame, Rect(0, 0, WIDTH, HEIGHT / 2), RED));
    // The 30 rows of the target are squeezed into 24, so the checks stay a pixel inside each half,
    // away from filtered edges.
    EXPECT_TRUE(regionIs(frame, Rect(1, HEIGHT / 2 + 1, 18, 22), RED));
    // Premultiplied half green over blue: green stays 128 and blue keeps 255 × 127/255 = 127.
    EXPECT_TRUE(regionIs(frame, Rect(21, HEIGHT / 2 + 1, 18, 22), Color4B(0, 128, 127, 255)));
    // Right of the drawn picture the frame must still show its own background, not the target's
    // transparent clear.
    EXPECT_TRUE(regionIs(frame, Rect(41, HEIGHT / 2, WIDTH - 41, 24), Color4B(0, 0, 255, 255)));
}
