#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include "engine/backends/sdl/SdlWindowView.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Texture2D.h"
#include "engine/testing/LogCapture.h"

using namespace engine;

namespace {

constexpr int W = 200;
constexpr int H = 100;

// A picture with a different colour in every pixel.
Texture2D* gradient(int width, int height) {
    Image image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setPixel(x, y,
                           Color4B(static_cast<std::uint8_t>(x * 255 / width),
                                   static_cast<std::uint8_t>(y * 255 / height),
                                   static_cast<std::uint8_t>((x * 5 + y) % 251), 255));
        }
    }
    return Texture2D::createWithImage(std::move(image));
}

// What SDL's Android backend does on the return from the background when the old context
// could not be kept: a new context for the window, current, pixels undefined (a loud
// magenta here), and SDL_RENDER_DEVICE_RESET in the queue.
void replaceContextAsSdlDoes() {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    SDL_GL_DeleteContext(SDL_GL_GetCurrentContext());
    ASSERT_NE(SDL_GL_CreateContext(window), nullptr) << SDL_GetError();
    glClearColor(1, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_Event reset{};
    reset.type = SDL_RENDER_DEVICE_RESET;
    ASSERT_EQ(SDL_PushEvent(&reset), 1) << SDL_GetError();
}

// The real window on SDL's offscreen driver, taking the player's input or only showing (a
// replay being watched).
class WindowContextResetTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        _view = SdlWindowView::create("My Game", Size(W, H), false);
        ASSERT_NE(_view, nullptr);
        _view->setPlayerInputEnabled(GetParam());
        _view->pollEvents();
        _picture = gradient(50, 40);
        _target = _view->getRenderer().createRenderTarget(30, 30);
        ASSERT_NE(_target, nullptr);
        _view->getRenderer().beginRenderTarget(_target.get(), Color4F(0.2f, 0.7f, 0.3f, 1.0f));
        quad(_picture.get(), Rect(5, 5, 20, 20));
        _view->getRenderer().endRenderTarget();
    }
    void TearDown() override {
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
    engine::testing::LogCapture log;
    replaceContextAsSdlDoes();
    _view->pollEvents();
    EXPECT_TRUE(_view->getRenderer().isReady());
    EXPECT_EQ(drawFrame().getData(), before.getData());
    EXPECT_EQ(log.count("the GL context was lost"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Input, WindowContextResetTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Playing" : "WatchingAReplay";
                         });
