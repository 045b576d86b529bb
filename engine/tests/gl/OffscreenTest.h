#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "engine/backends/sdl/OffscreenBackend.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/render/Texture2D.h"

namespace engine::testing {

/// A real GL context through Mesa with a frame of `_frame` pixels (WIDTH × HEIGHT unless a
/// test's constructor says otherwise), one point per pixel.
class OffscreenTest : public ::testing::Test {
public:
    static constexpr int WIDTH = 64;
    static constexpr int HEIGHT = 48;

    /// A picture with a different colour in every pixel at `alpha` (premultiplied), so that a
    /// pixel drawn from the wrong place, level or picture shows.
    static Texture2D* gradientTexture(int width, int height, std::uint8_t alpha = 255) {
        Image image(width, height);
        const auto a = static_cast<unsigned>(alpha);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                image.setPixel(x, y,
                               Color4B(static_cast<std::uint8_t>((x * 255 / width) * a / 255),
                                       static_cast<std::uint8_t>((y * 255 / height) * a / 255),
                                       static_cast<std::uint8_t>(((x + y) % 97) * a / 255), alpha));
            }
        }
        return Texture2D::createWithImage(std::move(image));
    }

protected:
    void SetUp() override {
        _backend = OffscreenBackend::create(static_cast<int>(_frame.width), static_cast<int>(_frame.height));
        ASSERT_NE(_backend, nullptr) << "no offscreen GL context";
    }
    void TearDown() override {
        AutoreleasePool::getInstance().clear();
        _backend.reset();
    }

    GLRenderer& renderer() { return _backend->getRenderer(); }
    void beginFrame(Color4F background) {
        renderer().setClearColor(background);
        renderer().beginFrame(_frame, _frame);
    }
    Image endFrame() {
        renderer().endFrame();
        return renderer().readFrame();
    }
    /// Draws `rect` (points) with all of `texture` (null: plain colour) in `color`, premultiplied.
    void fill(const Rect& rect, Color4B color, Texture2D* texture = nullptr) {
        Quad quad = Quad::make(rect, AffineTransform::IDENTITY, Rect(0, 0, 1, 1), color);
        renderer().drawQuads(texture, &quad, 1);
    }
    /// A texture of `width` × `height` pixels, `left` in its left half and `right` in the rest.
    static Texture2D* halvesTexture(int width, int height, Color4B left, Color4B right) {
        Image image(width, height, right);
        Image leftHalf(width / 2, height, left);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width / 2; ++x) {
                image.setPixel(x, y, leftHalf.getPixel(x, y));
            }
        }
        return Texture2D::createWithImage(std::move(image));
    }
    Size _frame{WIDTH, HEIGHT};
    std::unique_ptr<OffscreenBackend> _backend;
};

} // namespace engine::testing
