#pragma once

#include <string>

#include "engine/render/Image.h"
#include "engine/render/PictureCoverage.h"

namespace engine {

/// A picture read from its file together with where it has pixels: both are worked out
/// before it becomes a texture, off the main thread when it loads in the background.
/// A plain value; any thread.
struct DecodedPicture {
    Image image;
    PictureCoverage coverage;

    /// Decodes the PNG at `path` and looks at its alpha; the image is empty when decoding
    /// failed (the reason was logged).
    static DecodedPicture fromFile(const std::string& path);
};

} // namespace engine
