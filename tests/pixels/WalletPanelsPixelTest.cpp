#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/app/Director.h"
#include "engine/backends/sdl/OffscreenBackend.h"
#include "engine/render/Image.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/DriverModules.h"
#include "engine/testing/Harness.h"
#include "platform/Helper.h"
#include "screens/ElixierEmptyTip.h"
#include "screens/GameScene.h"
#include "screens/NotificationShop.h"
#include "screens/ShopLayer.h"
#include "screens/TopPanelDisplay.h"

using engine::Size;
using engine::Vec2;

namespace {

std::string screenshotPath(const char* name) { return (std::filesystem::path(TUVIK_SCREENSHOT_DIR) / name).string(); }

// The sum of the colour channels, bright where white-ish parts are drawn.
int brightness(const engine::Image& image, Vec2 pixel) {
    // The casts drop the fraction, so x = 12.9 reads column 12. Alpha stays out of the sum, which
    // runs from 0 to 765.
    engine::Color4B c = image.getPixel(static_cast<int>(pixel.x), static_cast<int>(pixel.y));
    return c.r + c.g + c.b;
}

} // namespace

// The wallet's panels drawn through Mesa on the game screen, in portrait and on a TV.
class WalletPanelsPixelTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        const bool tv = GetParam();
        const Size frame = tv ? Size(1920, 1080) : Size(1080, 1920);
        harness = std::make_unique<engine::testing::Harness>(
            frame, frame, tv ? engine::ResolutionPolicy::NO_BORDER : engine::ResolutionPolicy::FIXED_WIDTH);
        _backend = engine::OffscreenBackend::create(static_cast<int>(frame.width), static_cast<int>(frame.height));
        // A fatal failure here skips the test body but not TearDown, which needs the harness; that
        // is why the harness is made before the backend.
        ASSERT_NE(_backend, nullptr) << "no offscreen GL context";
        engine::testing::keepGraphicsDriverLoaded();
        harness->useRenderer(&_backend->getRenderer());
        Helper::setIsFireTV(tv);
        if (tv) {
            Helper::setHorizontallyScale(0.7f); // as the application sets it up on a TV
        }
    }
    // _backend is declared after harness and so is destroyed first. Detaching here keeps the
    // harness from being left with a renderer that has gone.
    void TearDown() override { harness->useRenderer(nullptr); }

    const char* shape() const { return GetParam() ? "tv" : "portrait"; }
    // The shape is part of the name, so the two runs don't overwrite each other: "top-panel"
    // becomes top-panel-tv.png or top-panel-portrait.png.
    std::string shot(const char* what) const {
        return screenshotPath((std::string(what) + "-" + shape() + ".png").c_str());
    }
    engine::Image frame() { return _backend->getRenderer().readFrame(); }

    // The game screen past its countdown, with its wallet panel.
    TopPanelDisplay* gameScreenWithPanel() {
        harness->runScene(GameScene::createScene());
        GameScene* game = GameScene::sharedGameScene();
        harness->advance(2.5f);
        for (engine::Node* child : game->getChildren()) {
            if (auto* panel = dynamic_cast<TopPanelDisplay*>(child)) {
                return panel;
            }
        }
        // ADD_FAILURE marks the test as failed but doesn't leave the function, so callers must
        // still check for null before using the panel.
        ADD_FAILURE() << "the game screen has no wallet panel";
        return nullptr;
    }

    std::unique_ptr<engine::testing::Harness> harness;
    std::unique_ptr<engine::OffscreenBackend> _backend;
};

TEST_P(WalletPanelsPixelTest, TheTopPanelShowsItsButtonsOnTheBar) {
    NotificationShop::getInstance()->setRubineNum(1234);
    TopPanelDisplay* panel = gameScreenWithPanel();
    ASSERT_NE(panel, nullptr);
    harness->step();
    ASSERT_TRUE(_backend->saveScreenshot(shot("top-panel")));
    engine::Image image = frame();
    // The white buttons are drawn where the panel put them, inside the screen: the face shows
    // below the counts' line, right of the elixier count.
    for (engine::MenuItemSprite* item : {panel->getElixierItem(), panel->getRubineItem()}) {
        const engine::Rect box = item->getWorldRect();
        const Vec2 left = harness->screenPointOf(Vec2(box.getMinX() + box.size.width * 0.75f, box.getMidY() - 20));
        ASSERT_GE(left.x, 0);
        ASSERT_GE(left.y, 0);
        EXPECT_GT(brightness(image, left), 3 * 200) << "no white button face at " << left.x << "," << left.y;
    }
}

