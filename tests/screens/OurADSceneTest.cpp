/*
 * Drives the house ad through launch, menu and game and checks when it appears, which pictures it
 * uses and how it goes away. It is either a whole scene after the logo or an overlay on the
 * running scene after a long enough stay in the background. Its content is built shortly after the
 * ad itself, so the tests advance by 0.15 s before they touch its buttons. What the game asks of
 * the platform, such as opening a page or showing a banner, is read from the calls recorded by
 * host.
 */
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <string>
#include <thread>
#include <utility>

#include "MyUtils/Settings.h"
#include "engine/app/Director.h"
#include "engine/app/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"
#include "platform/ADHelper.h"
#include "platform/PackageSettings.h"
#include "screens/GameScene.h"
#include "screens/MainMenuScene.h"
#include "support/FrameFixture.h"

namespace {

engine::TextureCache* textures() { return engine::Director::getInstance()->getTextureCache(); }

// Gives null both for a null node and for one that is not a sprite, since dynamic_cast passes null
// through.
engine::Texture2D* textureOf(engine::Node* node) {
    auto* sprite = dynamic_cast<engine::Sprite*>(node);
    return sprite ? sprite->getTexture() : nullptr;
}

// Needs an ad whose content is already built, because the instance and its menu are used directly.
// A tag without a sprite button gives null.
engine::Texture2D* buttonTexture(int tag) {
    auto* item = dynamic_cast<engine::MenuItemSprite*>(OurADScene::getInstance()->getMenu()->getChildByTag(tag));
    return item ? textureOf(item->getNormalImage()) : nullptr;
}

// The form in which host records the call, with the address looked up by its settings key so that
// the tests do not repeat it.
std::string openedUrl(const std::string& key) { return "openUrl(" + PackageSettings::get(key.c_str()) + ")"; }

class OurADSceneTest : public FrameFixture {
protected:
    // The launch up to the house ad after the logo, its content built.
    void launchToHouseAd() {
        launch();
        harness.step();
        harness.advance(2.2f);
        // ASSERT_NE returns from this helper only, which is why the helper has to return void.
        ASSERT_NE(screen<OurADScene>(), nullptr);
    }
    // Matches the whole text including the argument, unlike host.count(), which takes the name
    // alone. Both count from the last host.clear().
    std::size_t calls(const std::string& call) const {
        std::size_t n = 0;
        for (const std::string& made : host.calls()) {
            n += made == call ? 1 : 0;
        }
        return n;
    }
};

} // namespace

TEST_F(OurADSceneTest, TheFirstAdIsTypeTwoAsAWholeSceneItsNoLeadsToTheMenuAndTheTypesAlternate) {
    launchToHouseAd();
    OurADScene* houseAd = screen<OurADScene>();
    EXPECT_EQ(houseAd->getADType(), 2);
    EXPECT_EQ(Settings::getInteger("ourADShowType"), 2);
    EXPECT_TRUE(OurADScene::isShowing());
    host.clear();
    // Asked for while the ad is on show, so the request must not reach the platform.
    ADHelper::showAdBanner("unit");
    EXPECT_EQ(host.count("showADBanner"), 0u) << "no banner over the house ad";

    // Play opens the store page and the ad stays.
    harness.tap(houseAdButton(OurADScene::kPlayTag));
    EXPECT_EQ(calls(openedUrl(PackageSettings::kHouseAdStoreLinkDorvik)), 1u);
    // The ad remembers that it sent the player away itself, which sets this departure apart from
    // an ordinary one.
    EXPECT_TRUE(houseAd->getEnterBackgroundByOurAD());
    EXPECT_TRUE(houseAd->isVisible());

    harness.tap(houseAdButton(OurADScene::kNoTag));
    EXPECT_TRUE(houseAd->isVisible()) << "on show until the menu replaces it";
    harness.tap(houseAdButton(OurADScene::kPlayTag));
    // Still the one call from the first tap, as host was not cleared in between.
    EXPECT_EQ(calls(openedUrl(PackageSettings::kHouseAdStoreLinkDorvik)), 1u) << "its buttons take no more taps";
    // 0.05 s is short of the 0.1 s delay; the next 0.1 s bring the total to 0.15 s and past it.
    harness.advance(0.05f);
    EXPECT_EQ(screen<OurADScene>(), houseAd);
    harness.advance(0.1f);
    ASSERT_NE(screen<MainMenuScene>(), nullptr) << "the menu 0.1 s after no";
    EXPECT_FALSE(OurADScene::isShowing());
    // The pictures leave the texture cache with the ad, so they take no memory while the menu
    // runs.
    EXPECT_EQ(textures()->getTextureForKey("fullAD/en/Dorvik_popup_background_en.png"), nullptr);

    // The next showings, on returns a minute later, are types 3 and 2; the type is stored,
    // so a second start shows type 3 too.
    for (int expected : {3, 2}) {
        // The launch showed type 2, so the first return gives 3 and the second gives 2 again.
        stayInBackground(60);
        harness.advance(0.15f);
        ASSERT_NE(OurADScene::getInstance(), nullptr);
        EXPECT_EQ(OurADScene::getInstance()->getADType(), expected);
        EXPECT_EQ(Settings::getInteger("ourADShowType"), expected);
        harness.tap(houseAdButton(OurADScene::kNoTag));
        harness.advance(0.15f);
    }
}

