#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace engine {

/// A rectangle of a surface's pixels, from its bottom-left corner as GL counts them.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool isEmpty() const { return width <= 0 || height <= 0; }
    bool operator==(const PixelRect& other) const = default;

    std::size_t area() const {
        return isEmpty() ? 0 : static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    }
    bool overlaps(const PixelRect& other) const {
        return x < other.x + other.width && other.x < x + width && y < other.y + other.height && other.y < y + height;
    }
    /// The pixels in both (empty when they do not overlap).
    PixelRect intersection(const PixelRect& other) const {
        int left = std::max(x, other.x);
        int bottom = std::max(y, other.y);
        int right = std::min(x + width, other.x + other.width);
        int top = std::min(y + height, other.y + other.height);
        return {left, bottom, right - left, top - bottom};
    }
    /// The smallest rectangle holding both; an empty one adds nothing.
    PixelRect bounds(const PixelRect& other) const {
        if (isEmpty() || other.isEmpty()) {
            return isEmpty() ? other : *this;
        }
        int left = std::min(x, other.x);
        int bottom = std::min(y, other.y);
        int right = std::max(x + width, other.x + other.width);
        int top = std::max(y + height, other.y + other.height);
        return {left, bottom, right - left, top - bottom};
    }
    /// Appends this rectangle without `hole`, as up to four disjoint rectangles.
    void appendWithout(const PixelRect& hole, std::vector<PixelRect>& out) const {
        const PixelRect cut = intersection(hole);
        if (cut.isEmpty()) {
            out.push_back(*this);
            return;
        }
        const int top = y + height;
        const int cutTop = cut.y + cut.height;
        const PixelRect around[] = {{x, y, width, cut.y - y},
                                    {x, cutTop, width, top - cutTop},
                                    {x, cut.y, cut.x - x, cut.height},
                                    {cut.x + cut.width, cut.y, x + width - cut.x - cut.width, cut.height}};
        for (const PixelRect& part : around) {
            if (!part.isEmpty()) {
                out.push_back(part);
            }
        }
    }
};

} // namespace engine
