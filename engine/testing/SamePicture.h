#pragma once

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/render/Image.h"

namespace engine::testing {

/// True when the current GL context draws with Mesa's softpipe (the armhf run under qemu).
inline bool drawsWithSoftpipe() {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return renderer != nullptr && std::strstr(renderer, "softpipe") != nullptr;
}

/// Passes when `actual` is the picture `expected` is, for a picture drawn by another path of
/// the renderer (in the window or in its stencil frame, from a kept frame or whole, in a new
/// context): byte for byte, but one level apart in a channel under softpipe. softpipe's
/// filtering rounds the same drawing on those paths up to one level apart at some pixels,
/// where llvmpipe (./test, the arm64 run) gives the same bytes.
inline ::testing::AssertionResult samePicture(const Image& actual, const Image& expected) {
    if (actual.getWidth() != expected.getWidth() || actual.getHeight() != expected.getHeight()) {
        return ::testing::AssertionFailure() << "a picture of " << actual.getWidth() << "x" << actual.getHeight()
                                             << " pixels, not " << expected.getWidth() << "x" << expected.getHeight();
    }
    const int allowed = drawsWithSoftpipe() ? 1 : 0;
    int differing = 0;
    int largest = 0;
    int firstX = -1;
    int firstY = -1;
    for (int y = 0; y < actual.getHeight(); ++y) {
        for (int x = 0; x < actual.getWidth(); ++x) {
            const Color4B a = actual.getPixel(x, y);
            const Color4B e = expected.getPixel(x, y);
            const int apart =
                std::max({std::abs(a.r - e.r), std::abs(a.g - e.g), std::abs(a.b - e.b), std::abs(a.a - e.a)});
            if (apart > allowed) {
                if (differing++ == 0) {
                    firstX = x;
                    firstY = y;
                }
            }
            largest = std::max(largest, apart);
        }
    }
    if (differing == 0) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << differing << " pixels more than " << allowed
                                         << " level(s) apart, the first at " << firstX << "," << firstY
                                         << ", the largest difference " << largest;
}

} // namespace engine::testing