TEST_F(OurADSceneTest, AMinuteAwayOnTheMenuBringsTheOverlayInsteadOfTheBannerUntilNo) {
    launch();
    // The callback runs the frames, so the helper can wait for the menu without knowing the
    // harness.
    passLogoToMainMenu([this] { harness.step(); });
    MainMenuScene* menu = screen<MainMenuScene>();
    ASSERT_NE(menu, nullptr);

    // Half of the minute that the second stay below lasts.
    stayInBackground(30);
    harness.step();
    EXPECT_EQ(menu->getChildByName(OurADScene::kName), nullptr) << "thirty seconds away bring no ad";

    host.clear();
    stayInBackground(60);
    engine::Node* overlay = menu->getChildByName(OurADScene::kName);
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay, OurADScene::getInstance());
    EXPECT_EQ(overlay->getLocalZOrder(), 100);
    // The banner goes when the overlay comes, and exactly once.
    EXPECT_EQ(host.count("removeADBanner"), 1u);
    harness.advance(0.15f);

    host.clear();
    harness.tap(houseAdButton(OurADScene::kNoTag));
    // The overlay is gone right after the tap, while the banner returns only within the next 0.15
    // s. The count of 1 also rules out a second request.
    EXPECT_EQ(menu->getChildByName(OurADScene::kName), nullptr);
    EXPECT_FALSE(OurADScene::isShowing());
    EXPECT_EQ(host.count("showADBanner"), 0u);
    harness.advance(0.15f);
    EXPECT_EQ(calls("showADBanner(" + PackageSettings::get(PackageSettings::kBannerUnitMainMenu) + ")"), 1u);
}

TEST_F(OurADSceneTest, YesOpensTheStorePageAndTheReturnFromItClosesTheAdOverTheGame) {
    launch();
    startRoundFromMainMenu([this] { harness.step(); });
    harness.advance(2.5f); // the countdown
    GameScene* game = screen<GameScene>();
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(game->getGameStart());

    stayInBackground(120);
    ASSERT_NE(game->getChildByName(OurADScene::kName), nullptr);
    EXPECT_FALSE(game->getGameStart()) << "play stops under the ad";
    harness.advance(0.15f);
    // The launch already showed type 2, so this showing is type 3 and opens the other store link.
    ASSERT_EQ(OurADScene::getInstance()->getADType(), 3) << "the second ad of the player's life";

    host.clear();
    harness.tap(houseAdButton(OurADScene::kYesTag));
    EXPECT_EQ(calls(openedUrl(PackageSettings::kHouseAdStoreLinkQMV)), 1u);
    ASSERT_NE(game->getChildByName(OurADScene::kName), nullptr) << "the ad stays while the page opens";

    const int visits = gameStartTimes();
    // Leaves and returns in separate steps, unlike stayInBackground(), so that the visits can be
    // compared in between.
    app.enterBackground();
    EXPECT_EQ(gameStartTimes(), visits) << "leaving through the ad is no visit";
    // Five minutes would be long enough for a new ad, but this return only closes the one that
    // opened the page.
    advanceClock(300);
    app.enterForeground();
    EXPECT_EQ(game->getChildByName(OurADScene::kName), nullptr);
    EXPECT_FALSE(OurADScene::isShowing()) << "and no new ad comes in its place";
    harness.advance(0.15f);
    EXPECT_NE(game->getChildByName("coundDown"), nullptr) << "the round counts down again";
}

