#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <ostream>
#include <thread>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/render/TextureCache.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/LostContext.h"
#include "engine/testing/SamePicture.h"
#include "engine/testing/TemporaryDirectory.h"
#include "engine/tests/gl/OffscreenTest.h"
#include "engine/tests/gl/PixelCheck.h"

using namespace engine;
using engine::testing::OffscreenTest;

namespace {

const std::filesystem::path kResources(TUVIK_RESOURCES_DIR);
const Color4F kBackground(0.1f, 0.2f, 0.3f, 1.0f);

// GL objects alive in the current context, by kind, found by asking GL about every name up to
// a bound far above what a scene makes.
struct LiveObjects {
    int textures = 0;
    int buffers = 0;
    int framebuffers = 0;
    int renderbuffers = 0;
    int programs = 0;
    bool operator==(const LiveObjects&) const = default;
};
void PrintTo(const LiveObjects& live, std::ostream* out) {
    *out << live.textures << " textures, " << live.buffers << " buffers, " << live.framebuffers << " framebuffers, "
         << live.renderbuffers << " renderbuffers, " << live.programs << " programs";
}

LiveObjects liveObjects() {
    LiveObjects live;
    for (GLuint name = 1; name <= 4096; ++name) {
        live.textures += glIsTexture(name) == GL_TRUE;
        live.buffers += glIsBuffer(name) == GL_TRUE;
        live.framebuffers += glIsFramebuffer(name) == GL_TRUE;
        live.renderbuffers += glIsRenderbuffer(name) == GL_TRUE;
        live.programs += glIsProgram(name) == GL_TRUE;
    }
    return live;
}

// Tasks the texture cache's workers hand to the main thread, run when the test says.
class MainThreadTasks {
public:
    TextureCache::MainThreadPoster poster() {
        return [this](std::function<void()> task) {
            std::lock_guard<std::mutex> lock(_mutex);
            _tasks.push_back(std::move(task));
        };
    }
    // Runs what has arrived, waiting up to a few seconds for a first task.
    bool runArrived() {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        std::vector<std::function<void()>> tasks;
        while (tasks.empty() && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            std::lock_guard<std::mutex> lock(_mutex);
            tasks.swap(_tasks);
        }
        for (auto& task : tasks) {
            task();
        }
        return !tasks.empty();
    }

private:
    std::mutex _mutex;
    std::vector<std::function<void()>> _tasks;
};

// The renderer's frame is drawn at half a pixel a point, so that pictures go up at a smaller
// level than their own.
constexpr int W = 128;
constexpr int H = 96;
const Rect kDesign(0, 0, 2 * W, 2 * H);

class ContextLossTest : public OffscreenTest {
public:
    ContextLossTest() { _frame = Size(W, H); }

    void quad(Texture2D* texture, const Rect& rect, Color4B color = Color4B::WHITE) {
        Quad q = Quad::make(rect, AffineTransform::IDENTITY, Rect(0, 0, 1, 1), color);
        renderer().drawQuads(texture, &q, 1);
    }
    Image drawFrame(const std::function<void()>& draw) {
        renderer().setClearColor(kBackground);
        renderer().beginFrame(kDesign, _frame);
        draw();
        return endFrame();
    }
    // The context goes and a new one comes, on a surface whose pixels are anything (here a
    // loud magenta): nothing of the old frame may show through.
    void loseContext() {
        ASSERT_TRUE(_backend->replaceContext());
        engine::testing::paintNewSurface();
    }
    TextureCache& cache() {
        if (!_cache) {
            _cache = std::make_unique<TextureCache>(_tasks.poster(), TextureCache::PathResolver(), [] { return 0.5f; });
        }
        return *_cache;
    }
    std::string resource(const char* name) const { return (kResources / name).string(); }

protected:
    void TearDown() override {
        _cache.reset();
        OffscreenTest::TearDown();
    }

