#include "engine/render/Texture2D.h"

#include "engine/base/Log.h"

namespace engine {

Texture2D* Texture2D::createWithImage(Image image) {
    const int wide = image.getWidth();
    const int high = image.getHeight();
    return createWithReducedImage(std::move(image), wide, high);
}

Texture2D* Texture2D::createWithReducedImage(Image reduced, int pixelsWide, int pixelsHigh) {
    return createAutoreleased(new Texture2D, [&](Texture2D* texture) {
        if (reduced.isEmpty()) {
            ENGINE_ASSERT(false, "texture of an empty picture");
            return false;
        }
        texture->_pixelsWide = pixelsWide;
        texture->_pixelsHigh = pixelsHigh;
        texture->_premultiplied = reduced.hasPremultipliedAlpha();
        texture->_coverage = PictureCoverage::of(reduced);
        texture->_pending = std::move(reduced);
        return true;
    });
}

Texture2D* Texture2D::createForRenderer(int pixelsWide, int pixelsHigh, std::unique_ptr<TextureHandle> handle) {
    return createAutoreleased(new Texture2D, [&](Texture2D* texture) {
        if (pixelsWide <= 0 || pixelsHigh <= 0) {
            ENGINE_ASSERT(false, "render texture without pixels");
            return false;
        }
        texture->_pixelsWide = pixelsWide;
        texture->_pixelsHigh = pixelsHigh;
        texture->_flippedVertically = true;
        texture->_handle = std::move(handle);
        return true;
    });
}

void Texture2D::setHandle(std::unique_ptr<TextureHandle> handle) {
    _handle = std::move(handle);
    if (_handle) {
        _pending.reset();
    }
}

} // namespace engine
