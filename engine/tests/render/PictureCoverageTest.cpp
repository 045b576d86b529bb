/*
 * Checks what is learnt from a picture's alpha and how drawing profits from it.
 * PictureCoverage::of scans an image for visible regions, the largest opaque rectangle and the
 * reach from the centre; cut then turns one quad into parts that cover just the regions. Batch
 * keys use the same knowledge to choose blending, and the null renderer's overdraw figure shows
 * the area saved. Regions and rectangles are fractions of the picture from 0 to 1, so pixel
 * positions are divided by its size before comparing. Halving an image is checked here too.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/backends/null/NullRenderer.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/render/BatchTracker.h"
#include "engine/render/PictureCoverage.h"
#include "engine/render/Texture2D.h"

using namespace engine;

namespace {

// Alpha 200 makes the border visible without being opaque, and no channel exceeds it, as
// premultiplied colours require.
constexpr Color4B kFrameColour(200, 100, 50, 200);

// A transparent picture with a painted border `border` pixels wide, like a screen frame.
Image framePicture(int size, int border) {
    // The image starts transparent, and just the border is painted. Its share of the area is 1 -
    // ((size - 2 * border) / size)²: about 0.29 for 512 and 40, but 0.95 for 512 and 200.
    Image image(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            if (x < border || y < border || x >= size - border || y >= size - border) {
                image.setPixel(x, y, kFrameColour);
            }
        }
    }
    return image;
}

bool insideSomeRegion(const PictureCoverage& coverage, float u, float v) {
    for (const Rect& r : coverage.regions) {
        // Points on an edge count as inside, so rounding at a shared edge does not lose a pixel.
        if (u >= r.getMinX() && u <= r.getMaxX() && v >= r.getMinY() && v <= r.getMaxY()) {
            return true;
        }
    }
    return false;
}

// The texture rectangle runs from 0 to 1 both ways and there is no transform, which makes the quad
// show the full picture upright.
Quad wholePicture(const Rect& rect, Color4B colour = Color4B::WHITE) {
    return Quad::make(rect, AffineTransform::IDENTITY, Rect(0, 0, 1, 1), colour);
}

float totalArea(const std::vector<Quad>& quads) {
    float area = 0;
    for (const Quad& q : quads) {
        // Overlaps are not subtracted, so parts that overlap are counted twice.
        area += q.area();
    }
    return area;
}

} // namespace

TEST(PictureCoverageTest, AFramePictureIsCutIntoAFewRegionsHoldingEveryVisiblePixel) {
    Image image = framePicture(512, 40);
    PictureCoverage coverage = PictureCoverage::of(image);
    EXPECT_FALSE(coverage.opaque);
    ASSERT_FALSE(coverage.regions.empty());
    // Four rectangles are enough for a frame: two bars across the full width and two sides between
    // them.
    EXPECT_LE(coverage.regions.size(), 4u);
    for (int y = 0; y < image.getHeight(); ++y) {
        for (int x = 0; x < image.getWidth(); ++x) {
            if (image.getPixel(x, y).a != 0) {
                // The pixel's centre is tested, so pixel 0 stands at 0.5 / 512. ASSERT stops at
                // the first miss instead of printing one line for each of thousands of pixels.
                ASSERT_TRUE(insideSomeRegion(coverage, (x + 0.5f) / 512, (y + 0.5f) / 512)) << x << "," << y;
            }
        }
    }

    // Drawn over 1024 x 1024 points, the cut parts cover only the regions, in the right place.
    std::vector<Quad> parts;
    coverage.cut(wholePicture(Rect(0, 0, 1024, 1024)), parts);
    float regionsShare = 0;
    for (const Rect& r : coverage.regions) {
        regionsShare += r.size.width * r.size.height;
    }
    EXPECT_NEAR(totalArea(parts), regionsShare * 1024 * 1024, 1.0f);
    // The border itself covers about 0.29 of the picture. The limit lets regions be looser than
    // the border while still demanding a real saving.
    EXPECT_LT(regionsShare, 0.75f);
    for (const Quad& part : parts) {
        // Texture v grows downwards while positions grow upwards.
        EXPECT_NEAR(part.bottomLeft.position.x, part.bottomLeft.texCoord.x * 1024, 0.01f);
        // For example, a texture v of 0.25 lies a quarter down from the top, which is y = 768 of
        // 1024.
        EXPECT_NEAR(part.bottomLeft.position.y, (1 - part.bottomLeft.texCoord.y) * 1024, 0.01f);
        EXPECT_NEAR(part.topRight.position.x, part.topRight.texCoord.x * 1024, 0.01f);
        EXPECT_NEAR(part.topRight.position.y, (1 - part.topRight.texCoord.y) * 1024, 0.01f);
    }
}

TEST(PictureCoverageTest, PicturesAndQuadsThatAreNotWorthCuttingAreDrawnWhole) {
    struct Case {
        const char* name;
        Image image;
        Quad quad;
        bool opaque;
    };
    Quad rotatedMapping = wholePicture(Rect(0, 0, 100, 100));
    // The two swaps pass three corners' texture coordinates around while the top right keeps its
    // own: bottom left ends with (1, 1), bottom right with (0, 0) and top left with (0, 1). Now u
    // no longer follows x, so a region of the picture has no matching upright part of the quad.
    std::swap(rotatedMapping.bottomLeft.texCoord, rotatedMapping.topLeft.texCoord);
    std::swap(rotatedMapping.bottomRight.texCoord, rotatedMapping.bottomLeft.texCoord);
    Quad twoColours = wholePicture(Rect(0, 0, 100, 100));
    // With one corner darker the colour varies across the quad, so cut parts would need colours
    // worked out for their new corners.
    twoColours.topRight.color = Color4B(10, 10, 10, 10);
    // The rows depart from the 512 frame that does get cut. The small picture is painted over only
    // 0.23 of its area, less than that frame, so it is size and not coverage that keeps it whole;
    // the one with a border of 200 is large enough but 0.95 painted.
    Case cases[] = {
        {"opaque picture", Image(512, 512, Color4B::WHITE), wholePicture(Rect(0, 0, 10, 10)), true},
        {"small picture", framePicture(128, 8), wholePicture(Rect(0, 0, 10, 10)), false},
        {"mostly covered picture", framePicture(512, 200), wholePicture(Rect(0, 0, 10, 10)), false},
        {"a sheet's frame", framePicture(512, 40),
         Quad::make(Rect(0, 0, 10, 10), AffineTransform::IDENTITY, Rect(0, 0, 0.25f, 0.25f), Color4B::WHITE), false},
        {"rotated texture mapping", framePicture(512, 40), rotatedMapping, false},
        {"corners of differing colour", framePicture(512, 40), twoColours, false},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        PictureCoverage coverage = PictureCoverage::of(c.image);
        EXPECT_EQ(coverage.opaque, c.opaque);
        std::vector<Quad> parts;
        coverage.cut(c.quad, parts);
        // Drawn whole means one part with the quad's own corners, not an empty list.
        ASSERT_EQ(parts.size(), 1u);
        EXPECT_EQ(parts[0].topRight.position, c.quad.topRight.position);
        EXPECT_EQ(parts[0].bottomLeft.texCoord, c.quad.bottomLeft.texCoord);
    }
}

TEST(PictureCoverageTest, OnlyOpaquePicturesAtFullOpacityDrawWithoutBlending) {
    Texture2D* opaque = Texture2D::createWithImage(Image(8, 8, Color4B::WHITE));
    // Alpha 254 is one step below opaque, which shows that nearly opaque is not rounded up.
    Texture2D* translucent = Texture2D::createWithImage(Image(8, 8, Color4B(255, 255, 255, 254)));
    Quad full = wholePicture(Rect(0, 0, 8, 8));
    Quad faded = full;
    // One faded corner is enough, since the alpha then falls below 255 across part of the quad.
    faded.topLeft.color.a = 254;
    EXPECT_FALSE(BatchTracker::keyFor(opaque, &full, 1).blended);
    EXPECT_TRUE(BatchTracker::keyFor(opaque, &faded, 1).blended);
    EXPECT_TRUE(BatchTracker::keyFor(translucent, &full, 1).blended);
    // Without a texture the key asks for blending even though the quad is opaque white.
    EXPECT_TRUE(BatchTracker::keyFor(nullptr, &full, 1).blended);
    AutoreleasePool::getInstance().clear();
}

TEST(PictureCoverageTest, OverdrawCountsWhatIsDrawnOverTheVisibleArea) {
    NullRenderer renderer;
    Texture2D* background = Texture2D::createWithImage(Image(512, 512, Color4B::WHITE));
    Texture2D* frame = Texture2D::createWithImage(framePicture(512, 40));
    renderer.beginFrame(Size(200, 100), Size(200, 100));
    Quad wholeScreen = wholePicture(Rect(0, 0, 200, 100));
    renderer.drawQuads(background, &wholeScreen, 1);
    renderer.endFrame();
    EXPECT_DOUBLE_EQ(renderer.getLastFrameStats().overdraw(), 1.0);

    renderer.beginFrame(Size(200, 100), Size(200, 100));
    renderer.drawQuads(background, &wholeScreen, 1);
    renderer.drawQuads(frame, &wholeScreen, 1); // only its border is drawn
    renderer.endFrame();
    double drawn = renderer.getLastFrameStats().overdraw();
    // The background counts 1.0 and the frame adds the share of its regions. That is at least the
    // border's 0.29, and below the 0.75 checked above for the same picture.
    EXPECT_GT(drawn, 1.2);
    EXPECT_LT(drawn, 1.75);
    AutoreleasePool::getInstance().clear();
}

TEST(ImageHalvingTest, EachPixelIsTheMeanOfTheTwoByTwoItStandsFor) {
    Image image(3, 3);
    image.setPixel(0, 0, Color4B(0, 0, 0, 0));
    image.setPixel(1, 0, Color4B(100, 100, 100, 100));
    image.setPixel(0, 1, Color4B(200, 200, 200, 200));
    image.setPixel(1, 1, Color4B(100, 100, 100, 100));
    image.setPixel(2, 0, Color4B(40, 0, 0, 255)); // the odd column stands for itself twice
    image.setPixel(2, 1, Color4B(80, 0, 0, 255));
    image.setPixel(0, 2, Color4B(0, 10, 0, 255)); // and so does the odd row
    image.setPixel(1, 2, Color4B(0, 30, 0, 255));
    image.setPixel(2, 2, Color4B(0, 0, 7, 255)); // the odd corner four times
    // The new size is rounded up, from 3 to 2. The first result is (0 + 100 + 200 + 100) / 4 =
    // 100, the one to its right (40 + 40 + 80 + 80) / 4 = 60 in red, and the one below (10 + 30 +
    // 10 + 30) / 4 = 20 in green.
    Image half = image.halved();
    ASSERT_EQ(half.getWidth(), 2);
    ASSERT_EQ(half.getHeight(), 2);
    EXPECT_EQ(half.getPixel(0, 0), Color4B(100, 100, 100, 100));
    EXPECT_EQ(half.getPixel(1, 0), Color4B(60, 0, 0, 255));
    EXPECT_EQ(half.getPixel(0, 1), Color4B(0, 20, 0, 255));
    EXPECT_EQ(half.getPixel(1, 1), Color4B(0, 0, 7, 255));
}

// A panel: a transparent margin around an opaque body with a see-through window in its top
// part, so that the largest opaque rectangle is the body below the window.
TEST(PictureCoverageTest, TheOpaqueInteriorIsTheLargestRectangleOfOpaquePixels) {
    Image panel(300, 400, Color4B(0, 0, 0, 0));
    for (int y = 10; y < 390; ++y) {
        for (int x = 20; x < 280; ++x) {
            // The candidates are the body below the window, 260 x 290 = 75400 pixels, the strip
            // beside it, 30 x 380 = 11400, and the one above, 260 x 20 = 5200.
            const bool window = y >= 30 && y < 100 && x >= 50 && x < 250;
            panel.setPixel(x, y, window ? Color4B(10, 10, 10, 128) : Color4B(200, 180, 150, 255));
        }
    }
    const PictureCoverage coverage = PictureCoverage::of(panel);
    EXPECT_FALSE(coverage.opaque);
    const Rect& interior = coverage.opaqueInterior;
    EXPECT_FLOAT_EQ(interior.getMinX(), 20.0f / 300);
    EXPECT_FLOAT_EQ(interior.getMaxX(), 280.0f / 300);
    EXPECT_FLOAT_EQ(interior.getMinY(), 100.0f / 400); // from the first row down
    EXPECT_FLOAT_EQ(interior.getMaxY(), 390.0f / 400);

    const PictureCoverage whole = PictureCoverage::of(Image(300, 300, Color4B::WHITE));
    EXPECT_TRUE(whole.opaque);
    EXPECT_EQ(whole.opaqueInterior, Rect(0, 0, 1, 1));
}

TEST(PictureCoverageTest, TheReachFromTheCentreIsThatOfTheFarthestVisiblePixel) {
    // A glow: a disc of radius 90 in a 400 × 200 picture, and one faint pixel farther out.
    Image glow(400, 200, Color4B(0, 0, 0, 0));
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 400; ++x) {
            // Distances run from pixel centre to picture centre, so column 200 is half a pixel to
            // the right of the middle.
            const float dx = static_cast<float>(x) + 0.5f - 200;
            const float dy = static_cast<float>(y) + 0.5f - 100;
            if (dx * dx + dy * dy <= 90 * 90) {
                glow.setPixel(x, y, Color4B(255, 255, 200, 255));
            }
        }
    }
    // The reach is kept per axis as a fraction of the full width or height: 90 pixels are 0.225 of
    // 400 but 0.45 of 200. Half a pixel of tolerance allows for the disc being cut at pixel
    // centres.
    EXPECT_NEAR(PictureCoverage::of(glow).reachFromCentre.x, 90.0f / 400, 0.5f / 400);
    EXPECT_NEAR(PictureCoverage::of(glow).reachFromCentre.y, 90.0f / 200, 0.5f / 200);
    glow.setPixel(300, 100, Color4B(1, 1, 1, 1));
    // Column 300 has its centre at 300.5, which is 100.5 from the middle. An alpha of 1 already
    // counts as visible.
    EXPECT_NEAR(PictureCoverage::of(glow).reachFromCentre.x, 100.5f / 400, 1e-4f);
    // With no visible pixel there is no farthest one, and the reach is zero.
    EXPECT_EQ(PictureCoverage::of(Image(64, 64, Color4B(0, 0, 0, 0))).reachFromCentre, Vec2::ZERO);
}