    MainThreadTasks _tasks;
    std::unique_ptr<TextureCache> _cache;
};

// One kind of thing the frame holds in GL, made before the first frame and drawn in each.
struct Part {
    const char* name;
    std::function<std::function<void()>(ContextLossTest&, Renderer&)> make;
};
void PrintTo(const Part& part, std::ostream* out) { *out << part.name; }

class LostContextParts : public ContextLossTest, public ::testing::WithParamInterface<Part> {};

// A render target of `size` pixels with `picture` drawn into it at its full size.
Texture2D* targetShowing(Renderer& renderer, Texture2D* picture, int size) {
    Texture2D* target = renderer.createRenderTarget(size, size);
    renderer.beginRenderTarget(target, Color4F(0.9f, 0.6f, 0.1f, 1.0f));
    Quad q = Quad::make(Rect(4, 4, static_cast<float>(size) - 8, static_cast<float>(size) - 8),
                        AffineTransform::IDENTITY, Rect(0, 0, 1, 1), Color4B::WHITE);
    renderer.drawQuads(picture, &q, 1);
    renderer.endRenderTarget();
    return target;
}

const Part kParts[] = {
    {"PictureMadeInMemory",
     [](ContextLossTest& test, Renderer&) {
         RefPtr<Texture2D> picture = OffscreenTest::gradientTexture(64, 48);
         return [&test, picture] { test.quad(picture.get(), Rect(20, 30, 200, 150)); };
     }},
    {"PictureFromAFile",
     [](ContextLossTest& test, Renderer&) {
         RefPtr<Texture2D> picture = test.cache().addImage(test.resource("countDown/countdown3.png"));
         return [&test, picture] { test.quad(picture.get(), Rect(10, 10, 230, 170)); };
     }},
    {"RenderTargetAndWhatWasDrawnIntoIt",
     [](ContextLossTest& test, Renderer& renderer) {
         RefPtr<Texture2D> target = targetShowing(renderer, OffscreenTest::gradientTexture(40, 40), 64);
         return [&test, target] { test.quad(target.get(), Rect(40, 40, 128, 128)); };
     }},
    // Went up whole in a render target: after the loss the window draws it first, which on
    // its own would take a smaller level and so other pixels.
    {"PictureFirstDrawnIntoARenderTarget",
     [](ContextLossTest& test, Renderer& renderer) {
         RefPtr<Texture2D> picture = OffscreenTest::gradientTexture(64, 64);
         RefPtr<Texture2D> target = targetShowing(renderer, picture.get(), 72);
         return [&test, picture, target] { test.quad(picture.get(), Rect(30, 20, 64, 64)); };
     }},
    {"ClipByShapeAndByRectangle",
     [](ContextLossTest& test, Renderer& renderer) {
         RefPtr<Texture2D> picture = OffscreenTest::gradientTexture(32, 32);
         return [&test, &renderer, picture] {
             renderer.beginClipMask(0.5f, false);
             test.quad(nullptr, Rect(30, 30, 100, 60), Color4B(255, 255, 255, 255));
             Quad turned = Quad::make(Rect(0, 0, 60, 60),
                                      AffineTransform::translation(150, 40) * AffineTransform::rotationClockwise(30),
                                      Rect(0, 0, 1, 1), Color4B::WHITE);
             renderer.drawQuads(nullptr, &turned, 1);
             renderer.beginClippedContent();
             test.quad(picture.get(), Rect(0, 0, 256, 192));
             renderer.endClip();
             renderer.beginClipMask(1.0f, false);
             test.quad(nullptr, Rect(10, 150, 80, 30));
             renderer.beginClippedContent();
             test.quad(picture.get(), Rect(0, 120, 120, 72), Color4B(200, 200, 200, 200));
             renderer.endClip();
         };
     }},
    {"PlainColoursAndLines",
     [](ContextLossTest& test, Renderer& renderer) {
         return [&test, &renderer] {
             test.quad(nullptr, Rect(20, 20, 60, 40), Color4B(0, 160, 0, 255));
             test.quad(nullptr, Rect(60, 40, 90, 90), Color4B(0, 0, 100, 128));
             const Vec2 line[] = {Vec2(5, 5), Vec2(250, 180)};
             renderer.drawLines(line, 2, Color4B(255, 255, 0, 255));
         };
     }},
};

} // namespace

// The frame after a new context is the frame before it, to the byte, and so is the one after
// (drawn against the frame record the new context started).
TEST_P(LostContextParts, TheNextFramesAreThoseWithoutTheLoss) {
    std::function<void()> draw = GetParam().make(*this, renderer());
    const Image before = drawFrame(draw);
    ASSERT_FALSE(before.isEmpty());
    loseContext();
    EXPECT_TRUE(renderer().isReady());
    const Image after = drawFrame(draw);
    EXPECT_EQ(after.getData(), before.getData()) << "the first frame in the new context differs";
    EXPECT_EQ(drawFrame(draw).getData(), before.getData()) << "the second frame in the new context differs";
    EXPECT_NE(before.getPixel(W / 2, H / 2), Color4B(255, 0, 255, 255));
}

INSTANTIATE_TEST_SUITE_P(Parts, LostContextParts, ::testing::ValuesIn(kParts),
                         [](const ::testing::TestParamInfo<Part>& info) { return std::string(info.param.name); });

