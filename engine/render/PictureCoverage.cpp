/*
 * Scans a picture's alpha to learn which parts need drawing, then trims quads to those parts.
 * PictureCoverage::of settles first whether everything is opaque; only a large picture that is not
 * goes through the tile scan for regions and the search for an opaque rectangle. Both results are
 * stored as fractions of the picture's size, so cut can compare regions directly with a quad's
 * texture coordinates. An empty region list is the signal to draw the quad whole. The helpers read
 * 4 bytes per pixel with alpha last.
 */
#include "engine/render/PictureCoverage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace engine {

namespace {

// Pictures smaller than this are drawn whole: cutting them saves nothing worth a quad.
constexpr int kTile = 32;
constexpr int kSmallestCutPicture = 256;
// Cut only when a few regions leave out at least a quarter of the picture.
constexpr float kLargestCoveredShare = 0.75f;
constexpr std::size_t kMostRegions = 12;
// Only quads showing most of the picture are cut: the frames of a sheet are drawn whole.
constexpr float kSmallestCutSpan = 0.5f;

using Run = std::pair<int, int>; // first tile, one past the last

// The right and bottom tiles are clipped to the picture: at width 300 tile 9 covers columns 288 to
// 299. Any alpha above 0 counts, and the scan stops at the first such pixel.
bool tileHasPixels(const Image& image, int tileX, int tileY) {
    const std::vector<std::uint8_t>& data = image.getData();
    int x1 = std::min(image.getWidth(), (tileX + 1) * kTile);
    int y1 = std::min(image.getHeight(), (tileY + 1) * kTile);
    for (int y = tileY * kTile; y < y1; ++y) {
        const std::uint8_t* row = data.data() + static_cast<std::size_t>(y) * image.getWidth() * 4;
        for (int x = tileX * kTile; x < x1; ++x) {
            if (row[x * 4 + 3] != 0) {
                return true;
            }
        }
    }
    return false;
}

std::vector<Run> runsOfTileRow(const Image& image, int tileY, int tilesWide) {
    std::vector<Run> runs;
    for (int x = 0; x < tilesWide; ++x) {
        if (!tileHasPixels(image, x, tileY)) {
            continue;
        }
        // A tile right after the last run extends it, otherwise a new run starts: tiles 0, 1 and 3
        // give (0, 2) and (3, 4).
        if (!runs.empty() && runs.back().second == x) {
            runs.back().second = x + 1;
        } else {
            runs.emplace_back(x, x + 1);
        }
    }
    return runs;
}

// Also returns true for a picture without pixels, which is why PictureCoverage::of asks isEmpty()
// first.
bool allOpaque(const Image& image) {
    const std::vector<std::uint8_t>& data = image.getData();
    for (std::size_t i = 3; i < data.size(); i += 4) {
        if (data[i] != 255) {
            return false;
        }
    }
    return true;
}

// Tile rows with the same runs merge into one band; each run of a band becomes a region.
std::vector<Rect> regionsOf(const Image& image) {
    // Rounds up so that a partial tile at the edge is scanned too: 300 pixels make 10 tiles.
    const int tilesWide = (image.getWidth() + kTile - 1) / kTile;
    const int tilesHigh = (image.getHeight() + kTile - 1) / kTile;
    const float w = static_cast<float>(image.getWidth());
    const float h = static_cast<float>(image.getHeight());
    std::vector<Rect> regions;
    float coveredPixels = 0;
    // Turns tile runs into rectangles from 0 to 1. The far edges are clamped to the picture, or a
    // partial last tile would reach past 1. A band without runs adds nothing.
    auto closeBand = [&](const std::vector<Run>& runs, int firstRow, int endRow) {
        float y0 = static_cast<float>(firstRow * kTile);
        float y1 = std::min(h, static_cast<float>(endRow * kTile));
        for (const Run& run : runs) {
            float x0 = static_cast<float>(run.first * kTile);
            float x1 = std::min(w, static_cast<float>(run.second * kTile));
            regions.emplace_back(x0 / w, y0 / h, (x1 - x0) / w, (y1 - y0) / h);
            coveredPixels += (x1 - x0) * (y1 - y0);
        }
    };
    // Starting with no runs makes transparent rows at the top match the open band, so they yield
    // no region.
    std::vector<Run> bandRuns;
    int bandStart = 0;
    for (int row = 0; row < tilesHigh; ++row) {
        std::vector<Run> runs = runsOfTileRow(image, row, tilesWide);
        if (runs != bandRuns) {
            closeBand(bandRuns, bandStart, row);
            bandRuns = std::move(runs);
            bandStart = row;
        }
    }
    // The last band has no differing row after it to close it.
    closeBand(bandRuns, bandStart, tilesHigh);
    // Regions do not overlap, so the sum counts each covered pixel once. At 512 × 512 the limit is
    // 196608 pixels; above it, or with more than 12 regions, the list is cleared and the picture
    // is drawn whole.
    if (coveredPixels > kLargestCoveredShare * w * h || regions.size() > kMostRegions) {
        regions.clear();
    }
    return regions;
}

// Finds the point a fraction s along the bottom edge and t along the left edge, for position and
// texture alike. It builds on three corners, so the quad must be a parallelogram, though it may be
// turned on screen. One colour is enough because cut passes on only quads of a single colour.
QuadVertex pointAt(const Quad& quad, float s, float t) {
    const QuadVertex& bl = quad.bottomLeft;
    Vec2 across = quad.bottomRight.position - bl.position;
    Vec2 up = quad.topLeft.position - bl.position;
    Vec2 texAcross = quad.bottomRight.texCoord - bl.texCoord;
    Vec2 texUp = quad.topLeft.texCoord - bl.texCoord;
    return {bl.position + across * s + up * t, bl.texCoord + texAcross * s + texUp * t, bl.color};
}

// The largest rectangle of fully opaque pixels (the tallest run of them above each pixel of a
// row, widened while the runs beside it are as tall), in texture space; empty when none.
Rect largestOpaqueRect(const Image& image) {
    const int w = image.getWidth();
    const int h = image.getHeight();
    const std::vector<std::uint8_t>& data = image.getData();
    std::vector<int> heights(static_cast<std::size_t>(w) + 1, 0); // a zero at the end closes each row
    std::vector<int> rising;
    long long bestArea = 0;
    Rect best;
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* row = data.data() + static_cast<std::size_t>(y) * w * 4;
        for (int x = 0; x < w; ++x) {
            // heights[x] is the number of opaque pixels in a row ending at this one and going up.
            // It carries over from row to row and falls to 0 at the first pixel that is not
            // opaque.
            heights[x] = row[x * 4 + 3] == 255 ? heights[x] + 1 : 0;
        }
        rising.clear();
        // Runs one step past the last column, to the entry that stays 0, so that every column
        // still waiting gets measured.
        for (int x = 0; x <= w; ++x) {
            // rising holds columns of strictly increasing height. A column is measured once one no
            // taller follows: it reaches right to x and left to just after the column beneath it
            // on the stack. Heights 2, 3, 1 give area 3 for the second column, then 2 × 2 = 4 for
            // the first, and finally 1 × 3 for the third.
            while (!rising.empty() && heights[rising.back()] >= heights[x]) {
                const int height = heights[rising.back()];
                rising.pop_back();
                const int left = rising.empty() ? 0 : rising.back() + 1;
                const long long area = static_cast<long long>(height) * (x - left);
                // A strict comparison keeps the first of several rectangles with equal area.
                if (area > bestArea) {
                    bestArea = area;
                    best = Rect(static_cast<float>(left) / w, static_cast<float>(y + 1 - height) / h,
                                static_cast<float>(x - left) / w, static_cast<float>(height) / h);
                }
            }
            rising.push_back(x);
        }
    }
    return best;
}

