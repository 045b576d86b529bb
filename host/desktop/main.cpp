// The desktop program: reads the command line, opens the window (or runs headless) and
// drives the application delegate frame by frame.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "MyUtils/Common.h"
#include "engine/app/AudioEngine.h"
#include "engine/app/Director.h"
#include "engine/app/FileUtils.h"
#include "engine/app/GLView.h"
#include "engine/backends/null/NullRenderer.h"
#include "engine/backends/sdl/OffscreenBackend.h"
#include "engine/backends/sdl/SdlMixerAudioBackend.h"
#include "engine/backends/sdl/SdlWindowView.h"
#include "engine/render/TextureCache.h"
#include "host/desktop/CommandLine.h"
#include "host/desktop/DemoApplication.h"
#include "host/desktop/DesktopHost.h"
#include "platform/Helper.h"
#include "screens/AppDelegate.h"

namespace {

constexpr const char* kVersion = "0.1.0";

// Prints what the last second cost: frames and the slowest of them, the renderer's counts of
// the last frame (overdraw is the quads' area over the window's) and the textures held.
void printStats(const engine::Renderer& renderer, int frames, double slowestSeconds) {
    engine::RenderStats stats = renderer.getLastFrameStats();
    std::size_t textureBytes = engine::Director::getInstance()->getTextureCache()->getTotalBytes();
    std::printf("fps %d, slowest frame %.1f ms, draw calls %u, quads %u, texture switches %u, overdraw %.2f, "
                "texture memory %zu KiB\n",
                frames, slowestSeconds * 1000, stats.drawCalls, stats.quads, stats.textureSwitches, stats.overdraw(),
                textureBytes / 1024);
    std::fflush(stdout);
}

// Ends the game and lets go of the view and renderer before they are destroyed.
void shutDown() {
    engine::Director* director = engine::Director::getInstance();
    director->end();
    director->mainLoop(0);
    engine::AudioEngine::getInstance()->setBackend(nullptr); // closes the audio device
    director->setRenderer(nullptr);
    director->setOpenGLView(nullptr);
}

// Runs without a window: fixed 60 fps steps, as many frames as asked for. Frames are drawn
// into the offscreen context when a screenshot is wanted, else nowhere.
int runHeadless(engine::Application& app, const desktop::Options& options) {
    using namespace engine;
    Director* director = Director::getInstance();
    NullRenderer nullRenderer;
    std::unique_ptr<OffscreenBackend> offscreen;
    Renderer* renderer = &nullRenderer;
    app.initGLContextAttrs(); // the context is made before the launch
    if (!options.screenshot.empty()) {
        offscreen = OffscreenBackend::create(options.windowWidth, options.windowHeight);
        if (!offscreen) {
            std::fprintf(stderr, "tuvik-bubble: no offscreen OpenGL ES 2 context for the screenshot\n");
            return 1;
        }
        renderer = &offscreen->getRenderer();
    }
    director->setOpenGLView(GLView::createWithFrameSize(
        "My Game", Size(static_cast<float>(options.windowWidth), static_cast<float>(options.windowHeight))));
    director->setRenderer(renderer);
    if (!app.launch()) {
        std::fprintf(stderr, "tuvik-bubble: the game did not start\n");
        shutDown();
        return 1;
    }
    const int frames = options.frames > 0 ? options.frames : 60;
    for (int i = 1; i <= frames && !director->hasEnded(); ++i) {
        app.frame(static_cast<float>(director->getAnimationInterval()));
        if (options.stats && i % 60 == 0) {
            printStats(*renderer, 60, director->getAnimationInterval());
        }
    }
    bool saved = !offscreen || offscreen->saveScreenshot(options.screenshot);
    shutDown();
    return saved ? 0 : 1;
}

// Runs in a window until it is closed, the game ends or the frames asked for are shown.
int runWindowed(engine::Application& app, const desktop::Options& options, desktop::DesktopHost& host) {
    using namespace engine;
    Director* director = Director::getInstance();
    Size windowSize(static_cast<float>(options.windowWidth), static_cast<float>(options.windowHeight));
    app.initGLContextAttrs(); // the window's context is made before the launch
    SdlWindowView* view = SdlWindowView::create("My Game", windowSize, options.fullscreen);
    if (!view) {
        std::fprintf(stderr, "tuvik-bubble: cannot open a window (try --headless)\n");
        return 1;
    }
    view->setKeyboardAsRemote(options.tv);
    director->setOpenGLView(view);
    director->setRenderer(&view->getRenderer());
    // Music and effects play in a window; a run without a window stays silent.
    AudioEngine::getInstance()->setBackend(std::make_unique<SdlMixerAudioBackend>());
    if (!app.launch()) {
        std::fprintf(stderr, "tuvik-bubble: the game did not start\n");
        shutDown();
        return 1;
    }
    double sinceStats = 0;
    double slowest = 0;
    int framesSinceStats = 0;
    for (int frame = 1; !view->windowShouldClose() && !director->hasEnded(); ++frame) {
        view->pollEvents();
        host.deliverDueReminders();
        app.frame(static_cast<float>(view->getLastFrameSeconds()));
        view->swapBuffers();
        sinceStats += view->getLastFrameSeconds();
        slowest = std::max(slowest, view->getLastFrameSeconds());
        ++framesSinceStats;
        if (options.stats && frame == 1) {
            std::printf("first frame shown\n");
        }
        if (options.stats && sinceStats >= 1.0) {
            printStats(view->getRenderer(), framesSinceStats, slowest);
            sinceStats = 0;
            slowest = 0;
            framesSinceStats = 0;
        }
        if (options.frames > 0 && frame >= options.frames) {
            break;
        }
    }
    shutDown();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    desktop::ParseResult parsed = desktop::parseCommandLine(arguments);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "tuvik-bubble: %s\n%s", parsed.error.c_str(), desktop::usageText(argv[0]).c_str());
        return 2;
    }
    const desktop::Options& options = parsed.options;
    if (options.help) {
        std::printf("%s", desktop::usageText(argv[0]).c_str());
        return 0;
    }
    if (options.version) {
        std::printf("Tuvik Bubble %s\n", kVersion);
        return 0;
    }
    if (options.seed) {
        Common::setRandomSeed(*options.seed);
    }
    if (!options.dataDir.empty()) {
        engine::FileUtils::getInstance()->setWritablePath(options.dataDir);
    }
    // The host is the desktop's services; its leaderboard lives in the data folder.
    desktop::DesktopHost::Settings hostSettings;
    hostSettings.language = options.language;
    hostSettings.storeAnswer = options.storeAnswer;
    desktop::DesktopHost host(hostSettings);
    Host::setCurrent(&host);
    if (options.tv) {
        Helper::setIsFireTV(true); // what an Android TV box's host reports
    }
    std::unique_ptr<engine::Application> app;
    if (options.demo) {
        app = std::make_unique<desktop::DemoApplication>();
    } else {
        app = std::make_unique<AppDelegate>();
    }
    return options.headless ? runHeadless(*app, options) : runWindowed(*app, options, host);
}
