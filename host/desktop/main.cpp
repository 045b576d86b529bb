// The desktop program: reads the command line, opens the window (or runs headless) and
// drives the application delegate frame by frame.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "MyUtils/Common.h"
#include "engine/app/Director.h"
#include "engine/app/GLView.h"
#include "engine/backends/null/NullRenderer.h"
#include "host/desktop/CommandLine.h"
#include "host/desktop/DemoApplication.h"
#include "host/desktop/DesktopHost.h"
#include "platform/Helper.h"

namespace {

constexpr const char* kVersion = "0.1.0";

// Runs without a window: fixed 60 fps steps, as many frames as asked for.
int runHeadless(engine::Application& app, const desktop::Options& options) {
    if (!options.screenshot.empty()) {
        std::fprintf(stderr, "tuvik-bubble: screenshots need the offscreen renderer, which is not built yet\n");
        return 1;
    }
    using namespace engine;
    Director* director = Director::getInstance();
    NullRenderer renderer;
    director->setOpenGLView(GLView::createWithFrameSize(
        "My Game", Size(static_cast<float>(options.windowWidth), static_cast<float>(options.windowHeight))));
    director->setRenderer(&renderer);
    if (!app.launch()) {
        std::fprintf(stderr, "tuvik-bubble: the game did not start\n");
        return 1;
    }
    const int frames = options.frames > 0 ? options.frames : 60;
    for (int i = 0; i < frames && !director->hasEnded(); ++i) {
        app.frame(static_cast<float>(director->getAnimationInterval()));
    }
    director->end();
    director->mainLoop(0);
    director->setRenderer(nullptr);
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
    desktop::DesktopHost::Settings hostSettings;
    hostSettings.language = options.language;
    desktop::DesktopHost host(hostSettings);
    Host::setCurrent(&host);
    if (options.tv) {
        Helper::setIsFireTV(true); // what an Android TV box's host reports
    }
    desktop::DemoApplication app;
    if (!options.headless) {
        std::fprintf(stderr, "tuvik-bubble: the window is not built yet; run with --headless\n");
        return 1;
    }
    return runHeadless(app, options);
}
