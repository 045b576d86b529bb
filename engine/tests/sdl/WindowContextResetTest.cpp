/*
 * Draws one frame, replaces the GL context underneath the window, and requires the next frame to
 * match the first in every byte. The fixture prepares a plain texture and a render target once,
 * and each frame only samples them, so both must regain their contents after the switch. The whole
 * check runs with player input enabled and disabled.
 */
#include <gtest/gtest.h>

#include "engine/backends/sdl/SdlWindowView.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Texture2D.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/LostContext.h"
#include "engine/tests/gl/OffscreenTest.h"

using namespace engine;

namespace {

constexpr int W = 200;
constexpr int H = 100;

// The real window on SDL's offscreen driver, taking the player's input or only showing (a
// replay being watched).
class WindowContextResetTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        _view = SdlWindowView::create("My Game", Size(W, H), false);
        ASSERT_NE(_view, nullptr);
        _view->setPlayerInputEnabled(GetParam());
        _view->pollEvents();
        _picture = engine::testing::OffscreenTest::gradientTexture(50, 40);
        _target = _view->getRenderer().createRenderTarget(30, 30);
        ASSERT_NE(_target, nullptr);
        // The target is drawn into only here, so a later match cannot come from repainting it. The
        // 20-unit quad at 5 leaves a 5-unit border of the clear colour (5 + 20 = 25 of 30), so
        // both the clear and the quad show.
        _view->getRenderer().beginRenderTarget(_target.get(), Color4F(0.2f, 0.7f, 0.3f, 1.0f));
        quad(_picture.get(), Rect(5, 5, 20, 20));
        _view->getRenderer().endRenderTarget();
    }
    void TearDown() override {
        // The fixture's own references go before the pool is cleared.
        _picture = nullptr;
        _target = nullptr;
        AutoreleasePool::getInstance().clear();
    }

    void quad(Texture2D* texture, const Rect& rect) {
        Quad q = Quad::make(rect, AffineTransform::IDENTITY, Rect(0, 0, 1, 1), Color4B::WHITE);
        _view->getRenderer().drawQuads(texture, &q, 1);
    }
    Image drawFrame() {
        GLRenderer& renderer = _view->getRenderer();
        renderer.setClearColor(Color4F(0.1f, 0.1f, 0.2f, 1.0f));
        renderer.beginFrame(Size(W, H), Size(W, H));
        quad(_picture.get(), Rect(10, 10, 120, 80));
        quad(_target.get(), Rect(140, 20, 50, 50));
        renderer.endFrame();
        return renderer.readFrame();
    }

    SdlWindowView* _view = nullptr;
    RefPtr<Texture2D> _picture;
    RefPtr<Texture2D> _target;
};

} // namespace

TEST_P(WindowContextResetTest, TheWindowBuildsItsPicturesAgainInSdlsNewContext) {
    const Image before = drawFrame();
    // Capture starts after the first frame, so the count below covers just the replacement and
    // what follows it.
    engine::testing::LogCapture log;
    ASSERT_TRUE(engine::testing::replaceContextAsSdlDoes()) << SDL_GetError();
    // One poll must be enough for the renderer to be ready again.
    _view->pollEvents();
    EXPECT_TRUE(_view->getRenderer().isReady());
    EXPECT_EQ(drawFrame().getData(), before.getData());
    EXPECT_EQ(log.count("the GL context was lost"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Input, WindowContextResetTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Playing" : "WatchingAReplay";
                         });
