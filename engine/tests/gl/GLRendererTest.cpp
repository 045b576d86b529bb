/*
 * Draws small scenes offscreen with the GL renderer and checks the pixels read back, the batch
 * counts, the level a picture is uploaded at and what is logged. A test opens a frame, draws with
 * `fill` or `drawQuads`, closes the frame and only then looks at its pixels and counts. A picture
 * waits in its texture until a draw or `uploadAhead` sends it to GL, so some tests check a texture
 * before and after. Where the design size equals the frame size a point is a pixel, and the
 * rectangles drawn and checked share their numbers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/backends/null/NullRenderer.h"
#include "engine/testing/LogCapture.h"
#include "engine/tests/gl/OffscreenTest.h"
#include "engine/tests/gl/PixelCheck.h"

using namespace engine;
using engine::testing::OffscreenTest;
using engine::testing::OPAQUE_BLUE;
using engine::testing::regionIs;

namespace {

class GLRendererTest : public OffscreenTest {};

// One frame's worth of drawing used to compare what the renderers count.
void drawMixedFrame(Renderer& renderer, Texture2D* a, Texture2D* b) {
    // Every quad lies on the same spot, since only the counts matter here and not the pixels.
    Quad quad = Quad::make(Rect(0, 0, 4, 4), AffineTransform::IDENTITY, Rect(0, 0, 1, 1), Color4B::WHITE);
    // Ten more than a batch holds, so one `drawQuads` call has to be split into a full batch and a
    // rest of ten.
    std::vector<Quad> many(BatchTracker::MAX_BATCH_QUADS + 10, quad);
    const Vec2 line[] = {Vec2(0, 0), Vec2(10, 10)};
    renderer.drawQuads(a, &quad, 1);
    renderer.drawQuads(a, &quad, 1); // joins the batch
    renderer.drawQuads(b, &quad, 1); // new texture
    renderer.drawQuads(a, &quad, 1); // back again
    renderer.drawLines(line, 2, Color4B::WHITE);
    renderer.drawQuads(nullptr, &quad, 1); // plain colour after lines
    renderer.beginClipMask(1.0f, false);   // a clip ends the batch
    renderer.drawQuads(nullptr, &quad, 1);
    renderer.beginClippedContent();
    renderer.drawQuads(nullptr, many.data(), many.size()); // more than one call holds
    renderer.endClip();
}

} // namespace

TEST_F(GLRendererTest, HalfOpacityBlendsHalfwayOverTheBackground) {
    struct Case {
        const char* name;
        Texture2D* texture;
        std::uint8_t opacity;
    };
    std::vector<std::uint8_t> halfWhite(8 * 8 * 4, 255);
    // Alpha is the fourth byte of each pixel (3, 7, 11 and so on). The colour bytes stay at 255
    // beside an alpha of 128, which is what makes this picture straight-alpha.
    for (std::size_t i = 3; i < halfWhite.size(); i += 4) {
        halfWhite[i] = 128;
    }
    Image straightHalfWhite;
    straightHalfWhite.initWithRawData(8, 8, halfWhite, false);
    const Case cases[] = {
        {"opaque texture at opacity 128", Texture2D::createWithImage(Image(8, 8, Color4B::WHITE)), 128},
        {"half-transparent texture", Texture2D::createWithImage(Image(8, 8, Color4B(255, 255, 255, 128))), 255},
        {"straight-alpha texture", Texture2D::createWithImage(straightHalfWhite), 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        beginFrame(Color4F::BLUE);
        // The tint has to match how the texture stores its alpha: over premultiplied pixels the
        // tint's colour must be scaled by the opacity too, or the red would come out too strong.
        bool premultiplied = c.texture->hasPremultipliedAlpha();
        fill(Rect(16, 8, 32, 32), Quad::tintColor(Color3B::RED, c.opacity, premultiplied), c.texture);
        Image frame = endFrame();
        // All three cases must give one blend: red is 255 * 128 / 255 = 128, and the blue behind
        // keeps 255 * 127 / 255 = 127.
        EXPECT_TRUE(regionIs(frame, Rect(16, 8, 32, 32), Color4B(128, 0, 127, 255)));
        EXPECT_TRUE(regionIs(frame, Rect(0, 0, 16, 48), Color4B(0, 0, 255, 255)));
    }
}

TEST_F(GLRendererTest, CountsBatchesExactlyAsTheNullRendererDoes) {
    Texture2D* a = Texture2D::createWithImage(Image(4, 4, Color4B::WHITE));
    Texture2D* b = Texture2D::createWithImage(Image(4, 4, Color4B::WHITE));
    NullRenderer null;
    for (Renderer* r : std::initializer_list<Renderer*>{&renderer(), &null}) {
        r->beginFrame(Size(WIDTH, HEIGHT), Size(WIDTH, HEIGHT));
        drawMixedFrame(*r, a, b);
        r->endFrame();
    }
    RenderStats gl = renderer().getLastFrameStats();
    RenderStats counted = null.getLastFrameStats();
    // a a | b | a | line | plain | mask | 4096 clipped | 10 clipped
    EXPECT_EQ(gl.drawCalls, 8u);
    // The six are the quads drawn singly: four textured, one plain and one in the mask. The line
    // adds a draw call but no quad. With 4096 to a batch the sum is 4112.
    EXPECT_EQ(gl.quads, 6u + BatchTracker::MAX_BATCH_QUADS + 10);
    EXPECT_EQ(gl.textureSwitches, 4u);
    // Comparing the two renderers alone would pass if both miscounted alike, hence the fixed
    // numbers above.
    EXPECT_EQ(counted.drawCalls, gl.drawCalls);
    EXPECT_EQ(counted.quads, gl.quads);
    EXPECT_EQ(counted.textureSwitches, gl.textureSwitches);
}

TEST_F(GLRendererTest, EveryChannelOfAPictureKeepsItsPlaceOnTheWayToTheScreen) {
    // Channels all different, opaque and half covered, so an exchange of any two shows.
    struct Case {
        Color4B picture;
        Color4B overBlack;
    };
    // The second colour is scaled by its alpha over black: 60 * 128 / 255 is 30, 180 gives 90 and
    // 220 gives 110.
    const Case cases[] = {
        {Color4B(200, 120, 40, 255), Color4B(200, 120, 40, 255)},
        {Color4B(60, 180, 220, 128), Color4B(30, 90, 110, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture.a);
        beginFrame(Color4F::BLACK);
        fill(Rect(8, 8, 16, 16), Color4B::WHITE, Texture2D::createWithImage(Image(8, 8, c.picture)));
        Image frame = endFrame();
        EXPECT_TRUE(regionIs(frame, Rect(8, 8, 16, 16), c.overBlack));
    }
}

TEST_F(GLRendererTest, VisibleRectangleOfTheDesignFillsTheFrame) {
    // Half the design area shown on the whole frame: its right half lands on the left half.
    renderer().setClearColor(Color4F::BLACK);
    renderer().beginFrame(Rect(WIDTH, 0, WIDTH, HEIGHT), Size(WIDTH, HEIGHT));
    // With a frame 64 wide the view starts at x = 64, so this quad from 64 to 96 lands on pixels 0
    // to 32.
    fill(Rect(WIDTH, 0, WIDTH / 2, HEIGHT), Color4B(0, 255, 0, 255));
    Image frame = endFrame();
    EXPECT_TRUE(regionIs(frame, Rect(0, 0, WIDTH / 2, HEIGHT), Color4B(0, 255, 0, 255)));
    EXPECT_TRUE(regionIs(frame, Rect(WIDTH / 2, 0, WIDTH / 2, HEIGHT), Color4B(0, 0, 0, 255)));
}

// Each renderer lets the driver's shader compiler go once its programs are built; one made
// later in the process must still get its own.
TEST_F(GLRendererTest, ARendererMadeAfterAnotherLetTheShaderCompilerGoStillBuildsAndDraws) {
    // The first renderer must have built its programs before `later` is made, or the order under
    // test would not occur.
    ASSERT_TRUE(renderer().isReady());
    GLRenderer later;
    ASSERT_TRUE(later.isReady());
    later.setClearColor(Color4F::BLACK);
    later.beginFrame(_frame, _frame);
    Quad quad = Quad::make(Rect(8, 8, 16, 16), AffineTransform::IDENTITY, Rect(0, 0, 1, 1), Color4B::WHITE);
    Texture2D* green = Texture2D::createWithImage(Image(4, 4, Color4B(0, 255, 0, 255)));
    later.drawQuads(green, &quad, 1);
    later.endFrame();
    Image frame = later.readFrame();
    EXPECT_TRUE(regionIs(frame, Rect(8, 8, 16, 16), Color4B(0, 255, 0, 255)));
    EXPECT_TRUE(regionIs(frame, Rect(32, 0, 32, 48), Color4B(0, 0, 0, 255)));
}

TEST_F(GLRendererTest, PictureLargerThanTheDriverTakesIsLoggedAndTheFrameGoesOn) {
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    engine::testing::LogCapture log;
    // One pixel over the limit in width only, which keeps the image small in memory whatever the
    // driver's limit is.
    Texture2D* tooWide = Texture2D::createWithImage(Image(largest + 1, 1, Color4B::WHITE));
    beginFrame(Color4F::BLUE);
    fill(Rect(0, 0, 8, 8), Color4B::WHITE, tooWide);
    // A second quad after the failed upload, to show that the rest of the frame is still drawn.
    fill(Rect(8, 0, 8, 8), Color4B(255, 0, 0, 255));
    Image frame = endFrame();
    EXPECT_EQ(log.count("texture upload of " + std::to_string(largest + 1) + "x1 pixels failed"), 1u);
    // GL keeps an error until it is asked for, so one left behind by the upload would turn up at a
    // later check and be blamed on the frame.
    EXPECT_EQ(log.count("during a frame"), 0u) << "the upload's error leaked into the frame";
    EXPECT_TRUE(regionIs(frame, Rect(8, 0, 8, 8), Color4B(255, 0, 0, 255)));
}

TEST_F(GLRendererTest, APictureDrawnAtAQuarterOfItsSizeStillShowsItsHalvesAndCountsTheLevelItTook) {
    // 1024 x 1024 pixels over 64 x 48 of a 256 x 192 point frame: uploaded at 256 x 256.
    Texture2D* big = halvesTexture(1024, 1024, Color4B(255, 0, 0, 255), Color4B(0, 255, 0, 255));
    EXPECT_EQ(big->getByteSize(), 1024u * 1024 * 4);
    renderer().setClearColor(Color4F::BLUE);
    renderer().beginFrame(Size(256, 192), _frame);
    Quad quad = Quad::make(Rect(0, 0, 256, 192), AffineTransform::IDENTITY, Rect(0, 0, 1, 1), Color4B::WHITE);
    renderer().drawQuads(big, &quad, 1);
    Image frame = endFrame();
    // The halves meet at pixel 32. Columns 31 and 32 are left out because filtering may mix the
    // two colours there.
    EXPECT_TRUE(regionIs(frame, Rect(0, 0, 31, 48), Color4B(255, 0, 0, 255)));
    EXPECT_TRUE(regionIs(frame, Rect(33, 0, 31, 48), Color4B(0, 255, 0, 255)));
    // A sixteenth of the bytes counted before the draw: the size follows what was uploaded, not
    // the picture as it was made.
    EXPECT_EQ(big->getByteSize(), 256u * 256 * 4);
    EXPECT_EQ(big->getContentSize(), Size(1024, 1024)) << "the picture's size in points stays";
}

TEST_F(GLRendererTest, AFramePictureDrawsItsBorderAndLeavesTheMiddleUntouched) {
    Image picture(512, 512);
    for (int y = 0; y < 512; ++y) {
        for (int x = 0; x < 512; ++x) {
            if (x < 64 || x >= 448 || y < 64 || y >= 448) {
                picture.setPixel(x, y, Color4B(255, 255, 255, 255));
            }
        }
    }
    Texture2D* frame = Texture2D::createWithImage(std::move(picture));
    // Without regions the pixel checks below would still pass, as a clear middle drawn in one quad
    // also leaves the blue. This makes sure the picture is one that has its covered parts
    // recorded.
    ASSERT_FALSE(frame->getCoverage().regions.empty());
    beginFrame(Color4F::BLUE);
    fill(Rect(0, 0, WIDTH, HEIGHT), Color4B::WHITE, frame);
    Image drawn = endFrame();
    // An eighth of each side is border.
    EXPECT_TRUE(regionIs(drawn, Rect(0, 0, 7, HEIGHT), Color4B(255, 255, 255, 255)));
    // On 64 x 48 pixels the border is 8 wide at the sides and 6 high at top and bottom. The checks
    // stop a pixel short of its inner edge, and the middle starts a pixel past it, to stay clear
    // of filtering.
    EXPECT_TRUE(regionIs(drawn, Rect(57, 0, 7, HEIGHT), Color4B(255, 255, 255, 255)));
    EXPECT_TRUE(regionIs(drawn, Rect(0, 0, WIDTH, 5), Color4B(255, 255, 255, 255)));
    EXPECT_TRUE(regionIs(drawn, Rect(0, 43, WIDTH, 5), Color4B(255, 255, 255, 255)));
    EXPECT_TRUE(regionIs(drawn, Rect(9, 7, 46, 34), Color4B(0, 0, 255, 255)));
}

namespace {

// Black and white texels in turn, so that any filtering between texels shows as grey.
Texture2D* checkerTexture(int side) {
    Image image(side, side, Color4B(0, 0, 0, 255));
    for (int y = 0; y < side; ++y) {
        // Row 0 starts at x = 1 and row 1 at x = 0, so a texel is white where x + y is odd.
        for (int x = (y + 1) % 2; x < side; x += 2) {
            image.setPixel(x, y, Color4B(255, 255, 255, 255));
        }
    }
    return Texture2D::createWithImage(std::move(image));
}

// Pixels of `frame` inside `area` (points, one per pixel, y up) that are neither black nor white.
int greyPixels(const Image& frame, const Rect& area) {
    int grey = 0;
    for (int y = static_cast<int>(area.getMinY()); y < static_cast<int>(area.getMaxY()); ++y) {
        for (int x = static_cast<int>(area.getMinX()); x < static_cast<int>(area.getMaxX()); ++x) {
            // Image rows count from the top while `area` counts from the bottom: in a frame 48
            // high, y = 8 is row 39.
            std::uint8_t red = frame.getPixel(x, frame.getHeight() - 1 - y).r;
            // Red alone is enough for black, white and grey. The blue background has no red and
            // passes for black, so a caller must check separately that something was drawn.
            grey += red > 40 && red < 215 ? 1 : 0;
        }
    }
    return grey;
}

} // namespace

TEST_F(GLRendererTest, APictureDrawnTexelToPixelStaysSharpAndOneDrawnBetweenPixelsStillFilters) {
    Texture2D* checker = checkerTexture(8);
    struct Case {
        const char* name;
        Rect place;
        bool filtered;
    };
    // The same texture in turn, so that a filter left over from the frame before shows.
    const Case cases[] = {{"texel to pixel", Rect(8, 8, 8, 8), false},
                          {"half a pixel to the right", Rect(8.5f, 8, 8, 8), true},
                          {"texel to pixel again", Rect(16, 16, 8, 8), false},
                          {"one and a half pixels a texel", Rect(8, 8, 12, 12), true}};
    for (const Case& c : cases) {
        beginFrame(Color4F::BLUE);
        fill(c.place, Color4B::WHITE, checker);
        Image frame = endFrame();
        // Keeps to pixels the picture covers fully, away from edges mixed with the background. For
        // x = 8.5 and width 8 it spans 10 to 15, inside 8.5 to 16.5.
        Rect inside(std::ceil(c.place.getMinX()) + 1, c.place.getMinY() + 1, c.place.size.width - 3,
                    c.place.size.height - 2);
        // A picture that was not drawn would count no grey pixels and pass as sharp.
        EXPECT_FALSE(regionIs(frame, Rect(inside.origin, Size(1, 1)), OPAQUE_BLUE)) << c.name << ": not drawn";
        if (c.filtered) {
            EXPECT_GT(greyPixels(frame, inside), 0) << c.name;
        } else {
            EXPECT_EQ(greyPixels(frame, inside), 0) << c.name;
        }
    }
}

TEST_F(GLRendererTest, APictureUploadedAheadGoesUpAtTheLevelItsFirstDrawTakesAndDrawsTheSame) {
    // 256 x 192 points on 64 x 48 pixels: a 1024 x 1024 picture is drawn at 256 x 256.
    const Size points(256, 192);
    Texture2D* ahead = gradientTexture(1024, 1024);
    // A second texture with the same pixels is needed, since a texture drawn once has already been
    // uploaded and could not show what a first draw does.
    Texture2D* drawn = gradientTexture(1024, 1024);
    renderer().uploadAhead(ahead);
    EXPECT_NE(ahead->getPendingImage(), nullptr) << "before any frame the level is not known";

    auto frameOf = [&](Texture2D* texture) {
        renderer().setClearColor(Color4F::BLUE);
        renderer().beginFrame(points, _frame);
        Quad quad = Quad::make(Rect(Vec2::ZERO, points), AffineTransform::IDENTITY, Rect(0, 0, 1, 1), Color4B::WHITE);
        if (texture) {
            renderer().drawQuads(texture, &quad, 1);
        }
        return endFrame();
    };
    // An empty frame, only to let the renderer learn how many pixels a point takes. Without it the
    // second `uploadAhead` would leave the picture waiting like the first.
    frameOf(nullptr);
    renderer().uploadAhead(ahead);
    EXPECT_EQ(ahead->getPendingImage(), nullptr);
    EXPECT_EQ(ahead->getByteSize(), 256u * 256 * 4);

    const Image fromAhead = frameOf(ahead);
    const Image fromFirstDraw = frameOf(drawn);
    // Equal sizes show that both ways chose the same level; the comparison of bytes after it shows
    // that the level holds the same pixels.
    EXPECT_EQ(drawn->getByteSize(), ahead->getByteSize());
    EXPECT_EQ(fromAhead.getData(), fromFirstDraw.getData());
}
