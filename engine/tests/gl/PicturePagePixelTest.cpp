/*
 * Checks that a picture placed on a page shared with others draws as it would from a texture of
 * its own, and that sharing saves draw calls. Each test makes small pictures, gives them to a
 * `PicturePages` by `place` or `offerPlaceOnPage`, draws them through the fixture's renderer and
 * checks the pixels read back. The renderer's counters tell of the frame last ended, so they are
 * read before another is drawn. An offered picture gets its place only at its first draw, which
 * makes drawing order matter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/render/PicturePages.h"
#include "engine/tests/gl/OffscreenTest.h"
#include "engine/tests/gl/PixelCheck.h"

using namespace engine;
using engine::testing::OffscreenTest;

namespace {

class PicturePagePixelTest : public OffscreenTest {
protected:
    // Draws `picture` grown and turned, so that the filter reads across its edges everywhere.
    Image drawTurned(Texture2D* picture) {
        beginFrame(Color4F::BLACK);
        // Read from the right: the quad's centre, (13.7, 11.2), moves to the origin, the quad
        // turns about it, and the centre lands at (31.3, 22.6). Half the diagonal is about 17.7,
        // so no corner leaves the 64 × 48 frame.
        const AffineTransform turn = AffineTransform::translation(31.3f, 22.6f) *
                                     AffineTransform::rotationClockwise(28.0f) *
                                     AffineTransform::translation(-13.7f, -11.2f);
        Quad quad = Quad::make(Rect(0, 0, 27.4f, 22.4f), turn, Rect(0, 0, 1, 1), Color4B::WHITE);
        renderer().drawQuads(picture, &quad, 1);
        return endFrame();
    }
};

// Walks the data of `a`, so `b` must be at least as long. The subtraction is done in int: 10
// against 12 gives -2, counted as 2.
int largestDifference(const Image& a, const Image& b) {
    int largest = 0;
    for (std::size_t i = 0; i < a.getData().size(); ++i) {
        largest = std::max(largest, std::abs(a.getData()[i] - b.getData()[i]));
    }
    return largest;
}

} // namespace

TEST_F(PicturePagePixelTest, APictureOnAPageDrawsAsOnItsOwnTextureAndNothingOfItsNeighbours) {
    // Bright neighbours on every side of the picture on its page: any of them filtered in
    // shows as red or green on the picture's dark blue edge.
    PicturePages pages;
    std::vector<RefPtr<Texture2D>> neighbours;
    for (int i = 0; i < 3; ++i) {
        neighbours.emplace_back(Texture2D::createWithImage(Image(16, 10, Color4B(255, 0, 0, 255))));
        ASSERT_TRUE(pages.place(neighbours.back().get()));
    }
    Image picture(10, 8, Color4B(0, 0, 90, 255));
    // Grey off the centre makes a shifted picture show in the comparison, and with equal channels
    // it adds nothing to the red and green checks below.
    picture.setPixel(4, 4, Color4B(200, 200, 200, 255));
    // Copied, not moved: `alone` is made from the same pixels further down.
    RefPtr<Texture2D> onPage(Texture2D::createWithImage(picture));
    ASSERT_TRUE(pages.place(onPage.get()));
    // Placed after the picture, so that it has later neighbours as well as the three red ones
    // before it.
    for (int i = 0; i < 8; ++i) {
        neighbours.emplace_back(Texture2D::createWithImage(Image(30, 30, Color4B(0, 255, 0, 255))));
        ASSERT_TRUE(pages.place(neighbours.back().get()));
    }
    beginFrame(Color4F::BLACK);
    // `onPage` is left out, so its first draw comes in `drawTurned`, after those of its
    // neighbours.
    for (const RefPtr<Texture2D>& neighbour : neighbours) {
        fill(Rect(0, 0, 1, 1), Color4B::WHITE, neighbour.get()); // up into the page
    }
    endFrame();
    RefPtr<Texture2D> alone(Texture2D::createWithImage(picture));

    const Image fromPage = drawTurned(onPage.get());
    const Image fromItsOwn = drawTurned(alone.get());
    // The filter's weights come out a step apart at most where the page's wider coordinates
    // round differently.
    EXPECT_LE(largestDifference(fromPage, fromItsOwn), 1);
    int red = 0;
    int green = 0;
    // The picture and the black around it have no more red or green than blue, so both maxima stay
    // at 0. An edge pixel half red neighbour would give about 127 - 45 = 82.
    for (int y = 0; y < fromPage.getHeight(); ++y) {
        for (int x = 0; x < fromPage.getWidth(); ++x) {
            red = std::max<int>(red, fromPage.getPixel(x, y).r - fromPage.getPixel(x, y).b);
            green = std::max<int>(green, fromPage.getPixel(x, y).g - fromPage.getPixel(x, y).b);
        }
    }
    EXPECT_LE(red, 0) << "a neighbour's red showed";
    EXPECT_LE(green, 0) << "a neighbour's green showed";
    EXPECT_EQ(renderer().getLastFrameStats().drawCalls, 1u);
}

TEST_F(PicturePagePixelTest, PicturesOnOnePageDrawInOneCallWhereTheirOwnTexturesTakeOneEach) {
    struct Case {
        const char* name;
        bool onPage;
        unsigned drawCalls;
    };
    const Case cases[] = {{"own textures", false, 4}, {"one page", true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PicturePages pages;
        const Color4B colours[] = {Color4B(255, 0, 0, 255), Color4B(0, 255, 0, 255), Color4B(0, 0, 255, 255),
                                   Color4B(255, 255, 0, 255)};
        std::vector<RefPtr<Texture2D>> pictures;
        for (const Color4B& colour : colours) {
            pictures.emplace_back(Texture2D::createWithImage(Image(8, 8, colour)));
            // Without a page the pictures stay on their own textures, which gives the count to
            // compare with.
            if (c.onPage) {
                ASSERT_TRUE(pages.place(pictures.back().get()));
            }
        }
        beginFrame(Color4F::BLACK);
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            fill(Rect(static_cast<float>(i) * 12, 4, 8, 8), Color4B::WHITE, pictures[i].get());
        }
        Image frame = endFrame();
        EXPECT_EQ(renderer().getLastFrameStats().drawCalls, c.drawCalls);
        EXPECT_EQ(renderer().getLastFrameSubmissions().draws, c.drawCalls);
        EXPECT_EQ(renderer().getLastFrameSubmissions().uploads, 1u);
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            // Drawn at their own size on whole pixels, the pictures must come back exactly, hence
            // no tolerance.
            EXPECT_TRUE(engine::testing::regionIs(frame, Rect(static_cast<float>(i) * 12, 4, 8, 8), colours[i], 0))
                << "picture " << i;
        }
    }
}

TEST_F(PicturePagePixelTest, PicturesOfferedAPageWaitForTheirFirstDrawToGoUpAndShareOneCall) {
    auto pages = std::make_shared<PicturePages>();
    const Color4B colours[] = {Color4B(255, 0, 0, 255), Color4B(0, 0, 255, 255)};
    std::vector<RefPtr<Texture2D>> pictures;
    for (const Color4B& colour : colours) {
        pictures.emplace_back(Texture2D::createWithImage(Image(8, 8, colour)));
        pictures.back()->offerPlaceOnPage(pages); // as the cache does for a picture from a file
    }
    RefPtr<Texture2D> ownTexture(Texture2D::createWithImage(Image(8, 8, Color4B::WHITE)));
    beginFrame(Color4F::BLACK);
    endFrame(); // the window's level is known from here on
    // The reverse of the drawing order below: if this gave out places, `pictures[0]` would not get
    // the corner.
    for (Texture2D* picture : {pictures[1].get(), pictures[0].get(), ownTexture.get()}) {
        renderer().uploadAhead(picture);
    }
    EXPECT_EQ(ownTexture->getPendingImage(), nullptr) << "a picture without a page goes up ahead";
    for (const RefPtr<Texture2D>& picture : pictures) {
        EXPECT_NE(picture->getPendingImage(), nullptr) << "the upload ahead took its place out of drawing order";
        EXPECT_EQ(picture->getPage(), nullptr);
    }

    beginFrame(Color4F::BLACK);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        fill(Rect(static_cast<float>(i) * 12, 4, 8, 8), Color4B::WHITE, pictures[i].get());
    }
    Image frame = endFrame();
    // Must stop the test here, as two null pages would pass as equal in the next check.
    ASSERT_NE(pictures[0]->getPage(), nullptr);
    EXPECT_EQ(pictures[0]->getPage(), pictures[1]->getPage());
    EXPECT_EQ(pictures[0]->getPageX(), 2) << "the first drawn sits at the page's corner";
    EXPECT_EQ(renderer().getLastFrameSubmissions().draws, 1u);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        EXPECT_TRUE(engine::testing::regionIs(frame, Rect(static_cast<float>(i) * 12, 4, 8, 8), colours[i], 0))
            << "picture " << i;
    }
}
