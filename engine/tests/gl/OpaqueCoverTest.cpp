#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/backends/gl/OpaqueCover.h"
#include "engine/tests/gl/OffscreenTest.h"

using namespace engine;
using engine::testing::OffscreenTest;

namespace {

constexpr int W = 256;
constexpr int H = 192;

// A panel picture: a transparent margin of 16 pixels around an opaque body of changing colour.
Texture2D* panelTexture() {
    Image image(256, 256, Color4B::TRANSPARENT);
    for (int y = 16; y < 240; ++y) {
        for (int x = 16; x < 240; ++x) {
            image.setPixel(x, y, Color4B(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 90, 255));
        }
    }
    return Texture2D::createWithImage(std::move(image));
}

// A light: a soft disc of radius 20 in the middle of a 64-pixel picture, clear around it.
Texture2D* glowTexture() {
    Image image(64, 64, Color4B::TRANSPARENT);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const float r = std::hypot(static_cast<float>(x) + 0.5f - 32, static_cast<float>(y) + 0.5f - 32);
            if (r < 20) {
                // Spokes, so that turning it changes pixels.
                const auto a = static_cast<std::uint8_t>((x * 7 + y * 3) % 2 ? 200 : 40 + r * 4);
                image.setPixel(x, y, Color4B(a, a, static_cast<std::uint8_t>(a / 2), a));
            }
        }
    }
    return Texture2D::createWithImage(std::move(image));
}

class OpaqueCoverTest : public OffscreenTest {
public:
    OpaqueCoverTest() { _frame = Size(W, H); }

protected:
    void SetUp() override {
        OffscreenTest::SetUp();
        _backdrop = gradientTexture(64, 48, 255);
        _sprite = gradientTexture(16, 16, 200);
        _panel = panelTexture();
        _glow = glowTexture();
    }

    void quad(Texture2D* texture, const Rect& rect, Color4B color = Color4B::WHITE, float degrees = 0) {
        // Turned about its centre.
        const Vec2 centre(rect.getMidX(), rect.getMidY());
        AffineTransform transform = AffineTransform::translation(centre.x, centre.y) *
                                    AffineTransform::rotationClockwise(degrees) *
                                    AffineTransform::translation(-rect.size.width / 2, -rect.size.height / 2);
        Quad q = Quad::make(Rect(0, 0, rect.size.width, rect.size.height), transform, Rect(0, 0, 1, 1), color);
        renderer().drawQuads(texture, &q, 1);
    }

    // A result panel in small: things move under the panel and across its clear margin while
    // a light turns on it, with a label on top.
    Image drawFrame(int i) {
        beginFrame(Color4F(0.1f, 0.1f, 0.1f, 1.0f));
        const auto step = static_cast<float>(i);
        quad(_backdrop, Rect(0, 0, W, H));
        quad(_sprite, Rect(80 + 3 * step, 90, 16, 16)); // under the panel's body
        quad(_sprite, Rect(30, 40 + 4 * step, 16, 16)); // across its margin
        quad(_panel, Rect(30, 10, 190, 172));           // drawn scaled: filtered
        quad(_glow, Rect(70, 50, 110, 110), Color4B::WHITE, 7 * step);
        quad(_sprite, Rect(115, 98, 20, 14));
        quad(_sprite, Rect(150, 60, 12, 12), Color4B(200, 200, 200, 254)); // not opaque: covers nothing
        return endFrame();
    }

    Texture2D* _backdrop = nullptr;
    Texture2D* _sprite = nullptr;
    Texture2D* _panel = nullptr;
    Texture2D* _glow = nullptr;
};

