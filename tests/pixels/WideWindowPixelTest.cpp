#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "MyUtils/Settings.h"
#include "engine/backends/sdl/OffscreenBackend.h"
#include "engine/render/Image.h"
#include "engine/testing/Harness.h"
#include "pixels/HeadlessRound.h"
#include "screens/AppDelegate.h"
#include "support/MenuStart.h"

using engine::Color4B;
using engine::Image;

namespace {

int channelDistance(Color4B a, Color4B b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// The largest step between any pixel of row `y` from x0 to x1 and the row's first one.
int rowSpread(const Image& frame, int y, int x0, int x1) {
    int spread = 0;
    for (int x = x0; x < x1; ++x) {
        spread = std::max(spread, channelDistance(frame.getPixel(x, y), frame.getPixel(x0, y)));
    }
    return spread;
}

} // namespace

// The main menu on a 32:9 monitor (3840 × 1080 drawn at a third): a portrait column in the
// middle, the sky of the background beside it, through Mesa with the real pictures.
class WideWindowPixelTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 360;

    void SetUp() override {
        _backend = engine::OffscreenBackend::create(kWidth, kHeight);
        ASSERT_NE(_backend, nullptr) << "no offscreen GL context";
        const engine::Size pixels(kWidth, kHeight);
        _harness = std::make_unique<engine::testing::Harness>(pixels, pixels, engine::ResolutionPolicy::NO_BORDER);
        _harness->useRenderer(&_backend->getRenderer());
        Settings::setInteger("AgreePolicy", 1);
        ASSERT_TRUE(_app.launch());
    }
    void TearDown() override { _harness->useRenderer(nullptr); }

    // A frame at its real length, so that pictures decoding in the background arrive.
    void frame() {
        _harness->step();
        std::this_thread::sleep_for(std::chrono::microseconds(16667));
    }

    std::unique_ptr<engine::OffscreenBackend> _backend;
    std::unique_ptr<engine::testing::Harness> _harness;
    AppDelegate _app;
};

TEST_F(WideWindowPixelTest, TheSidesAreTheSkyDrawnOnWithoutACopyOfThePicture) {
    passLogoToMainMenu([this] { frame(); });
    ASSERT_NE(runningMainMenu(), nullptr);
    for (int i = 0; i < 30; ++i) {
        frame();
    }
    const Image shown = _backend->getRenderer().readFrame();
    shown.saveToFile(screenshotPath("menu-32-9.png"), false);

    // The column is the 3:4 portrait shape, 270 pixels wide here.
    const int columnLeft = (kWidth - kHeight * 3 / 4) / 2;
    const int columnRight = kWidth - columnLeft;
    for (int y = 0; y < kHeight; y += 3) {
        // Each row of a side is one colour: the clouds and bubbles of the picture stay in the
        // column, so no mirrored or repeated copy of them shows.
        EXPECT_LE(rowSpread(shown, y, 0, columnLeft - 1), 3) << "left side, row " << y;
        EXPECT_LE(rowSpread(shown, y, columnRight + 1, kWidth), 3) << "right side, row " << y;
    }
    // Both sides are the same sky, the background's edges, which run from blue at the top
    // to pink at the bottom.
    for (int y = 0; y < kHeight; y += 3) {
        EXPECT_LE(channelDistance(shown.getPixel(10, y), shown.getPixel(kWidth - 10, y)), 3) << "row " << y;
    }
    const Color4B top = shown.getPixel(10, 2);
    const Color4B bottom = shown.getPixel(10, kHeight - 3);
    EXPECT_GT(top.b, 230) << "the sides show the sky, not the clear colour";
    EXPECT_GT(bottom.r, top.r + 40) << "the sky's gradient";
}
