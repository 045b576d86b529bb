#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/render/DecodedPicture.h"
#include "engine/render/Image.h"
#include "engine/render/PictureCoverage.h"
#include "engine/render/TextureHandle.h"

namespace engine {

class PicturePages;

/// A picture the renderer can draw. Its sizes are known at once; the renderer uploads the
/// pixels the first time it draws it (a renderer that draws nothing never does), after which
/// the texture keeps only the renderer's handle and a way to have the pixels again, should
/// the renderer lose them with its context (a picture from a file decodes it again; one made
/// in memory keeps its pixels). Main thread only.
class Texture2D : public Ref {
public:
    /// Gives the pixels again, at the level they were first kept at; an empty image when they
    /// cannot be had (the reason logged).
    using PixelSource = std::function<Image()>;

    /// A texture of `image`'s pixels, autoreleased; null for an empty image. Looks at every
    /// pixel's alpha: a few milliseconds for a full-screen picture.
    static Texture2D* createWithImage(Image image);
    /// A texture of a picture whose coverage is known already, its size the picture's whatever
    /// level its pixels are kept at; autoreleased, null when empty.
    static Texture2D* createWithPicture(DecodedPicture picture);
    /// A texture whose pixels live only in the renderer, as a render target's do; autoreleased.
    static Texture2D* createForRenderer(int pixelsWide, int pixelsHigh, std::unique_ptr<TextureHandle> handle);
    /// A texture that pictures share (`PicturePages`): empty until the renderer uploads its
    /// pictures into it one by one as they are first drawn; autoreleased.
    static Texture2D* createPage(int pixelsWide, int pixelsHigh);

    int getPixelsWide() const { return _pixelsWide; }
    int getPixelsHigh() const { return _pixelsHigh; }
    /// Size in points: pixels at one pixel per point.
    Size getContentSize() const { return Size(static_cast<float>(_pixelsWide), static_cast<float>(_pixelsHigh)); }
    bool hasPremultipliedAlpha() const { return _premultiplied; }
    /// Where the picture has pixels (nothing known for render targets).
    const PictureCoverage& getCoverage() const { return _coverage; }
    /// True when the rows are stored from the bottom up, as a render target draws them.
    bool isFlippedVertically() const { return _flippedVertically; }
    /// Bytes the pixels take where they are kept: those waiting for upload, or those the
    /// renderer took (a picture goes up at the smaller level a small window draws it at).
    std::size_t getByteSize() const { return _byteSize; }

    /// The shared texture this picture is drawn from, or null when it has one of its own.
    Texture2D* getPage() const { return _page.get(); }
    /// The texture draws are batched by: the page, or this one.
    const Texture2D* getDrawnTexture() const { return _page ? _page.get() : this; }
    /// The texel of the page that holds the picture's first pixel (left of its first row).
    int getPageX() const { return _pageX; }
    int getPageY() const { return _pageY; }
    /// Where a texture coordinate of the picture (0..1) lies in its page's (itself without one).
    Vec2 toPage(const Vec2& texCoord) const {
        return _page ? Vec2(_pageOrigin.x + texCoord.x * _pageScale.x, _pageOrigin.y + texCoord.y * _pageScale.y)
                     : texCoord;
    }
    /// Puts the picture, as kept for upload, at texel `x`, `y` of `page`. Before its upload.
    void placeInPage(Texture2D* page, int x, int y);
    /// Lets `pages` place the picture when it is first drawn: pages then fill in the order
    /// pictures are drawn, the same in every run, where loads in the background arrive in
    /// any order.
    void offerPlaceOnPage(std::weak_ptr<PicturePages> pages);
    /// Takes the place offered, if any. Renderers call it as they draw the picture.
    void takePlaceOnPage() {
        if (_placeOffered) {
            takeOfferedPlace();
        }
    }
    /// Whether a place on a page waits for the picture's first draw.
    bool waitsForPlaceOnPage() const { return _placeOffered; }

    /// The pixels still waiting for upload (at the texture's size or a smaller level), or null
    /// once the renderer has them.
    const Image* getPendingImage() const { return _pending ? &*_pending : nullptr; }
    /// The renderer's handle, or null before the first upload. For renderers.
    TextureHandle* getHandle() const { return _handle.get(); }
    /// Stores the renderer's handle to the `uploadedBytes` it took and drops the pixels
    /// waiting for upload (a texture without a source keeps them as its source). For renderers.
    void setHandle(std::unique_ptr<TextureHandle> handle, std::size_t uploadedBytes);
    /// Where the pixels come from again after an upload; set before the first one.
    void setPixelSource(PixelSource source) { _source = std::move(source); }
    /// The renderer lost what it had of the texture with its context: drops the handle and
    /// takes the pixels back from the source to wait for upload again. False, and nothing to
    /// draw from then on, when they cannot be had. For renderers.
    bool takeBackPixels();

    /// A number no other texture's pixels have had, which changes when these pixels do (a
    /// render target drawn into): a renderer comparing two frames tells pictures apart by it,
    /// as a freed texture's address may come back for another one.
    std::uint64_t getContentId() const { return _contentId; }
    /// Gives the texture a new content id. For renderers, when they change its pixels.
    void markContentChanged();

private:
    Texture2D();

    int _pixelsWide = 0;
    int _pixelsHigh = 0;
    bool _premultiplied = true;
    bool _flippedVertically = false;
    std::size_t _byteSize = 0;
    PictureCoverage _coverage;
    std::optional<Image> _pending;
    std::unique_ptr<TextureHandle> _handle;
    PixelSource _source;
    std::uint64_t _contentId;
    void takeOfferedPlace();

    RefPtr<Texture2D> _page;
    std::weak_ptr<PicturePages> _offeredPages;
    bool _placeOffered = false;
    int _pageX = 0;
    int _pageY = 0;
    Vec2 _pageOrigin;
    Vec2 _pageScale{1, 1};
};

} // namespace engine
