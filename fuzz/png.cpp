// Pictures: any bytes decode to a picture within the size limit or to nothing.
#include "engine/render/Image.h"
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
    }
    return 0;
}
