/*
 * Checks how DamageRegion turns marked pixel rectangles into the pieces to redraw. The first test
 * marks random rectangles and compares the pieces with its own list of the same marks, clipped to
 * the surface, by counting through pixels. The second pins three exact answers: nothing marked,
 * most of the surface marked, and one small quad.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/backends/gl/DamageRegion.h"

using namespace engine;

namespace {

// Tests pixel by pixel, so a rectangle may be covered by several pieces together. An empty
// rectangle has no pixel to miss and counts as covered.
bool coveredBy(const PixelRect& rect, const std::vector<PixelRect>& pieces) {
    for (int y = rect.y; y < rect.y + rect.height; ++y) {
        for (int x = rect.x; x < rect.x + rect.width; ++x) {
            bool inside = false;
            for (const PixelRect& piece : pieces) {
                inside = inside || piece.overlaps({x, y, 1, 1});
            }
            if (!inside) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

// Whatever is marked, the pieces hold every marked pixel, stay within the surface, never
// overlap (content drawn in two would blend twice) and are few.
TEST(DamageRegionTest, PiecesHoldEveryMarkedPixelDisjointAndFew) {
    const PixelMapping mapping(Size(270, 480), Rect(0, 0, 540, 960)); // half a pixel a point
    const PixelRect surface = mapping.getSurface();
    // The fixed seed gives the same marks on each run with the same standard library, so a failing
    // trial number can be repeated.
    std::mt19937 random(11);
    for (int trial = 0; trial < 200; ++trial) {
        SCOPED_TRACE(trial);
        DamageRegion damage(mapping);
        std::vector<PixelRect> marked;
        std::uniform_int_distribution<int> count(1, trial % 3 == 0 ? 60 : 6);
        for (int n = count(random); n > 0; --n) {
            // The ranges pass the 270 × 480 surface on each side, so some marks hang over an edge
            // or miss it: x = -20 with a side of 10 ends at -10.
            std::uniform_int_distribution<int> x(-20, 280), y(-20, 490), side(1, 40);
            PixelRect rect{x(random), y(random), side(random), side(random)};
            damage.add(rect);
            marked.push_back(rect.intersection(surface));
        }
        const std::vector<PixelRect> pieces = damage.pieces();
        ASSERT_FALSE(pieces.empty());
        EXPECT_LE(pieces.size(), DamageRegion::MAX_PIECES);
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_EQ(pieces[i].intersection(surface), pieces[i]) << "piece " << i << " leaves the surface";
            for (std::size_t j = i + 1; j < pieces.size(); ++j) {
                EXPECT_FALSE(pieces[i].overlaps(pieces[j])) << "pieces " << i << " and " << j;
            }
        }
        for (const PixelRect& rect : marked) {
            // A mark wholly off the surface was clipped to nothing, so no piece has to hold it.
            if (!rect.isEmpty()) {
                EXPECT_TRUE(coveredBy(rect, pieces));
            }
        }
    }
}

TEST(DamageRegionTest, NothingMarkedIsNoPieceAndMostOfTheSurfaceIsAllOfIt) {
    const PixelMapping mapping(Size(160, 160), Rect(0, 0, 160, 160));
    DamageRegion untouched(mapping);
    EXPECT_TRUE(untouched.pieces().empty());

    DamageRegion most(mapping);
    // 120 of 160 rows is three quarters of the surface, and the expected answer is the whole of it
    // as one piece.
    most.add(PixelRect{0, 0, 160, 120});
    EXPECT_EQ(most.pieces(), std::vector<PixelRect>{mapping.getSurface()});

    DamageRegion corner(mapping);
    corner.add(
        mapping.boundsOf(Quad::make(Rect(20, 20, 8, 8), AffineTransform::IDENTITY, Rect(0, 0, 1, 1), Color4B::WHITE)));
    // 19..29 a pixel wider for rounding, rounded out to the tiles holding it.
    const std::vector<PixelRect> oneTile{PixelRect{16, 16, 16, 16}};
    EXPECT_EQ(corner.pieces(), oneTile);
}
