/*
 * Bundles an image with its alpha coverage and size, either as given or after decoding a file and
 * reducing it to its drawn level.
 */
#include "engine/render/DecodedPicture.h"

#include "engine/render/DrawnLevel.h"

namespace engine {

DecodedPicture DecodedPicture::of(Image image) {
    DecodedPicture picture;
    picture.pixelsWide = image.getWidth();
    picture.pixelsHigh = image.getHeight();
    picture.coverage = PictureCoverage::of(image);
    // The move comes last, since the lines above still read the image.
    picture.image = std::move(image);
    return picture;
}

DecodedPicture DecodedPicture::fromFile(const std::string& path, float pixelsPerPoint) {
    Image image;
    if (!image.initWithImageFile(path)) {
        return {};
    }
    const int wide = image.getWidth();
    const int high = image.getHeight();
    DrawnLevel level = DrawnLevel::of(wide, high, pixelsPerPoint);
    // Where the pixels are looked at, the level that will be drawn.
    DecodedPicture picture = of(level.holds(image) ? std::move(image) : level.reduce(image));
    // of() recorded the reduced size; the file's own size replaces it.
    picture.pixelsWide = wide;
    picture.pixelsHigh = high;
    return picture;
}

} // namespace engine