Vec2 reachFromCentreOf(const Image& image) {
    const int w = image.getWidth();
    const int h = image.getHeight();
    const std::vector<std::uint8_t>& data = image.getData();
    float farthest = -1;
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* row = data.data() + static_cast<std::size_t>(y) * w * 4;
        // Distances run between centres, hence the half pixel; squares are compared so that one
        // root at the end is enough.
        const float dy = static_cast<float>(y) + 0.5f - static_cast<float>(h) / 2;
        for (int x = 0; x < w; ++x) {
            if (row[x * 4 + 3] != 0) {
                const float dx = static_cast<float>(x) + 0.5f - static_cast<float>(w) / 2;
                farthest = std::max(farthest, dx * dx + dy * dy);
            }
        }
    }
    if (farthest < 0) {
        return Vec2::ZERO;
    }
    const float reach = std::sqrt(farthest);
    // One radius in pixels becomes two fractions: a reach of 50 in a 200 × 100 picture gives
    // (0.25, 0.5).
    return Vec2(reach / static_cast<float>(w), reach / static_cast<float>(h));
}

} // namespace

PictureCoverage PictureCoverage::of(const Image& image) {
    PictureCoverage coverage;
    coverage.opaque = !image.isEmpty() && allOpaque(image);
    if (coverage.opaque) {
        coverage.opaqueInterior = Rect(0, 0, 1, 1);
    }
    // Both sides must reach 256. A smaller picture keeps its empty regions and interior, while the
    // reach below is worked out for every picture.
    if (!coverage.opaque && image.getWidth() >= kSmallestCutPicture && image.getHeight() >= kSmallestCutPicture) {
        coverage.regions = regionsOf(image);
        coverage.opaqueInterior = largestOpaqueRect(image);
    }
    coverage.reachFromCentre = reachFromCentreOf(image);
    return coverage;
}

