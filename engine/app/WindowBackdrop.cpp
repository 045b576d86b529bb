#include "engine/app/WindowBackdrop.h"

#include <algorithm>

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
    const Size size(picture.width * scale, picture.height * scale);
    const Rect middle(visible.getMidX() - size.width / 2, visible.getMidY() - size.height / 2, size.width, size.height);
    quads.push_back(Quad::make(middle, AffineTransform::IDENTITY, Rect(0, 0, 1, 1), Color4B::WHITE));
    // Beyond its sides each row goes on in the colour of its edge pixel (a texture coordinate
    // of 0 or 1 takes that pixel alone, as the renderer clamps to the edge): copies of the
    // picture side by side would show as a tile on a wide screen.
    if (window.getMinX() < middle.getMinX()) {
        const Rect left(window.getMinX(), middle.getMinY(), middle.getMinX() - window.getMinX(), size.height);
        quads.push_back(Quad::make(left, AffineTransform::IDENTITY, Rect(0, 0, 0, 1), Color4B::WHITE));
    }
    if (window.getMaxX() > middle.getMaxX()) {
        const Rect right(middle.getMaxX(), middle.getMinY(), window.getMaxX() - middle.getMaxX(), size.height);
        quads.push_back(Quad::make(right, AffineTransform::IDENTITY, Rect(1, 0, 0, 1), Color4B::WHITE));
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
