#include "engine/render/DecodedPicture.h"

namespace engine {

DecodedPicture DecodedPicture::fromFile(const std::string& path) {
    DecodedPicture picture;
    if (picture.image.initWithImageFile(path)) {
        picture.coverage = PictureCoverage::of(picture.image);
    }
    return picture;
}

} // namespace engine