void PictureCoverage::cut(const Quad& quad, std::vector<Quad>& out) const {
    const QuadVertex& bl = quad.bottomLeft;
    const QuadVertex& br = quad.bottomRight;
    const QuadVertex& tl = quad.topLeft;
    // u runs along the bottom edge and v along the left one, as every unrotated frame does.
    bool straight = bl.texCoord.y == br.texCoord.y && bl.texCoord.x == tl.texCoord.x;
    bool oneColour = bl.color == br.color && bl.color == tl.color && bl.color == quad.topRight.color;
    float du = br.texCoord.x - bl.texCoord.x;
    float dv = tl.texCoord.y - bl.texCoord.y;
    // The texture may run backwards on a mirrored quad, so the lower and upper bounds are sorted
    // out here, while du and dv keep their sign.
    float uLow = std::min(bl.texCoord.x, br.texCoord.x);
    float uHigh = std::max(bl.texCoord.x, br.texCoord.x);
    float vLow = std::min(bl.texCoord.y, tl.texCoord.y);
    float vHigh = std::max(bl.texCoord.y, tl.texCoord.y);
    // A frame covering a quarter of a sheet gives 0.25 and is not cut. Passing this test also
    // proves that du and dv are not zero, which the divisions below need.
    bool showsMost = (uHigh - uLow) * (vHigh - vLow) >= kSmallestCutSpan;
    if (regions.empty() || !straight || !oneColour || !showsMost) {
        out.push_back(quad);
        return;
    }
    for (const Rect& region : regions) {
        float u0 = std::max(uLow, region.getMinX());
        float u1 = std::min(uHigh, region.getMaxX());
        float v0 = std::max(vLow, region.getMinY());
        float v1 = std::min(vHigh, region.getMaxY());
        // A region outside the shown part, or only touching its edge, would give a quad without
        // area.
        if (u0 >= u1 || v0 >= v1) {
            continue;
        }
        // Where the region's texture corners fall along the quad's two edges.
        float s0 = (u0 - bl.texCoord.x) / du;
        float s1 = (u1 - bl.texCoord.x) / du;
        float t0 = (v0 - bl.texCoord.y) / dv;
        float t1 = (v1 - bl.texCoord.y) / dv;
        // On a mirrored quad du is negative: with u running from 1 to 0, the span 0.25 to 0.5
        // gives s 0.75 and 0.5. Swapping keeps the corners in the quad's own order, and pointAt
        // still derives the mirrored texture coordinates.
        if (s0 > s1) {
            std::swap(s0, s1);
        }
        if (t0 > t1) {
            std::swap(t0, t1);
        }
        out.push_back({pointAt(quad, s0, t0), pointAt(quad, s1, t0), pointAt(quad, s0, t1), pointAt(quad, s1, t1)});
    }
}

} // namespace engine
