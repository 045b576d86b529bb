/*
 * Tracks which parts of a surface changed as a grid of marked tiles, and turns the marks into a
 * few rectangles to redraw. add marks the tiles a rectangle touches, tileRuns gathers the marks
 * into rectangles, and pieces joins those until at most MAX_PIECES are left. Joining only grows
 * the covered area, so no marked tile inside the surface is lost.
 */
#include "engine/backends/gl/DamageRegion.h"

#include <algorithm>
#include <limits>

namespace engine {

namespace {

// Most of the surface marked: drawing it whole costs no more than the pieces would.
constexpr double kWholeShare = 0.7;
// Each join compares every pair, which for 48 rectangles is already 1128 pairs.
constexpr std::size_t kMostRunsToJoin = 48;

// Joins the overlapping rectangles until none overlap.
void joinOverlapping(std::vector<PixelRect>& rects) {
    // The scan starts over after each join, because the grown rectangle may now overlap one that
    // was passed before. Each join removes a rectangle, so the loop ends.
    for (bool joined = true; joined;) {
        joined = false;
        for (std::size_t i = 0; i < rects.size() && !joined; ++i) {
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                if (rects[i].overlaps(rects[j])) {
                    rects[i] = rects[i].bounds(rects[j]);
                    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                    joined = true;
                    break;
                }
            }
        }
    }
}

// Joins the two rectangles whose union adds the fewest pixels.
void joinCheapestPair(std::vector<PixelRect>& rects) {
    // Needs at least two rectangles, since it starts from the first pair.
    std::size_t bestI = 0;
    std::size_t bestJ = 1;
    long long bestCost = std::numeric_limits<long long>::max();
    for (std::size_t i = 0; i < rects.size(); ++i) {
        for (std::size_t j = i + 1; j < rects.size(); ++j) {
            // The cost is the area the union covers beyond the two: two 10 by 10 squares side by
            // side cost 0, and with a gap of 10 between them 300 - 200 = 100.
            auto cost = static_cast<long long>(rects[i].bounds(rects[j]).area()) -
                        static_cast<long long>(rects[i].area()) - static_cast<long long>(rects[j].area());
            if (cost < bestCost) {
                bestCost = cost;
                bestI = i;
                bestJ = j;
            }
        }
    }
    rects[bestI] = rects[bestI].bounds(rects[bestJ]);
    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bestJ));
}

} // namespace

// The divisions round up so that a partly filled last tile counts: with tiles of 32, a width of
// 100 gives 4 columns. _tiles is sized from _columns and _rows, which must therefore be declared
// before it.
DamageRegion::DamageRegion(const PixelMapping& mapping)
    : _mapping(mapping), _columns((mapping.getSurface().width + TILE - 1) / TILE),
      _rows((mapping.getSurface().height + TILE - 1) / TILE),
      _tiles(static_cast<std::size_t>(std::max(_columns, 0)) * static_cast<std::size_t>(std::max(_rows, 0)), 0) {}

void DamageRegion::add(const PixelRect& pixels) {
    if (pixels.isEmpty()) {
        return;
    }
    const int firstColumn = std::max(pixels.x / TILE, 0);
    // The last pixel is x + width - 1, so a rectangle that ends on a tile's edge does not mark the
    // next tile. One wholly past the right edge gets an empty range.
    const int lastColumn = std::min((pixels.x + pixels.width - 1) / TILE, _columns - 1);
    const int firstRow = std::max(pixels.y / TILE, 0);
    const int lastRow = std::min((pixels.y + pixels.height - 1) / TILE, _rows - 1);
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = firstColumn; column <= lastColumn; ++column) {
            std::uint8_t& tile = _tiles[static_cast<std::size_t>(row) * _columns + column];
            // Counts a tile only when it is first marked, so pieces() can compare the count with
            // the size of the grid.
            _tilesMarked += tile == 0 ? 1 : 0;
            tile = 1;
        }
    }
}

// Runs of marked tiles along each row, a run joined with the one below it when they span the
// same columns.
std::vector<PixelRect> DamageRegion::tileRuns() const {
    std::vector<PixelRect> runs;
    std::vector<std::size_t> openBelow; // runs ending on the row below, by index
    for (int row = 0; row < _rows; ++row) {
        std::vector<std::size_t> openHere;
        for (int column = 0; column < _columns;) {
            if (!_tiles[static_cast<std::size_t>(row) * _columns + column]) {
                ++column;
                continue;
            }
            int end = column;
            while (end < _columns && _tiles[static_cast<std::size_t>(row) * _columns + end]) {
                ++end;
            }
            PixelRect run{column * TILE, row * TILE, (end - column) * TILE, TILE};
            // Only an exact match of columns extends a run: columns 2 to 4 marked in two adjacent
            // rows make one rectangle, but 2 to 4 followed by 2 to 5 make two.
            auto below = std::find_if(openBelow.begin(), openBelow.end(), [&](std::size_t index) {
                return runs[index].x == run.x && runs[index].width == run.width;
            });
            if (below != openBelow.end()) {
                runs[*below].height += TILE;
                openHere.push_back(*below);
            } else {
                runs.push_back(run);
                openHere.push_back(runs.size() - 1);
            }
            column = end;
        }
        // Runs not continued in this row drop out here, so a gap of one row ends a rectangle.
        openBelow.swap(openHere);
    }
    return runs;
}

std::vector<PixelRect> DamageRegion::pieces() const {
    // Has to come first: on a grid without tiles the share test below would compare 0 with 0 and
    // return the surface.
    if (_tilesMarked == 0) {
        return {};
    }
    if (static_cast<double>(_tilesMarked) >= kWholeShare * static_cast<double>(_tiles.size())) {
        return {_mapping.getSurface()};
    }
    std::vector<PixelRect> rects = tileRuns();
    if (rects.size() > kMostRunsToJoin) {
        // Joining pairs among this many costs more than drawing their bounds.
        PixelRect bounds = rects.front();
        for (const PixelRect& rect : rects) {
            bounds = bounds.bounds(rect);
        }
        rects = {bounds};
    }
    // A joined pair can cover parts of other rectangles, so overlaps are cleared each time to keep
    // pixels from being drawn twice.
    while (rects.size() > MAX_PIECES) {
        joinCheapestPair(rects);
        joinOverlapping(rects);
    }
    for (PixelRect& rect : rects) {
        // The last column and row of tiles may reach past the surface.
        rect = rect.intersection(_mapping.getSurface());
    }
    return rects;
}

} // namespace engine
