#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "GamePerferences.h"
#include "MyUtils/Common.h"
#include "MyUtils/LabelTouchable.h"
#include "engine/backends/sdl/OffscreenBackend.h"
#include "engine/render/Image.h"
#include "engine/testing/DriverModules.h"
#include "engine/testing/Harness.h"
#include "platform/Helper.h"
#include "screens/AboutPanel.h"
#include "screens/GameScene.h"
#include "screens/PolicyPanel.h"
#include "screens/SoundMenuPanel.h"

using engine::Size;
using engine::Vec2;

namespace {

struct Screen {
    const char* name;
    Size frame;
    engine::ResolutionPolicy policy;
    bool tv;
};
void PrintTo(const Screen& screen, std::ostream* out) { *out << screen.name; }

const Screen kPortrait{"portrait", Size(1080, 1920), engine::ResolutionPolicy::FIXED_WIDTH, false};
// The widest portrait shape the layout takes: the credits must shrink to fit.
const Screen kShortPortrait{"short", Size(1080, 1440), engine::ResolutionPolicy::FIXED_WIDTH, false};
// A TV: the portrait column drawn at 0.7 in the middle of a landscape screen.
const Screen kLandscape{"landscape", Size(1920, 1080), engine::ResolutionPolicy::NO_BORDER, true};

int brightness(engine::Color4B pixel) { return pixel.r + pixel.g + pixel.b; }

} // namespace

// The panels drawn over a running game screen on a real GL context through Mesa; each test
// leaves its pictures in the build folder for a person to look at.
class PanelsPixelTest : public ::testing::TestWithParam<Screen> {
protected:
    PanelsPixelTest() : harness(GetParam().frame, GetParam().frame, GetParam().policy) {}

    void SetUp() override {
        if (GetParam().tv) {
            Helper::setIsFireTV(true);
            Helper::setHorizontallyScale(0.7f);
        }
        _backend = engine::OffscreenBackend::create(static_cast<int>(GetParam().frame.width),
                                                    static_cast<int>(GetParam().frame.height));
        ASSERT_NE(_backend, nullptr) << "no offscreen GL context";
        engine::testing::keepGraphicsDriverLoaded();
        harness.useRenderer(&_backend->getRenderer());
        Common::setRandomSeed(7);
        harness.runScene(GameScene::createScene());
        harness.advance(2.5f); // the countdown
        game()->pause();
        harness.step();
        _before = frame();
    }
    void TearDown() override { harness.useRenderer(nullptr); }

    GameScene* game() const { return GameScene::sharedGameScene(); }
    engine::Image frame() { return _backend->getRenderer().readFrame(); }
    engine::Color4B pixelAt(const engine::Image& image, Vec2 world) const {
        const Vec2 screen = harness.screenPointOf(world);
        return image.getPixel(static_cast<int>(screen.x), static_cast<int>(screen.y));
    }
    void saveScreenshot(const std::string& panel) {
        const std::string file = panel + "-" + GetParam().name + ".png";
        ASSERT_TRUE(_backend->saveScreenshot((std::filesystem::path(TUVIK_SCREENSHOT_DIR) / file).string()));
    }
    // The whole screen is veiled: the column goes darker, and so do the margins a landscape
    // screen leaves beside it.
    void expectDimmed(const engine::Image& after) const {
        const Size frame = GetParam().frame;
        const float columnHalf = GetParam().tv ? 0.7f * 540 : 540;
        const float left = frame.width / 2 - columnHalf, right = frame.width / 2 + columnHalf;
        for (Vec2 inColumn : {Vec2(left + 40, 20), Vec2(right - 40, frame.height - 20)}) {
            const int was = brightness(pixelAt(_before, inColumn));
            EXPECT_LT(brightness(pixelAt(after, inColumn)), was * 3 / 4) << inColumn.x << "," << inColumn.y;
        }
        if (GetParam().tv) {
            const Vec2 margin(20, 20);
            EXPECT_NE(pixelAt(after, margin), pixelAt(_before, margin)) << "the margin is not veiled";
        }
    }

    engine::testing::Harness harness;
    std::unique_ptr<engine::OffscreenBackend> _backend;
    engine::Image _before;
};

TEST_P(PanelsPixelTest, SoundPanel) {
    const Vec2 button(540, 500);
    auto* panel = SoundMenuPanel::create(button, 1.0f, nullptr, true);
    game()->addChild(panel, SoundMenuPanel::kZOrder, SoundMenuPanel::kName);
    harness.advance(SoundMenuPanel::kSlideSeconds + 0.1f);
    saveScreenshot("sound-panel");
    const engine::Image shown = frame();
    expectDimmed(shown);
    // Both switches stand above the button, drawn in full.
    for (engine::MenuItemToggle* toggle : {panel->getMusicToggle(), panel->getEffectsToggle()}) {
        const Vec2 centre =
            toggle->convertToWorldSpace(Vec2(toggle->getContentSize().width / 2, toggle->getContentSize().height / 2));
        EXPECT_NE(pixelAt(shown, centre), pixelAt(_before, centre));
        EXPECT_GT(brightness(pixelAt(shown, centre)), 3 * 60) << "a switch lies in the dark";
    }
}

TEST_P(PanelsPixelTest, AboutPanel) {
    auto* about = AboutPanel::create(nullptr);
    game()->addChild(about, AboutPanel::kZOrder, AboutPanel::kName);
    harness.step();
    saveScreenshot("about-panel");
    const engine::Image shown = frame();
    expectDimmed(shown);
    // The title is drawn in the upper part of the panel, its letters bright on the picture.
    engine::Label* title = about->getTitle();
    ASSERT_NE(title, nullptr);
    int lit = 0;
    for (int i = 0; i < title->getStringLength(); ++i) {
        if (const engine::Sprite* letter = title->getLetter(i)) {
            lit += brightness(pixelAt(shown, title->convertToWorldSpace(letter->getPosition()))) > 3 * 200;
        }
    }
    EXPECT_GT(lit, 0) << "no title letter shows";
}

TEST_P(PanelsPixelTest, PolicyPanel) {
    auto* policy = PolicyPanel::create();
    game()->addChild(policy, PolicyPanel::kZOrder, PolicyPanel::kName);
    harness.advance(0.1f);
    saveScreenshot("policy-panel");
    const engine::Image shown = frame();
    expectDimmed(shown);
    // The link is drawn in blue and underlined in blue.
    LabelTouchable* link = policy->getLinkText();
    ASSERT_NE(link, nullptr);
    ASSERT_FALSE(link->getUnderlines().empty());
    const auto& underline = link->getUnderlines().front();
    const engine::Color4B under = pixelAt(shown, link->convertToWorldSpace((underline.from + underline.to) * 0.5f));
    EXPECT_GT(under.b, under.r + 100) << "no blue underline";
}

INSTANTIATE_TEST_SUITE_P(Screens, PanelsPixelTest, ::testing::Values(kPortrait, kShortPortrait, kLandscape),
                         [](const ::testing::TestParamInfo<Screen>& info) { return std::string(info.param.name); });