// A picture whose decoding is under way when the context goes arrives afterwards and draws
// as the same picture loaded at once before the loss.
TEST_F(ContextLossTest, APictureDecodingInTheBackgroundThroughTheLossDrawsAsWithout) {
    const std::string file = resource("bubbles/balls.png");
    RefPtr<Texture2D> loadedAtOnce = TextureCache(_tasks.poster(), {}, [] { return 0.5f; }).addImage(file);
    ASSERT_NE(loadedAtOnce, nullptr);
    const Image before = drawFrame([&] { quad(loadedAtOnce.get(), Rect(0, 0, 256, 192)); });

    Texture2D* arrived = nullptr;
    cache().addImageAsync(file, [&arrived](Texture2D* texture) { arrived = texture; });
    loseContext();
    ASSERT_TRUE(_tasks.runArrived());
    ASSERT_NE(arrived, nullptr);
    EXPECT_EQ(drawFrame([&] { quad(arrived, Rect(0, 0, 256, 192)); }).getData(), before.getData());
}

// The old context's names come back in the new one for other objects: a texture of the lost
// context freed afterwards must not delete the picture that now has its name.
TEST_F(ContextLossTest, ATextureOfTheLostContextFreedLaterLeavesTheNewContextsPicturesAlone) {
    RefPtr<Texture2D> old = OffscreenTest::gradientTexture(16, 16);
    AutoreleasePool::getInstance().clear(); // only the test holds it
    drawFrame([&] { quad(old.get(), Rect(0, 0, 32, 32)); });
    loseContext();
    RefPtr<Texture2D> fresh = OffscreenTest::gradientTexture(64, 48);
    AutoreleasePool::getInstance().clear();
    const Image shown = drawFrame([&] { quad(fresh.get(), Rect(0, 0, 256, 192)); });
    old = nullptr;
    drawFrame([] {}); // so that the next frame draws the picture again
    EXPECT_EQ(drawFrame([&] { quad(fresh.get(), Rect(0, 0, 256, 192)); }).getData(), shown.getData());
    EXPECT_NE(shown.getData(), drawFrame([] {}).getData()) << "the picture itself is not drawn";
}

// A hundred losses with everything drawn again after each leave as many GL objects as one
// context held before the first.
TEST_F(ContextLossTest, AHundredLossesLeaveNoGLObjectBehind) {
    RefPtr<Texture2D> memory = OffscreenTest::gradientTexture(64, 48);
    RefPtr<Texture2D> file = cache().addImage(resource("countDown/countdown3.png"));
    RefPtr<Texture2D> target = targetShowing(renderer(), OffscreenTest::gradientTexture(20, 20), 32);
    AutoreleasePool::getInstance().clear(); // the target's source, never drawn again
    auto draw = [&] {
        quad(memory.get(), Rect(0, 0, 100, 100));
        quad(file.get(), Rect(100, 0, 100, 100));
        quad(target.get(), Rect(0, 100, 64, 64));
        renderer().beginClipMask(0.5f, false); // the frame takes a stencil of its own for it
        quad(memory.get(), Rect(120, 100, 60, 60));
        renderer().beginClippedContent();
        quad(nullptr, Rect(100, 100, 100, 90), Color4B(200, 0, 0, 255));
        renderer().endClip();
    };
    const Image first = drawFrame(draw);
    const LiveObjects before = liveObjects();
    // The white texture, two pictures, the target and the frame's stencil stand-in.
    EXPECT_EQ(before.textures, 5);
    EXPECT_EQ(before.framebuffers, 2);
    EXPECT_EQ(before.programs, 2);
    EXPECT_EQ(before.buffers, 2);
    for (int loss = 0; loss < 100; ++loss) {
        loseContext();
        drawFrame(draw);
    }
    EXPECT_EQ(liveObjects(), before);
    EXPECT_TRUE(engine::testing::samePicture(drawFrame(draw), first));
}

// A picture whose file went while the game was away: one line says so, the picture is not
// drawn (nothing else in its place), and it is not tried again each frame.
TEST_F(ContextLossTest, APictureThatCannotBeReadAgainIsLeftOutWithOneLogLine) {
    TemporaryDirectory folder;
    const std::filesystem::path copy = folder.path() / "picture.png";
    std::filesystem::copy_file(resource("countDown/countdown3.png"), copy);
    RefPtr<Texture2D> picture = cache().addImage(copy.string());
    ASSERT_NE(picture, nullptr);
    const Image background = drawFrame([] {});
    drawFrame([&] { quad(picture.get(), Rect(0, 0, 256, 192)); });
    std::filesystem::remove(copy);

    engine::testing::LogCapture log;
    loseContext();
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(drawFrame([&] { quad(picture.get(), Rect(0, 0, 256, 192)); }).getData(), background.getData());
    }
    EXPECT_EQ(log.count("lost with the GL context"), 1u);
}