TEST_F(OpaqueCoverTest, ATurningLightOverAPanelRedrawsItsDiscAndGivesTheWholeFramesPixels) {
    constexpr int FRAMES = 12;
    renderer().setFrameKept(false);
    std::vector<Image> whole;
    for (int i = 0; i < FRAMES; ++i) {
        whole.push_back(drawFrame(i));
    }
    renderer().setFrameKept(true);
    for (int i = 0; i < FRAMES; ++i) {
        SCOPED_TRACE(i);
        Image kept = drawFrame(i);
        EXPECT_TRUE(kept.getData() == whole[static_cast<std::size_t>(i)].getData());
        if (i > 0) {
            // The light's disc reaches 20 / 64 of its 110 pixels from its centre, about 40 with
            // the filter's spread: 80 pixels across, 96 in whole tiles (the sprites add a few
            // tiles). Its turned square's bounds would be up to 156 across.
            const std::size_t redrawn = renderer().getLastFrameRedrawnPixels();
            EXPECT_GT(redrawn, 0u);
            EXPECT_LE(redrawn, 112u * 112u + 4u * 16u * 32u);
        }
    }
}

TEST_F(OpaqueCoverTest, PiecesStartAtTheLastOpaquePictureThatHidesThemWhole) {
    drawFrame(0); // the pictures go up
    const PixelMapping mapping(Size(W, H), Rect(0, 0, W, H));
    RecordedFrame frame;
    auto add = [&frame](Texture2D* texture, const Rect& rect, Color4B color = Color4B::WHITE) {
        Quad q = Quad::make(rect, AffineTransform::IDENTITY, Rect(0, 0, 1, 1), color);
        frame.addQuads(texture, &q, 1);
    };
    add(_backdrop, Rect(0, 0, W, H));                               // 0
    add(_sprite, Rect(10, 10, 16, 16));                             // 1
    add(_panel, Rect(0, 0, 256, 192));                              // 2: body 16..240 × 12..180
    frame.addClipMask(1.0f, false);                                 // 3
    add(nullptr, Rect(100, 100, 40, 40));                           // 4: a mask
    frame.addClipContent();                                         // 5
    add(nullptr, Rect(0, 0, W, H), Color4B(0, 0, 0, 255));          // 6: clipped, hides nothing
    frame.addClipEnd();                                             // 7
    add(nullptr, Rect(150, 20, 60, 60), Color4B(90, 90, 90, 254));  // 8: not quite opaque
    add(nullptr, Rect(200, 100, 50, 80), Color4B(90, 90, 90, 255)); // 9: plain colour, opaque

    const std::vector<PixelRect> pieces = {
        {40, 40, 64, 64},   // inside the body
        {0, 0, 16, 16},     // in the margin: only the backdrop hides it
        {160, 30, 32, 32},  // under the nearly opaque square
        {210, 110, 30, 40}, // under the opaque plain square
        {0, 120, 140, 50},  // across the body's left edge: cut
    };
    std::vector<PieceStart> starts = opaqueCoverStarts(frame, pieces, mapping);
    auto startOf = [&starts](const PixelRect& pixels) {
        auto found =
            std::find_if(starts.begin(), starts.end(), [&](const PieceStart& piece) { return piece.pixels == pixels; });
        return found == starts.end() ? -1 : static_cast<int>(found->command);
    };
    EXPECT_EQ(startOf(pieces[0]), 2);
    EXPECT_EQ(startOf(pieces[1]), 0);
    EXPECT_EQ(startOf(pieces[2]), 2);
    EXPECT_EQ(startOf(pieces[3]), 9);
    // The panel's body is filtered from pixel 16 on: a pixel and a half of the texels kept clear.
    std::size_t area = 0;
    int underBody = 0;
    for (const PieceStart& piece : starts) {
        area += piece.pixels.area();
        if (piece.command == 2 && piece.pixels.overlaps(pieces[4])) {
            ++underBody;
            EXPECT_GE(piece.pixels.x, 16);
            EXPECT_LE(piece.pixels.x, 20);
            EXPECT_EQ(piece.pixels.x + piece.pixels.width, 140);
        }
    }
    EXPECT_EQ(underBody, 1);
    std::size_t given = 0;
    for (const PixelRect& piece : pieces) {
        given += piece.area();
    }
    EXPECT_EQ(area, given) << "the cut pieces must cover what was asked, once";
}

} // namespace
