/*
 * Packs small pictures into shared square page textures. PicturePages::place turns away unsuitable
 * pictures, drops pages nobody else holds, then offers the picture to each page in order and opens
 * a new one if none has room. Each page keeps a skyline, the used height along its width, which
 * Page::place searches and raise updates. Room under the skyline is not handed out again; it comes
 * back when the whole page is dropped.
 */
#include "engine/render/PicturePages.h"

#include <algorithm>
#include <cstring>

namespace engine {

// Repeats the outermost pixels around the picture, so that smooth sampling at its edge blends with
// its own colour and not a neighbour's. The image must have at least one pixel, since the clamp
// needs a valid range.
std::vector<std::uint8_t> PicturePages::withBorder(const Image& image) {
    const int width = image.getWidth();
    const int height = image.getHeight();
    const int wide = width + 2 * BORDER;
    const int high = height + 2 * BORDER;
    const std::vector<std::uint8_t>& pixels = image.getData();
    std::vector<std::uint8_t> bordered(static_cast<std::size_t>(wide) * high * 4);
    for (int row = 0; row < high; ++row) {
        // With a border of 1 and a height of 10, target rows 0 and 1 both read source row 0, and
        // rows 10 and 11 both read row 9.
        const int from = std::clamp(row - BORDER, 0, height - 1);
        const std::uint8_t* source = pixels.data() + static_cast<std::size_t>(from) * width * 4;
        std::uint8_t* target = bordered.data() + static_cast<std::size_t>(row) * wide * 4;
        for (int column = 0; column < BORDER; ++column) {
            std::memcpy(target + column * 4, source, 4);
            std::memcpy(target + (BORDER + width + column) * 4, source + (width - 1) * 4, 4);
        }
        std::memcpy(target + BORDER * 4, source, static_cast<std::size_t>(width) * 4);
    }
    return bordered;
}

bool PicturePages::place(Texture2D* picture) {
    // Only a picture whose pixels are still pending can be placed. A false result leaves it
    // untouched.
    const Image* pixels = picture ? picture->getPendingImage() : nullptr;
    if (!pixels || !picture->hasPremultipliedAlpha() || picture->isFlippedVertically() || picture->getPage()) {
        return false;
    }
    if (pixels->getWidth() > LARGEST_PICTURE_SIDE || pixels->getHeight() > LARGEST_PICTURE_SIDE ||
        pixels->getWidth() * pixels->getHeight() > LARGEST_PICTURE_AREA) {
        return false;
    }
    const int width = pixels->getWidth() + 2 * BORDER;
    const int height = pixels->getHeight() + 2 * BORDER;
    dropEmptyPages();
    // The oldest page with room first: it holds what the screens drawn so far share.
    for (Page& page : _pages) {
        if (page.place(picture, width, height)) {
            return true;
        }
    }
    // A new page's skyline is a single step at height 0 across its full width.
    _pages.push_back({RefPtr<Texture2D>(Texture2D::createPage(PAGE_SIDE, PAGE_SIDE)), {{0, 0, PAGE_SIDE}}});
    return _pages.back().place(picture, width, height);
}

std::size_t PicturePages::getPageCount() {
    // Dropping first keeps abandoned pages out of the count.
    dropEmptyPages();
    return _pages.size();
}

// A page only this holds has no picture left on it.
void PicturePages::dropEmptyPages() {
    // The one remaining reference is the RefPtr in _pages.
    std::erase_if(_pages, [](const Page& page) { return page.texture->getReferenceCount() == 1; });
}

bool PicturePages::Page::place(Texture2D* picture, int width, int height) {
    int bestX = 0;
    int bestY = PAGE_SIDE;
    // Tries the start of each step as left edge and rests the picture on the highest step beneath
    // its width. The lowest resting place wins, the leftmost on a tie. With steps at height 40
    // from x 0 and 10 from x 100, a picture 50 wide goes to (100, 10).
    for (std::size_t first = 0; first < skyline.size() && skyline[first].x + width <= PAGE_SIDE; ++first) {
        const int x = skyline[first].x;
        int y = 0;
        for (std::size_t step = first; step < skyline.size() && skyline[step].x < x + width; ++step) {
            y = std::max(y, skyline[step].y);
        }
        if (y + height <= PAGE_SIDE && y < bestY) {
            bestX = x;
            bestY = y;
        }
    }
    // bestY still equals PAGE_SIDE when nothing fitted, so this catches that case too.
    if (bestY + height > PAGE_SIDE) {
        return false;
    }
    // The reserved place includes the border, so the picture's own pixels start further in.
    picture->placeInPage(texture.get(), bestX + BORDER, bestY + BORDER);
    raise(bestX, bestY + height, width);
    return true;
}

// The skyline with [x, x + width) at `y`.
void PicturePages::Page::raise(int x, int y, int width) {
    const int end = x + width;
    std::vector<Step> next;
    bool raised = false;
    // Keeps what sticks out of each step on either side of the new one. Raising 40 from x 20 to
    // height 30 on a flat step of 100 gives widths 20, 40 and 40 at heights 0, 30 and 0.
    for (const Step& step : skyline) {
        const int stepEnd = step.x + step.width;
        if (step.x < x) {
            next.push_back({step.x, step.y, std::min(stepEnd, x) - step.x});
        }
        // Goes in once, at the first step reaching past x, which keeps the steps sorted and
        // without gaps as Page::place expects.
        if (!raised && stepEnd > x) {
            next.push_back({x, y, width});
            raised = true;
        }
        if (stepEnd > end) {
            const int from = std::max(step.x, end);
            next.push_back({from, step.y, stepEnd - from});
        }
    }
    skyline = std::move(next);
}

} // namespace engine
