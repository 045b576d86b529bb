/*
 * Covers a window with copies of one picture laid side by side around the middle of the visible
 * area; quadsFor places them and draw hands them to the renderer in one call, or does nothing
 * without a picture.
 */
#include "engine/app/WindowBackdrop.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"

namespace engine {

std::vector<Quad> WindowBackdrop::quadsFor(const Rect& window, const Rect& visible) const {
    std::vector<Quad> quads;
    Size picture = _picture ? _picture->getContentSize() : Size::ZERO;
    if (picture.width <= 0 || picture.height <= 0 || window.size.height <= 0) {
        return quads;
    }
    // At its own size it continues a background drawn the same way inside the visible area.
    const float scale = std::max(1.0f, window.size.height / picture.height);
    const Size copy(picture.width * scale, picture.height * scale);
    const Vec2 centre(visible.getMidX(), visible.getMidY());
    // Copies needed on either side, plus one to spare. For a window 1000 wide, centred, and copies
    // 400 wide, 500 / 400 rounds up to 2 and gives 3; the loop then skips all but k = -1, 0 and 1.
    const int reach =
        static_cast<int>(std::ceil((window.size.width / 2 + std::abs(centre.x - window.getMidX())) / copy.width)) + 1;
    const Rect plain(0, 0, 1, 1);
    const Rect mirrored(1, 0, -1, 1);
    for (int k = -reach; k <= reach; ++k) {
        Rect place(centre.x + k * copy.width - copy.width / 2, centre.y - copy.height / 2, copy.width, copy.height);
        if (place.getMaxX() <= window.getMinX() || place.getMinX() >= window.getMaxX()) {
            continue;
        }
        // A negative odd k leaves -1, not 0, so both sides alternate alike.
        const Rect& texture = k % 2 == 0 ? plain : mirrored;
        quads.push_back(Quad::make(place, AffineTransform::IDENTITY, texture, Color4B::WHITE));
    }
    return quads;
}

void WindowBackdrop::draw(Renderer& renderer, const Rect& window, const Rect& visible) const {
    std::vector<Quad> quads = quadsFor(window, visible);
    if (!quads.empty()) {
        renderer.drawQuads(_picture.get(), quads.data(), quads.size());
    }
}

} // namespace engine