TEST_P(WalletPanelsPixelTest, TheShopsTwoTabsCoverTheGameScreen) {
    NotificationShop::getInstance()->setRubineNum(250);
    TopPanelDisplay* panel = gameScreenWithPanel();
    ASSERT_NE(panel, nullptr);
    // The callback is called directly with the item as its sender, so opening the shop needs no
    // simulated touch.
    panel->menuCallback(panel->getRubineItem());
    auto* shop = dynamic_cast<ShopLayer*>(GameScene::sharedGameScene()->getChildByName("ShopLayer"));
    ASSERT_NE(shop, nullptr);
    harness->step();
    ASSERT_TRUE(_backend->saveScreenshot(shot("shop-rubine")));
    // This frame is kept because the first tab is sampled only after the second one has been
    // drawn.
    engine::Image rubine = frame();
    shop->setElixierLayerVisiable(true);
    harness->step();
    ASSERT_TRUE(_backend->saveScreenshot(shot("shop-elixier")));
    engine::Image elixier = frame();
    // Each tab shows its own items where they are: the white price fields of a pack and of
    // the one-hour offer.
    const struct {
        engine::Image* image;
        int tag;
        Vec2 fraction; // of the item's size, from its lower left corner
    } fields[] = {{&rubine, ShopLayer::kFirstPackTag, Vec2(0.87f, 0.5f)},
                  {&elixier, ShopLayer::kOneHourTag, Vec2(0.8f, 0.17f)}};
    // Both rectangles are read while the elixier tab is showing, so the check of the first frame
    // relies on the pack keeping its place after the switch.
    for (const auto& field : fields) {
        const engine::Rect box = shop->getItem(field.tag)->getWorldRect();
        const Vec2 inside = harness->screenPointOf(
            box.origin + Vec2(box.size.width * field.fraction.x, box.size.height * field.fraction.y));
        EXPECT_GT(brightness(*field.image, inside), 3 * 200) << "tag " << field.tag;
    }
}

TEST_P(WalletPanelsPixelTest, TheEmptyTipRisesOverTheResult) {
    ASSERT_NE(gameScreenWithPanel(), nullptr);
    NotificationShop::getInstance()->setElixierNum(0);
    Helper::getEnableTwitter(); // worked out from the host, which has no sharing here
    // Comes after the query above so that the forced value is the last one written before the
    // result appears.
    Helper::setEnableTwitter(true);
    GameScene* game = GameScene::sharedGameScene();
    game->showGameOver();
    harness->advance(1.0f);
    // The first child of the replay menu is passed as the sender. With no elixier left, this press
    // has to bring up the tip.
    game->menuCallBack(game->getReplayMenu()->getChildren().at(0));
    harness->advance(1.0f);
    auto* tip = dynamic_cast<ElixierEmptyTip*>(game->getChildByName("ElixierTipLayer"));
    ASSERT_NE(tip, nullptr);
    harness->step();
    ASSERT_TRUE(_backend->saveScreenshot(shot("elixier-tip")));
    engine::Image image = frame();
    // The panel's white face stands under the title, inside the screen.
    const engine::Rect panel = tip->getSlidePanel()->getBoundingBox();
    // The bounding box is in the coordinates of the panel's parent, so it is converted through the
    // tip. With a bottom edge at 100 and a height of 500, the sampled y is 400.
    const Vec2 face = harness->screenPointOf(
        tip->convertToWorldSpace(Vec2(panel.getMidX(), panel.getMinY() + panel.size.height * 0.6f)));
    EXPECT_GT(brightness(image, face), 3 * 200);
}

INSTANTIATE_TEST_SUITE_P(Shapes, WalletPanelsPixelTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Tv" : "Portrait"; });