TEST_F(OurADSceneTest, TheAdsPicturesFollowTheLanguageAndDecodeBeforeItsContentIsBuilt) {
    // A stored type of 0 or 3 leads to type 2, and 2 leads to type 3. Popup and button choose
    // their language separately: zh has its own button but takes the English popup, and fr takes
    // both in English.
    const struct {
        const char* language;
        int shownBefore;
        const char* popup;
        const char* play;
    } cases[] = {
        {"de", 0, "fullAD/de/Dorvik_popup_background_de.png", "fullAD/de/button_dorviken_de.png"},
        {"zh", 0, "fullAD/en/Dorvik_popup_background_en.png", "fullAD/cn/button_dorviken_chn.png"},
        {"fr", 3, "fullAD/en/Dorvik_popup_background_en.png", "fullAD/en/button_dorviken_en.png"},
        {"de", 2, "fullAD/QMV/graphic.png", "fullAD/QMV/button_play_now.png"},
    };
    // An empty scene to hold the ad, so that no other screen loads pictures or shows an ad of its
    // own.
    harness.runScene(engine::Scene::create());
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.popup);
        host.language = c.language;
        // Language and last type are set before the ad is made, because its pictures are chosen
        // from both.
        Settings::setInteger("ourADShowType", c.shownBefore);
        OurADScene* houseAd = OurADScene::create();
        engine::Director::getInstance()->getRunningScene()->addChild(houseAd);
        // Its pictures decode in the background before its content is built.
        for (int turn = 0; turn < 4000 && textures()->getPendingLoadCount() > 0; ++turn) {
            // Frames of 0 s keep the engine's time still, so the delayed content cannot appear
            // first, while the sleep gives the decoding real time. After 4000 turns, at least 20
            // s, the wait ends and the checks below decide.
            harness.step(0);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_EQ(houseAd->getPopup(), nullptr) << "the content came before its time";
        EXPECT_NE(textures()->getTextureForKey(c.popup), nullptr) << "the popup was not loading";
        EXPECT_NE(textures()->getTextureForKey(c.play), nullptr) << "the play button was not loading";
        harness.advance(0.15f);
        ASSERT_NE(houseAd->getPopup(), nullptr);
        // The same texture object as in the cache shows that the content uses the picture loaded
        // beforehand.
        EXPECT_EQ(houseAd->getPopup()->getTexture(), textures()->getTextureForKey(c.popup));
        EXPECT_GT(houseAd->getPopup()->getContentSize().width, 0) << "the picture is in the package";
        EXPECT_EQ(buttonTexture(OurADScene::kPlayTag), textures()->getTextureForKey(c.play));
        // Needed beside the comparison above, which would also hold if both sides were null.
        EXPECT_NE(buttonTexture(OurADScene::kPlayTag), nullptr);
        // Removed before the next turn, so that getInstance() in buttonTexture() finds the ad of
        // that case.
        houseAd->removeFromParent();
        harness.step();
    }
}

TEST_F(OurADSceneTest, TheBackKeyOnTheAdAfterTheLogoDoesWhatNoDoes) {
    launchToHouseAd();
    OurADScene* houseAd = screen<OurADScene>();
    harness.keyDown(engine::KeyCode::KEY_BACK);
    harness.step();
    // The key acts on its release, so the 0.1 s until the menu count from here.
    harness.keyUp(engine::KeyCode::KEY_BACK);
    harness.advance(0.05f);
    EXPECT_EQ(screen<OurADScene>(), houseAd) << "a tenth of a second after the release";
    harness.advance(0.2f);
    ASSERT_NE(screen<MainMenuScene>(), nullptr) << "the menu follows, as after no";
    EXPECT_FALSE(OurADScene::isShowing());
}

TEST_F(OurADSceneTest, EachPosterIsTransparentOutsideItsRoundedCorners) {
    for (const auto& [type, language] : {std::pair{2, "EN"}, std::pair{2, "DE"}, std::pair{3, "EN"}}) {
        // Asks for the file names alone, so no ad has to be on show.
        const std::string popup = OurADScene::picturesFor(type, language).popup;
        SCOPED_TRACE(popup);
        engine::Image poster;
        ASSERT_TRUE(poster.initWithImageFile(engine::FileUtils::getInstance()->fullPathForFilename(popup)));
        const int right = poster.getWidth() - 1;
        const int bottom = poster.getHeight() - 1;
        // Each corner's pixel and the one 6 pixels in along the diagonal lie outside the card's
        // 40-pixel rounding; 40 pixels in along it is the card.
        for (const auto& [x, y, inwardX, inwardY] : {std::array{0, 0, 1, 1}, std::array{right, 0, -1, 1},
                                                     std::array{0, bottom, 1, -1}, std::array{right, bottom, -1, -1}}) {
            EXPECT_EQ(poster.getPixel(x, y).a, 0) << "corner " << x << "," << y;
            // The rounding has its centre 40 pixels in from both edges. At 6 pixels in, the
            // distance to it is 34 * 1.41, about 48, which is more than the radius of 40 and so
            // outside the card.
            EXPECT_EQ(poster.getPixel(x + 6 * inwardX, y + 6 * inwardY).a, 0) << "near corner " << x << "," << y;
            EXPECT_EQ(poster.getPixel(x + 40 * inwardX, y + 40 * inwardY).a, 255) << "inside corner " << x << "," << y;
        }
    }
}
