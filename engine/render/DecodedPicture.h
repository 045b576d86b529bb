#pragma once

#include <string>

#include "engine/render/Image.h"
#include "engine/render/PictureCoverage.h"

namespace engine {

/// A picture read from its file together with where it has pixels: both are worked out
/// before it becomes a texture, off the main thread when it loads in the background. The
/// pixels may be kept at a smaller level than the picture's size (`DrawnLevel`).
/// A plain value; any thread.
struct DecodedPicture {
    Image image;
    PictureCoverage coverage;
    /// The picture's size in pixels, whatever level `image` is kept at.
    int pixelsWide = 0;
    int pixelsHigh = 0;

    /// `image` as it is, at its own size.
    static DecodedPicture of(Image image);
    /// Decodes the PNG at `path`, halved to the level a surface of `pixelsPerPoint` pixels
    /// per point draws it at, and looks at its alpha; the image is empty when decoding failed
    /// (the reason was logged).
    static DecodedPicture fromFile(const std::string& path, float pixelsPerPoint = 1.0f);
};

} // namespace engine
