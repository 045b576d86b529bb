/*
 * Checks how pictures are packed into shared pages of 2048 x 2048 texels, each with a border of
 * two texels on every side. Placing gives a texture its page and position, or refuses and leaves
 * its page as it was. A page lives as long as a picture on it, so the tests steer the page count
 * by dropping references. New textures are also held by the autorelease pool, which therefore has
 * to be cleared before a dropped reference can free anything.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/render/PicturePages.h"
#include "engine/render/Texture2D.h"

using namespace engine;

namespace {

// Right and bottom are the first texels past the rectangle, so a width is right - left.
struct Placed {
    int left, top, right, bottom; // with the border, in page texels
};

Placed placeOf(const Texture2D* picture, int width, int height) {
    // The page position is that of the picture's own first texel, and the border begins two before
    // it. A picture 230 wide at x = 2 therefore takes columns 0 up to 234.
    return {picture->getPageX() - 2, picture->getPageY() - 2, picture->getPageX() + width + 2,
            picture->getPageY() + height + 2};
}

bool overlap(const Placed& a, const Placed& b) {
    // The strict comparisons let neighbours touch: one that ends at 234 does not overlap one that
    // starts at 234.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

} // namespace

TEST(PicturePagesTest, PicturesShareAPageWithoutOverlapUntilItIsFullAndAPageGoesWithItsLastPicture) {
    struct Size2 {
        int width, height;
    };
    // Screens load pictures of every shape: buttons, a font page, thin bars, a bubble sheet.
    const std::vector<Size2> sizes = {{230, 120}, {512, 256}, {540, 60}, {65, 65},   {4, 4},     {80, 280},
                                      {160, 130}, {512, 512}, {22, 22},  {400, 600}, {450, 280}, {1000, 30}};
    PicturePages pages;
    std::vector<RefPtr<Texture2D>> pictures;
    std::vector<Placed> placed;
    for (const Size2& size : sizes) {
        pictures.emplace_back(Texture2D::createWithImage(Image(size.width, size.height, Color4B::WHITE)));
        ASSERT_TRUE(pages.place(pictures.back().get())) << size.width << "x" << size.height;
        placed.push_back(placeOf(pictures.back().get(), size.width, size.height));
    }
    Texture2D* first = pictures.front()->getPage();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getPixelsWide(), 2048);
    EXPECT_EQ(first->getPixelsHigh(), 2048);
    for (std::size_t i = 0; i < placed.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pictures[i]->getPage(), first);
        EXPECT_TRUE(placed[i].left >= 0 && placed[i].top >= 0 && placed[i].right <= 2048 && placed[i].bottom <= 2048);
        for (std::size_t j = 0; j < i; ++j) {
            EXPECT_FALSE(overlap(placed[i], placed[j])) << "with " << j;
        }
    }
    // A picture's texture coordinates land on its own texels of the page.
    const Vec2 farCorner = pictures[1]->toPage(Vec2(1, 1));
    // Page coordinates are fractions of 2048. This picture is 512 x 256, so its far corner lies
    // that far from its own position on the page.
    EXPECT_FLOAT_EQ(farCorner.x * 2048, static_cast<float>(pictures[1]->getPageX() + 512));
    EXPECT_FLOAT_EQ(farCorner.y * 2048, static_cast<float>(pictures[1]->getPageY() + 256));

    // Sheets of 500 x 500 fill what is left, then open a second page.
    std::vector<RefPtr<Texture2D>> sheets;
    while (sheets.empty() || sheets.back()->getPage() == first) {
        // Without this limit, a packer that never left the first page would keep the loop running
        // forever.
        ASSERT_LT(sheets.size(), 20u) << "the page never filled up";
        sheets.emplace_back(Texture2D::createWithImage(Image(500, 500, Color4B::WHITE)));
        ASSERT_TRUE(pages.place(sheets.back().get()));
    }
    // With borders, the twelve pictures take about 922,700 of the page's 4,194,304 texels, leaving
    // area for at most 12 sheets of 504 x 504. The last sheet is on the second page, so six sheets
    // mean five fitted on the first.
    EXPECT_GE(sheets.size(), 6u) << "the page was left mostly empty";
    EXPECT_EQ(pages.getPageCount(), 2u);

    // The pool goes first; while it still holds the textures, clearing the vectors would not free
    // them.
    AutoreleasePool::getInstance().clear();
    pictures.clear();
    sheets.pop_back(); // the second page's only picture
    EXPECT_EQ(pages.getPageCount(), 1u);
    sheets.clear();
    EXPECT_EQ(pages.getPageCount(), 0u);
}

TEST(PicturePagesTest, PicturesThatCannotShareAPageKeepTheirOwnTexture) {
    std::vector<std::uint8_t> halfWhite(8 * 8 * 4, 128);
    Image straight;
    // The last argument marks the pixels as not premultiplied.
    straight.initWithRawData(8, 8, halfWhite, false);
    Texture2D* placedOnce = Texture2D::createWithImage(Image(8, 8, Color4B::WHITE));
    PicturePages pages;
    // This picture opens the one page that is still counted at the end, so refusals must neither
    // add a page nor remove one.
    ASSERT_TRUE(pages.place(placedOnce));
    struct Case {
        const char* name;
        Texture2D* picture;
    };
    // A sixteenth of a page is 2048 * 2048 / 16 = 262144 texels. The panel has 480 * 660 = 316800,
    // while the 512 x 512 picture placed in the test above meets the limit exactly. The 1100 x 8
    // picture is tiny in area, so its width alone rules it out.
    const Case cases[] = {
        {"wider than 1024", Texture2D::createWithImage(Image(1100, 8, Color4B::WHITE))},
        {"a backdrop of 540 x 1200", Texture2D::createWithImage(Image(540, 1200, Color4B::WHITE))},
        {"a panel of 480 x 660, more than a sixteenth of a page",
         Texture2D::createWithImage(Image(480, 660, Color4B::WHITE))},
        {"straight alpha", Texture2D::createWithImage(straight)},
        {"a render target", Texture2D::createForRenderer(8, 8, nullptr)},
        {"placed already", placedOnce},
        {"none", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // For the picture placed already this is a real page, which the refused second attempt
        // must not change.
        Texture2D* pageBefore = c.picture ? c.picture->getPage() : nullptr;
        EXPECT_FALSE(pages.place(c.picture));
        if (c.picture) {
            EXPECT_EQ(c.picture->getPage(), pageBefore);
        }
    }
    EXPECT_EQ(pages.getPageCount(), 1u);
}

TEST(PicturePagesTest, TheBorderRepeatsTheNearestEdgePixel) {
    // 2 x 2: a b / c d, bordered by two texels each side: 6 x 6.
    const Color4B a(10, 0, 0, 255), b(20, 0, 0, 255), c(30, 0, 0, 255), d(40, 0, 0, 255);
    Image image(2, 2);
    image.setPixel(0, 0, a);
    image.setPixel(1, 0, b);
    image.setPixel(0, 1, c);
    image.setPixel(1, 1, d);
    const std::vector<std::uint8_t> bordered = PicturePages::withBorder(image);
    ASSERT_EQ(bordered.size(), 6u * 6u * 4u);
    // Taking two off a column and clamping to 0 or 1 gives the source pixel, so columns 0 to 2
    // repeat the left pixel and 3 to 5 the right. Rows work alike. The seventh character is the
    // string's terminating zero.
    const char expected[6][7] = {"aaabbb", "aaabbb", "aaabbb", "cccddd", "cccddd", "cccddd"};
    for (int row = 0; row < 6; ++row) {
        for (int column = 0; column < 6; ++column) {
            // Four bytes a texel with red first: row 2, column 3 starts at byte (12 + 3) * 4 = 60.
            // Red alone tells the four pixels apart.
            const std::uint8_t red = bordered[(row * 6 + column) * 4];
            const char name = expected[row][column];
            const std::uint8_t want = name == 'a' ? 10 : name == 'b' ? 20 : name == 'c' ? 30 : 40;
            EXPECT_EQ(red, want) << "row " << row << ", column " << column;
        }
    }
}
