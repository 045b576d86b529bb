// Pictures: any bytes decode to a picture within the size limit or to nothing, and what the
// texture path does with a decoded picture (halving it to the window's level, finding where
// it has pixels) holds for every size and alpha it can have.
#include "engine/render/Image.h"
#include "engine/render/PictureCoverage.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Image image;
    if (image.initWithPngData(data, size, "fuzz.png")) {
        // Touch every pixel: a short buffer shows here under the address sanitizer.
        unsigned sum = 0;
        for (std::uint8_t byte : image.getData()) {
            sum += byte;
        }
        (void)sum;
        if (image.getDataSize() != static_cast<std::size_t>(image.getWidth()) * image.getHeight() * 4) {
            __builtin_trap();
        }
        const engine::Image half = image.halved();
        if (half.getWidth() != (image.getWidth() + 1) / 2 || half.getHeight() != (image.getHeight() + 1) / 2 ||
            half.getDataSize() != static_cast<std::size_t>(half.getWidth()) * half.getHeight() * 4) {
            __builtin_trap();
        }
        (void)engine::PictureCoverage::of(image);
    }
    return 0;
}
