#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "MyUtils/Settings.h"
#include "engine/backends/sdl/OffscreenBackend.h"
#include "engine/render/Image.h"
#include "engine/testing/Harness.h"
#include "pixels/HeadlessRound.h"
#include "platform/Helper.h"
#include "screens/AppDelegate.h"
#include "screens/GameScene.h"
#include "support/MenuStart.h"

namespace {

// The share of a frame, sampled every 4th pixel each way, that is black or nearly.
float blackShare(const engine::Image& frame) {
    int black = 0;
    int samples = 0;
    for (int y = 0; y < frame.getHeight(); y += 4) {
        for (int x = 0; x < frame.getWidth(); x += 4) {
            const engine::Color4B pixel = frame.getPixel(x, y);
            black += pixel.r < 24 && pixel.g < 24 && pixel.b < 24 ? 1 : 0;
            ++samples;
        }
    }
    return samples > 0 ? static_cast<float>(black) / static_cast<float>(samples) : 1.0f;
}

std::string sceneOnShow() {
    if (runningMainMenu() != nullptr) {
        return "menu";
    }
    if (GameScene::sharedGameScene() != nullptr) {
        return "round";
    }
    OurADScene* ad = OurADScene::getInstance();
    return ad != nullptr && ad->isVisible() ? "ad" : "logo";
}

struct Shown {
    int frame;
    std::string scene;
    float black;
};

// From the launch through the logo, the house ad where one is due, the main menu and into a
// round, every frame drawn through Mesa and read back. The frames take their real time (a
// 60th of a second), so that pictures decoded in the background arrive as they do in play.
class LaunchFramesTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        const bool tv = GetParam();
        const engine::Size pixels = tv ? engine::Size(960, 540) : engine::Size(540, 960);
        _backend = engine::OffscreenBackend::create(static_cast<int>(pixels.width), static_cast<int>(pixels.height));
        ASSERT_NE(_backend, nullptr) << "no offscreen GL context";
        _harness = std::make_unique<engine::testing::Harness>(pixels, pixels, engine::ResolutionPolicy::NO_BORDER);
        _harness->useRenderer(&_backend->getRenderer());
        Helper::setIsFireTV(tv);
        Settings::setInteger("AgreePolicy", 1);
        ASSERT_TRUE(_app.launch());
    }
    void TearDown() override { _harness->useRenderer(nullptr); }

    void frame() {
        _harness->step();
        std::this_thread::sleep_for(std::chrono::microseconds(16667));
        const engine::Image picture = _backend->getRenderer().readFrame();
        _shown.push_back({static_cast<int>(_shown.size()), sceneOnShow(), blackShare(picture)});
        if (_shown.size() > 1 && _shown.back().scene != _shown[_shown.size() - 2].scene) {
            const std::string name = std::string(GetParam() ? "tv" : "portrait") + "-launch-" +
                                     std::to_string(_shown.size() - 1) + "-" + _shown.back().scene + ".png";
            picture.saveToFile(screenshotPath(name.c_str()), false);
        }
    }
    void framesWhile(const std::function<bool()>& going, int atMost) {
        for (int i = 0; i < atMost && going(); ++i) {
            frame();
        }
    }

    std::unique_ptr<engine::OffscreenBackend> _backend;
    std::unique_ptr<engine::testing::Harness> _harness;
    AppDelegate _app;
    std::vector<Shown> _shown;
};

} // namespace

TEST_P(LaunchFramesTest, NoFrameFromTheLogoToTheRoundIsBlack) {
    framesWhile([] { return sceneOnShow() == "logo"; }, 4 * 60);
    if (sceneOnShow() == "ad") {
        for (int i = 0; i < 60; ++i) {
            frame();
        }
        OurADScene::getInstance()->closeOurFullAD();
    }
    framesWhile([] { return sceneOnShow() != "menu"; }, 2 * 60);
    ASSERT_EQ(sceneOnShow(), "menu");
    for (int i = 0; i < 60; ++i) {
        frame();
    }
    MainMenuScene* menu = runningMainMenu();
    menu->menuCallBack(menu->getStartMenu()->getChildren().front());
    for (int i = 0; i < 60; ++i) {
        frame();
    }
    ASSERT_EQ(sceneOnShow(), "round");

    std::string scenes;
    for (const Shown& shown : _shown) {
        if (scenes.empty() || scenes.substr(scenes.rfind(' ') + 1) != shown.scene) {
            scenes += " " + shown.scene;
        }
        // Beside a TV's menu column the screen is black by design: a black frame is black whole.
        EXPECT_LT(shown.black, 0.9f) << "frame " << shown.frame << " of the " << shown.scene << " is black";
    }
    RecordProperty("scenes", scenes);
    EXPECT_EQ(scenes, GetParam() ? " logo menu round" : " logo ad menu round");
}

INSTANTIATE_TEST_SUITE_P(PortraitAndTv, LaunchFramesTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Tv" : "Portrait"; });
