/*
 * Moves a picture's pixels between memory and the renderer: they wait in _pending, setHandle()
 * swaps them for the renderer's handle, and takeBackPixels() refills _pending from _source once
 * that handle is lost. Render targets and pages start with nothing waiting. A place on a page has
 * to be taken before setHandle(), because placing measures the waiting image.
 */
#include "engine/render/Texture2D.h"

#include <atomic>
#include <utility>

#include "engine/base/Log.h"
#include "engine/render/PicturePages.h"

namespace engine {

namespace {

// Ids start at 1; the atomic counter keeps two threads from getting the same one.
std::uint64_t nextContentId() {
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

} // namespace

Texture2D::Texture2D() : _contentId(nextContentId()) {}

void Texture2D::markContentChanged() { _contentId = nextContentId(); }

Texture2D* Texture2D::createWithImage(Image image) { return createWithPicture(DecodedPicture::of(std::move(image))); }

Texture2D* Texture2D::createWithPicture(DecodedPicture picture) {
    return createAutoreleased(new Texture2D, [&picture](Texture2D* texture) {
        if (picture.image.isEmpty()) {
            ENGINE_ASSERT(false, "texture of an empty picture");
            return false;
        }
        texture->_pixelsWide = picture.pixelsWide;
        texture->_pixelsHigh = picture.pixelsHigh;
        texture->_premultiplied = picture.image.hasPremultipliedAlpha();
        texture->_coverage = std::move(picture.coverage);
        // Read before the move below takes the pixels out of the picture.
        texture->_byteSize = picture.image.getDataSize();
        texture->_pending = std::move(picture.image);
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
        // Widened before multiplying: 32768 x 32768 x 4 is 2^32, more than a 32-bit int holds.
        texture->_byteSize = static_cast<std::size_t>(pixelsWide) * pixelsHigh * 4;
        texture->_handle = std::move(handle);
        return true;
    });
}

Texture2D* Texture2D::createPage(int pixelsWide, int pixelsHigh) {
    return createAutoreleased(new Texture2D, [&](Texture2D* texture) {
        texture->_pixelsWide = pixelsWide;
        texture->_pixelsHigh = pixelsHigh;
        return pixelsWide > 0 && pixelsHigh > 0;
    });
}

void Texture2D::placeInPage(Texture2D* page, int x, int y) {
    ENGINE_ASSERT(_pending && !_handle && page != this, "a picture placed in a page after its upload");
    const auto wide = static_cast<float>(page->getPixelsWide());
    const auto high = static_cast<float>(page->getPixelsHigh());
    _page = page;
    _pageX = x;
    _pageY = y;
    _pageOrigin = Vec2(static_cast<float>(x) / wide, static_cast<float>(y) / high);
    // Measured on the waiting image, which may be smaller than the texture's stated size. An image
    // 512 texels wide at x = 256 of a 2048 page gets origin 0.125 and scale 0.25, so its
    // coordinate 0.5 lands at 0.25.
    _pageScale =
        Vec2(static_cast<float>(_pending->getWidth()) / wide, static_cast<float>(_pending->getHeight()) / high);
}

void Texture2D::offerPlaceOnPage(std::weak_ptr<PicturePages> pages) {
    _offeredPages = std::move(pages);
    _placeOffered = true;
}

void Texture2D::takeOfferedPlace() {
    // The offer is used up whatever comes of it: if the pages are gone or refuse the picture,
    // later draws do not ask again.
    _placeOffered = false;
    if (std::shared_ptr<PicturePages> pages = std::exchange(_offeredPages, {}).lock()) {
        pages->place(this);
    }
}

void Texture2D::setHandle(std::unique_ptr<TextureHandle> handle, std::size_t uploadedBytes) {
    _handle = std::move(handle);
    // Without a handle the pixels stay waiting.
    if (!_handle) {
        return;
    }
    if (!_source && _pending) {
        // std::function has to be copyable, so its copies share one kept image; each call returns
        // a copy of it, and the pixels can be restored more than once.
        _source = [kept = std::make_shared<const Image>(std::move(*_pending))] { return *kept; };
    }
    _pending.reset();
    _byteSize = uploadedBytes;
}

bool Texture2D::takeBackPixels() {
    _handle.reset();
    Image pixels = _source ? _source() : Image();
    if (pixels.isEmpty()) {
        _source = nullptr; // tried once: nothing to decode again every frame
        return false;
    }
    _byteSize = pixels.getDataSize();
    _pending = std::move(pixels);
    return true;
}

} // namespace engine
